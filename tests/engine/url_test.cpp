#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "engine/platform.h"
#include "engine/write_signals.h"
#include "support/fixtures.h"

namespace {

// PATH holds only a folder of fake browsers; each one, when started, writes
// its name, its argument count and its first argument to a record file.
class OpenUrlTest : public ::testing::Test {
protected:
    std::string folder = test::temporaryDirectory();
    std::string record = folder + "record";
    std::string savedPath = getenv("PATH") ? getenv("PATH") : "";

    void SetUp() override { setenv("PATH", folder.c_str(), 1); }
    void TearDown() override { setenv("PATH", savedPath.c_str(), 1); }

    void fakeBrowser(const std::string& name, bool executable = true) {
        const std::string path = folder + name;
        std::ofstream(path) << "#!/bin/sh\nprintf '%s %s %s\\n' \"${0##*/}\" \"$#\" \"$1\" >> " << record << "\n";
        chmod(path.c_str(), executable ? 0755 : 0644);
    }
    // The browser runs in a process of its own; its line comes when it has run.
    std::string recorded() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            std::ifstream in(record);
            std::stringstream text;
            text << in.rdbuf();
            if (text.str().find('\n') != std::string::npos || std::chrono::steady_clock::now() > deadline)
                return text.str();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    bool nothingRecorded() {
        struct stat info;
        return stat(record.c_str(), &info) != 0;
    }
};

// The child that started the browser is already reaped: no zombie.
void expectReaped(int pid) {
    ASSERT_GT(pid, 0);
    errno = 0;
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

}  // namespace

TEST_F(OpenUrlTest, TriesTheDesktopOpenerFirst) {
    fakeBrowser("xdg-open");
    fakeBrowser("netscape");
    const int pid = openUrl("http://www.example.com/?r=qrtLOBO");
    expectReaped(pid);
    EXPECT_EQ(recorded(), "xdg-open 1 http://www.example.com/?r=qrtLOBO\n");
}

TEST_F(OpenUrlTest, FallsBackThroughTheBrowsersInOrder) {
    struct Case {
        std::vector<std::string> present;
        std::string notExecutable;
        std::string started;
    } cases[] = {
        {{"konqueror", "netscape"}, "", "netscape"},
        {{"opera", "nautilus", "links"}, "", "nautilus"},
        {{"links"}, "xdg-open", "links"},
        {{"mosaik", "mozilla"}, "", "mozilla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started);
        for (const char* name : {"xdg-open", "netscape", "konqueror", "nautilus", "opera", "mozilla", "mosaik", "links"})
            unlink((folder + name).c_str());
        unlink(record.c_str());
        for (const std::string& name : c.present) fakeBrowser(name);
        if (!c.notExecutable.empty()) fakeBrowser(c.notExecutable, false);
        expectReaped(openUrl("http://www.example.com/"));
        EXPECT_EQ(recorded(), c.started + " 1 http://www.example.com/\n");
    }
}

TEST_F(OpenUrlTest, AnyLetterCaseOfAWebSchemeLaunches) {
    fakeBrowser("xdg-open");
    for (const char* address : {"HTTP://WWW.EXAMPLE.COM/", "hTtPs://www.example.com/flash_postcard?r=qrtLOBO"}) {
        SCOPED_TRACE(address);
        unlink(record.c_str());
        expectReaped(openUrl(address));
        EXPECT_EQ(recorded(), std::string("xdg-open 1 ") + address + "\n");
    }
}

// Only a web address is opened; nothing else is ever run as a program.
TEST_F(OpenUrlTest, OtherAddressesStartNothing) {
    fakeBrowser("xdg-open");
    fakeBrowser("evil");
    for (const char* address : {"file:///x", "/bin/sh", "evil", "evil http://www.example.com/", "http:/x", "ftp://x", ""}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(openUrl(address), -1);
    }
    EXPECT_EQ(openUrl(nullptr), -1);
    EXPECT_TRUE(nothingRecorded());
}

TEST_F(OpenUrlTest, NoBrowserAtAllStillReapsTheChild) {
    expectReaped(openUrl("http://www.example.com/"));
    EXPECT_TRUE(nothingRecorded());
}

// The game ignores the write signals for itself at start-up; the browser it
// starts gets each one back at its default (its bit of the ignored set is
// clear).
TEST_F(OpenUrlTest, TheBrowserGetsTheWriteSignalsAtTheirDefault) {
    const int signals[] = {SIGXFSZ, SIGPIPE};
    for (int number : signals) signal(number, SIG_DFL);
    ignoreWriteSignals();
    for (int number : signals) {
        struct sigaction own;
        ASSERT_EQ(sigaction(number, nullptr, &own), 0);
        EXPECT_EQ(own.sa_handler, SIG_IGN) << "signal " << number << " ignored in the game itself";
    }
    const std::string path = folder + "xdg-open";
    std::ofstream(path) << "#!/bin/sh\n/bin/grep SigIgn /proc/self/status >> " << record << "\n";
    chmod(path.c_str(), 0755);
    expectReaped(openUrl("http://www.example.com/"));
    const std::string recorded = this->recorded();
    unsigned long long ignored = 0;
    ASSERT_EQ(sscanf(recorded.c_str(), "SigIgn: %llx", &ignored), 1) << recorded;
    for (int number : signals)
        EXPECT_EQ(ignored & (1ull << (number - 1)), 0u) << "signal " << number << ": " << recorded;
}

// The browser leads a session of its own, so that what ends the game's
// process group or session (Ctrl-C, a closed terminal, a log-out) never
// reaches it: its session is its own process id, not the game's session.
TEST_F(OpenUrlTest, TheBrowserRunsInASessionOfItsOwn) {
    const std::string path = folder + "xdg-open";
    std::ofstream(path) << "#!/bin/sh\necho $$ $(/usr/bin/cut -d' ' -f6 /proc/$$/stat) >> " << record << "\n";
    chmod(path.c_str(), 0755);
    expectReaped(openUrl("http://www.example.com/"));
    const std::string recorded = this->recorded();
    long browser = 0, session = 0;
    ASSERT_EQ(sscanf(recorded.c_str(), "%ld %ld", &browser, &session), 2) << recorded;
    EXPECT_EQ(session, browser) << "the browser leads its session";
    EXPECT_NE(session, long(getsid(0))) << "not the game's session";
}
