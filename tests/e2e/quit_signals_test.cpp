// The real program ended by the quit signals as a desktop or a terminal
// really sends them: often several for what is one request (a log-out's
// SIGTERM and SIGHUP, a closed terminal's SIGHUPs and SIGCONT, a key held
// on Ctrl-C), from a real pseudo-terminal hung up under the game, and to a
// game stopped with Ctrl-Z. Each still ends as the close button does:
// status 0, the statistics written, the running match saved and resumed at
// the next start, and no temporary file left behind; also when the X server
// has stopped answering, and when the disk is slower than the display's
// deadline.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"
#include "support/case_name.h"

namespace {

// A match under way, and a statistic the settings carry, as files of an
// earlier session: the human on the right is to serve, so that nothing
// moves until the human jumps.
constexpr int LEFT_SCORE = 3, RIGHT_SCORE = 2;
constexpr int32_t LONGEST_TIME_TO_SCORE = 54321;

void writeSession(const e2e::Session& s) {
    GSettings settings;
    settings.autosave = 1;
    settings.levelStats[settings.level].maxScoreTime = LONGEST_TIME_TO_SCORE;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes);
    GMatchRecord record;
    record.leftScore = LEFT_SCORE;
    record.rightScore = RIGHT_SCORE;
    record.rightServes = 1;
    record.elapsedMillis = 60000;
    bytes.assign(GMatchRecord::RECORD_SIZE, 0);
    record.write(bytes.data());
    e2e::writeUserFile(s, USER_FILE_AUTOSAVE, bytes);
}

// The title left with Return, and the match of writeSession resumed on
// the beach; false when either does not show in time.
bool leaveTitleForTheSavedMatch(e2e::Session& s, Window w) {
    if (!e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); })) return false;
    s.tap(XK_Return);
    return e2e::waitUntil(
        [&] { return e2e::leftScoreShows(s, w, LEFT_SCORE) && e2e::rightScoreShows(s, w, RIGHT_SCORE); });
}

std::string userFileName(int number) {
    char name[32];
    snprintf(name, sizeof name, "%06d.bin", number);
    return name;
}

// One request to end the game, as it reaches the program.
struct QuitRequest {
    const char* name;
    bool onTerminal;  // the game started by a terminal of its own
    void (*send)(e2e::Session& s, e2e::Terminal& terminal);
    // It sends SIGCONT. A sanitizer build's leak check at the program's end
    // stops the program through ptrace, and a SIGCONT that arrives then
    // undoes that stop and leaves the check waiting for ever: such a game
    // runs without the check.
    bool continues = false;
};

void PrintTo(const QuitRequest& c, std::ostream* out) { *out << c.name; }

const QuitRequest QUIT_REQUESTS[] = {
    {"a log-out: SIGTERM and SIGHUP at once", false,
     [](e2e::Session& s, e2e::Terminal&) {
         s.signal(SIGTERM);
         s.signal(SIGHUP);
     }},
    // The shell passes its SIGHUP on to its jobs; the hang-up follows.
    {"a closed terminal: SIGHUP then SIGHUP and SIGCONT", false,
     [](e2e::Session& s, e2e::Terminal&) {
         s.signal(SIGHUP);
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
         s.signal(SIGHUP);
         s.signal(SIGCONT);
     },
     true},
    {"Ctrl-C twice 5 ms apart", false,
     [](e2e::Session& s, e2e::Terminal&) {
         s.signal(SIGINT);
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
         s.signal(SIGINT);
     }},
    {"50 SIGTERMs in a burst", false,
     [](e2e::Session& s, e2e::Terminal&) {
         for (int i = 0; i < 50; ++i) s.signal(SIGTERM);
     }},
    // The hang-up reaches the game with SIGHUP and SIGCONT.
    {"the terminal window closed", true, [](e2e::Session&, e2e::Terminal& terminal) { terminal.hangUp(); }, true},
    // The shell sends its stopped job SIGHUP and SIGCONT; then, the shell
    // gone, the hang-up reaches the orphaned job with SIGHUP and SIGCONT.
    {"stopped with Ctrl-Z then the terminal closed", false,
     [](e2e::Session& s, e2e::Terminal&) {
         s.signal(SIGTSTP);
         EXPECT_TRUE(e2e::waitUntil([&] { return e2e::stopped(s.pid()); })) << "Ctrl-Z stops the game";
         s.signal(SIGHUP);
         s.signal(SIGCONT);
         std::this_thread::sleep_for(std::chrono::milliseconds(5));
         s.signal(SIGHUP);
         s.signal(SIGCONT);
     },
     true},
};

class QuitRequestTest : public testing::TestWithParam<QuitRequest> {};

}  // namespace

// The game resumes a saved match and is then asked to end. The files it
// read are taken away first, so that what lies there afterwards is what
// this session wrote; the next start resumes the match from it.
TEST_P(QuitRequestTest, EndsTheGameInOrderAndKeepsTheSession) {
    const QuitRequest& c = GetParam();
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    e2e::Terminal terminal;
    ASSERT_TRUE(!c.onTerminal || !terminal.slaveName().empty()) << "no pseudo-terminal";
    const std::string folder = e2e::userFolder(s);
    // Starts the game, leaves the title and waits for the match resumed.
    const char* sanitizer = getenv("ASAN_OPTIONS");
    const std::vector<std::string> environment = {
        c.continues ? "ASAN_OPTIONS=" + std::string(sanitizer ? sanitizer : "") + ":detect_leaks=0" : "ASAN_OPTIONS"};
    auto resume = [&](const std::string& onTerminal) {
        if (!s.start(data.program, "", "", c.continues ? environment : std::vector<std::string>{}, std::nullopt,
                     onTerminal))
            return Window(0);
        const Window w = s.waitForWindow("Sandy Lobbo");
        return w && leaveTitleForTheSavedMatch(s, w) ? w : Window(0);
    };

    writeSession(s);
    const Window w = resume(c.onTerminal ? terminal.slaveName() : "");
    ASSERT_NE(w, 0u) << s.errors() << terminal.output();
    // The game has read both files; what lies there at the end it wrote.
    for (int number : {USER_FILE_SETTINGS, USER_FILE_AUTOSAVE}) std::filesystem::remove(folder + userFileName(number));
    c.send(s, terminal);
    EXPECT_EQ(s.waitExit(), 0) << s.errors() << terminal.output();
    EXPECT_EQ(e2e::folderEntries(folder),
              (std::set<std::string>{userFileName(USER_FILE_SETTINGS), userFileName(USER_FILE_AUTOSAVE),
                                     "saved-matches.lock"}))
        << "the settings and the match (with the lock of the saved matches), and no temporary file";
    const auto kept = e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(kept);
    GSettings settings;
    settings.read(kept->data());
    EXPECT_EQ(settings.levelStats[settings.level].maxScoreTime, LONGEST_TIME_TO_SCORE) << "the statistics kept";

    const Window again = resume("");
    EXPECT_NE(again, 0u) << "the saved match resumed at " << LEFT_SCORE << ":" << RIGHT_SCORE;
    if (again) s.requestClose(again);
    EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, QuitRequestTest, testing::ValuesIn(QUIT_REQUESTS), test::CaseName());

namespace {

struct StalledQuit {
    const char* name;
    int signal;
    bool sharedMemory;  // the display offers MIT-SHM
    bool menuOpen;      // the menu stands open over the match: nothing is sent, the loop saves
};

void PrintTo(const StalledQuit& c, std::ostream* out) { *out << c.name; }

const StalledQuit STALLED_QUITS[] = {
    {"SIGTERM in a rally, shared images", SIGTERM, true, false},
    {"SIGINT in a rally, shared images", SIGINT, true, false},
    {"SIGHUP in a rally, shared images", SIGHUP, true, false},
    {"SIGTERM in a rally, plain puts", SIGTERM, false, false},
    {"SIGINT in a rally, plain puts", SIGINT, false, false},
    {"SIGHUP in a rally, plain puts", SIGHUP, false, false},
    {"SIGTERM with the menu open", SIGTERM, true, true},
};

class StalledDisplayQuitTest : public testing::TestWithParam<StalledQuit> {};

}  // namespace

// The X server stops answering (held with SIGSTOP, as a stalled remote
// display, SSH tunnel or VNC server would be), and the game is then asked
// to end: it saves and ends within a few seconds all the same, with the
// status of an orderly end and one line that says why it left the display,
// although it waits in a call to the server: in a rally for the last
// picture's word or to write the next one, with a quiet menu open (the
// loop saves) to close the display after the save.
TEST_P(StalledDisplayQuitTest, SavesAndEndsWhileTheServerStandsStill) {
    const StalledQuit& c = GetParam();
    e2e::Session s(24, c.sharedMemory ? std::vector<std::string>{} : std::vector<std::string>{"-extension", "MIT-SHM"});
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const std::string folder = e2e::userFolder(s);
    writeSession(s);
    ASSERT_TRUE(s.start(data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    ASSERT_TRUE(leaveTitleForTheSavedMatch(s, w)) << "the match resumed";
    for (int number : {USER_FILE_SETTINGS, USER_FILE_AUTOSAVE}) std::filesystem::remove(folder + userFileName(number));
    if (c.menuOpen) {
        s.tap(XK_Escape);
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::focusedMenuEntry(s, w) >= 0; })) << "the menu opened";
    } else {
        // The human serves: the ball flies and every frame sends a picture.
        s.tap(XK_Up);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_TRUE(s.stopDisplay());
    // Long enough for the game to wait on the server.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    s.signal(c.signal);
    const std::optional<int> status = s.waitExit(10000);
    EXPECT_EQ(status, std::optional(0)) << "ended within 10 s, as an orderly end; " << s.errorsBesidesSound();
    s.continueDisplay();
    if (!status) return;
    EXPECT_EQ(s.errorsBesidesSound(), "the display did not answer for 2 s after the quit signal: ending without it\n");
    EXPECT_EQ(e2e::folderEntries(folder),
              (std::set<std::string>{userFileName(USER_FILE_SETTINGS), userFileName(USER_FILE_AUTOSAVE),
                                     "saved-matches.lock"}));
    const auto settingsKept = e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(settingsKept);
    GSettings settings;
    settings.read(settingsKept->data());
    EXPECT_EQ(settings.levelStats[settings.level].maxScoreTime, LONGEST_TIME_TO_SCORE) << "the statistics kept";
    const auto matchKept = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(matchKept);
    GMatchRecord match;
    match.read(matchKept->data());
    EXPECT_GE(match.leftScore, LEFT_SCORE);
    EXPECT_GE(match.rightScore, RIGHT_SCORE);
    EXPECT_TRUE(match.belongsToMatch(settings.pointsToWin)) << match.leftScore << ":" << match.rightScore;
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, StalledDisplayQuitTest, testing::ValuesIn(STALLED_QUITS), test::CaseName());

namespace {

// Where the quit signal comes, and what the disk is slow at: every flush,
// or the reads of the settings.
enum SlowPlace { IN_A_RALLY, IN_THE_DEMOS_SAVE, ON_THE_TITLE };

struct SlowSave {
    const char* name;
    SlowPlace place;
};

void PrintTo(const SlowSave& c, std::ostream* out) { *out << c.name; }

const SlowSave SLOW_SAVES[] = {
    {"SIGTERM in a rally, then the exit's saves", IN_A_RALLY},
    {"SIGTERM during the demo's save of file 10000", IN_THE_DEMOS_SAVE},
    {"SIGTERM on the title, then the exit reads the settings again", ON_THE_TITLE},
};

class SlowDiskQuitTest : public testing::TestWithParam<SlowSave> {};

}  // namespace

// Every save takes the time the disk takes, and a quit signal that comes
// before or while one runs is no display that stopped answering. Every
// flush slowed to 2.5 s (strace), more than the display's 2-s deadline: a
// SIGTERM in a rally, after which the exit saves file 0 and the settings,
// or one while the menu's Demo saves file 10000 in a frame, before the
// exit's saves. Or the reads of the settings slowed so, and a SIGTERM on the
// title: the exit, which takes the saved matches then, reads file 50 again
// before its saves. The game ends in order, status 0, without the line of a
// display cut off, and keeps the session.
TEST_P(SlowDiskQuitTest, ASaveSlowerThanTheDeadlineIsNoStalledDisplay) {
    const SlowSave& c = GetParam();
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const std::string folder = e2e::userFolder(s);
    writeSession(s);
    // The leak checker of a sanitizer build cannot run under a tracer.
    const std::vector<std::string> tracer =
        c.place == ON_THE_TITLE
            ? std::vector<std::string>{"strace", "-f", "-qq", "-o", "/dev/null", "-P",
                                       folder + userFileName(USER_FILE_SETTINGS), "-e", "trace=read", "-e",
                                       "inject=read:delay_enter=2500000"}
            : std::vector<std::string>{"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
                                       "inject=fsync:delay_enter=2500000"};
    ASSERT_TRUE(s.startUnder(tracer, data.program, {"ASAN_OPTIONS=detect_leaks=0"}));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    const pid_t game = e2e::childOf(s.pid());
    ASSERT_GT(game, 0) << "the game under the tracer";
    if (c.place != ON_THE_TITLE) {
        ASSERT_TRUE(leaveTitleForTheSavedMatch(s, w)) << "the match resumed";
    }
    if (c.place == IN_THE_DEMOS_SAVE) {
        s.tap(XK_Escape);
        ASSERT_TRUE(e2e::moveMenuFocusDown(s, w, 2));  // past New game and Pick game to Demo
        s.tap(XK_Return);
        const std::string prefix = userFileName(USER_FILE_CONTINUE) + ".";
        ASSERT_TRUE(e2e::waitUntil([&] {
            for (const std::string& name : e2e::folderEntries(folder))
                if (name.compare(0, prefix.size(), prefix) == 0) return true;
            return false;
        })) << "the demo's save began";
    } else if (c.place == IN_A_RALLY) {
        s.tap(XK_Up);  // the human serves: every frame sends a picture
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ASSERT_EQ(kill(game, SIGTERM), 0);
    EXPECT_EQ(s.waitExit(60000), std::optional(0)) << s.errors();
    EXPECT_EQ(s.errorsBesidesSound(), "");
    std::set<std::string> kept = {userFileName(USER_FILE_SETTINGS), userFileName(USER_FILE_AUTOSAVE),
                                  "saved-matches.lock"};
    if (c.place == IN_THE_DEMOS_SAVE) kept.insert(userFileName(USER_FILE_CONTINUE));
    EXPECT_EQ(e2e::folderEntries(folder), kept) << "every save made, no temporary file left";
    const auto matchKept = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(matchKept) << "the match kept at the exit";
    GMatchRecord match;
    match.read(matchKept->data());
    EXPECT_GE(match.leftScore + match.rightScore, LEFT_SCORE + RIGHT_SCORE);
}

INSTANTIATE_TEST_SUITE_P(QuitSignals, SlowDiskQuitTest, testing::ValuesIn(SLOW_SAVES), test::CaseName());
