// The real program started in the background of a terminal that stops
// background output ("stty tostop"), as "sandylobbo &" in an interactive
// shell starts it: its lines reach the terminal and the game never stops
// for them (state T, "Stopped (tty output)").
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "game_view.h"
#include "harness.h"
#include "support/case_name.h"

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BackgroundLine {
    const char* name;
    bool displayOpens;
    const char* line;  // what the terminal shows
};

void PrintTo(const BackgroundLine& c, std::ostream* out) { *out << c.name; }

class BackgroundTerminalTest : public testing::TestWithParam<BackgroundLine> {};

}  // namespace

// A shell with job control leads the terminal's session in the foreground
// and starts the game as a background job (a process group of its own).
// HOME is a file, so that the game's own first line, at start-up, is sure
// to come; without a display, Xt's line follows. The line arrives and the
// game is never stopped: its window shows the title and closes as usual, or,
// without a display, the game ends with status 1 as it would in the
// foreground.
TEST_P(BackgroundTerminalTest, ALineFromTheBackgroundNeverStopsTheGame) {
    const BackgroundLine& c = GetParam();
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    e2e::Terminal terminal;
    ASSERT_FALSE(terminal.slaveName().empty()) << "no pseudo-terminal";
    const std::string pidFile = data.dir() + "game.pid";
    data.addFile("shell", "#!/bin/sh\nstty tostop\nset -m\n\"$(dirname \"$0\")/sandylobbo\" &\necho $! > " +
                              pidFile + "\nwait $!\n");
    ASSERT_EQ(chmod((data.dir() + "shell").c_str(), 0755), 0);
    std::ofstream(s.home() + "file") << "in the way";
    std::vector<std::string> environment = {"HOME=" + s.home() + "file"};
    if (!c.displayOpens) environment.push_back("DISPLAY=");

    ASSERT_TRUE(s.start(data.dir() + "shell", "", "", environment, std::nullopt, terminal.slaveName()));
    pid_t game = 0;
    ASSERT_TRUE(e2e::waitUntil([&] { return (game = atoi(readText(pidFile).c_str())) > 0; })) << "the job started";
    std::string written;
    const bool lineCame = e2e::waitUntil([&] {
        written += terminal.output();
        return written.find(c.line) != std::string::npos;
    });
    EXPECT_TRUE(lineCame) << "the line reached the terminal: " << written;
    if (!c.displayOpens) {
        EXPECT_EQ(s.waitExit(), 1) << "the game's status, through the shell's wait: " << written;
        return;
    }
    const Window w = s.waitForWindow("Sandy Lobbo");
    EXPECT_FALSE(e2e::stopped(game)) << "stopped by its line";
    ASSERT_NE(w, 0u) << "the game ended with status " << s.waitExit(0).value_or(-1) << ": " << written;
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); })) << "the window plays";
    EXPECT_FALSE(e2e::stopped(game));
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0) << "the game's status, through the shell's wait";
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundTerminal, BackgroundTerminalTest,
    testing::Values(BackgroundLine{"the game's own line", true, "cannot make ~/.SandyLobbo-1.6/: Not a directory"},
                    BackgroundLine{"Xt's line for a display it cannot open", false, "Can't open display"}),
    test::CaseName());
