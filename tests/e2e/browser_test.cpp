// The real program and the browser it starts: a stand-in opener first on
// the search path records its process id and stays, as a browser window
// would, while the game's process group is sent what Ctrl-C or a closed
// terminal sends it. The game ends as asked; the browser lives on.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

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

// Alive and not a zombie: the state in /proc/PID/stat, which follows the
// name in parentheses.
bool alive(pid_t pid) {
    const std::string fields = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t name = fields.rfind(')');
    return name != std::string::npos && name + 2 < fields.size() && fields[name + 2] != 'Z';
}

// The stand-in browser, ended by its id whatever the test found.
struct Browser {
    pid_t pid = 0;
    ~Browser() {
        if (pid > 0) kill(pid, SIGKILL);
    }
};

struct GroupSignal {
    const char* name;
    int number;
};

void PrintTo(const GroupSignal& c, std::ostream* out) { *out << c.name; }

class BrowserTest : public testing::TestWithParam<GroupSignal> {};

}  // namespace

TEST_P(BrowserTest, OutlivesWhatEndsTheGamesProcessGroup) {
    const GroupSignal& c = GetParam();
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const e2e::TemporaryFolder opener;
    const std::string record = opener.path() + "record";
    {
        std::ofstream script(opener.path() + "xdg-open");
        script << "#!/bin/sh\necho $$ > " << record << ".part\nmv " << record << ".part " << record
               << "\nexec sleep 60\n";
    }
    ASSERT_EQ(chmod((opener.path() + "xdg-open").c_str(), 0755), 0);
    const char* path = getenv("PATH");
    ASSERT_TRUE(s.start(data.program, "", "", {"PATH=" + opener.path() + ":" + (path ? path : "/usr/bin:/bin")}));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
    // The home-page corner.
    s.movePointer(w, 600, 470);
    s.button(1, true);
    s.button(1, false);
    Browser browser;
    ASSERT_TRUE(e2e::waitUntil([&] { return (browser.pid = atoi(readText(record).c_str())) > 0; }))
        << "the opener ran";
    ASSERT_TRUE(alive(browser.pid));

    kill(-s.pid(), c.number);
    EXPECT_EQ(s.waitExit(), 0) << s.errorsBesidesSound();
    EXPECT_TRUE(alive(browser.pid)) << "the browser lives on";
}

INSTANTIATE_TEST_SUITE_P(Browser, BrowserTest,
                         testing::Values(GroupSignal{"Ctrl-C in the terminal", SIGINT},
                                         GroupSignal{"the terminal closed", SIGHUP}),
                         test::CaseName());
