// A finished match never comes back: with autosave on, a session that ends
// on the result screen or at the name entry leaves no saved match behind,
// the name typed so far is entered, and a session that ends in the demo
// keeps the match the demo put aside. A qualifying result left on the
// result screen, by the session's end or by the menu's Demo, is entered
// under the remembered name.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"
#include "support/case_name.h"

namespace {

// A session with the build's pictures, autosave on and a saved match in
// which the computer (on the left) leads by `computer` points to nil.
struct SavedMatch {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    GSettings settings;

    SavedMatch() {
        data.linkBuildArt();
        settings.autosave = 1;
    }
    bool ok() const { return s.displayOk() && e2e::GameArt::get().ok(); }
    // The settings and file 0; a World Cup's point as this build saves it
    // (its id and its total) when `ofThisBuild`, else as points were saved
    // before they carried either.
    bool write(int computer, uint8_t stage = 0, bool ofThisBuild = false) {
        std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
        settings.write(bytes.data());
        GMatchRecord record;
        record.leftScore = computer;
        record.stage = stage;
        record.elapsedMillis = 60000;
        if (ofThisBuild) {
            record.matchId = 0x3A3A;
            record.carriesTotal = true;
            record.total = settings.totalScore;
        }
        std::vector<uint8_t> saved(size_t(record.size()));
        record.write(saved.data());
        return e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes) && e2e::writeUserFile(s, USER_FILE_AUTOSAVE, saved);
    }
    // Starts the game and leaves the title: the saved match, or a new one.
    Window play() {
        if (!s.start(data.program)) return 0;
        const Window w = s.waitForWindow("Sandy Lobbo");
        if (!w || !e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); })) return 0;
        s.tap(XK_Return);
        return e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); }) ? w : 0;
    }
    // A World Cup saved in its second stage at 4:0 to the computer, with a
    // total of 5000 from the first and the name "Lobbo" remembered.
    bool writeSecondCupStage(bool ofThisBuild = false) {
        settings.level = LEVEL_WORLD_CUP;
        settings.totalScore = 5000;
        strcpy(settings.playerName, "Lobbo");
        return write(4, 1, ofThisBuild);
    }
    // That World Cup resumed and played until the stage is lost: the window
    // on the result screen, or 0.
    Window loseSecondCupStage() {
        if (!writeSecondCupStage()) return 0;
        const Window w = play();
        return w && e2e::waitForLossServingWhenAsked(s, w, 90000) ? w : 0;
    }
    // A pointer press ends the match on its result screen at once (no
    // toolbar button lies there); true once the keyboard asking for a name
    // takes typing (it shows its controls left of its middle).
    bool openNameEntry(Window w) {
        s.movePointer(w, 100, 420);
        s.button(1, true);
        s.button(1, false);
        constexpr e2e::Area IN_KEYBOARD = {203, 130, 5, 200};
        return e2e::waitUntil([&] { return e2e::shareOf(e2e::shoot(s, w, IN_KEYBOARD), e2e::Picture::BEACH) < 0.2; });
    }
    bool scoreShows(Window w, int left, int right) {
        return e2e::leftScoreShows(s, w, left) && e2e::rightScoreShows(s, w, right);
    }
    std::optional<GMatchRecord> savedMatch() {
        const auto bytes = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
        if (!bytes) return std::nullopt;
        GMatchRecord record;
        record.read(bytes->data());
        return record;
    }
    // The score in row 1 of a level's table, and its name; none without a file.
    std::optional<std::pair<std::string, uint32_t>> bestResult(uint8_t level) {
        const auto table = e2e::readUserFile(s, USER_FILE_TOP10 + 5 * level, 340);
        if (!table) return std::nullopt;
        const uint8_t* score = table->data() + 300;
        return std::pair{std::string(reinterpret_cast<const char*>(table->data())),
                         uint32_t(score[0]) | uint32_t(score[1]) << 8 | uint32_t(score[2]) << 16 |
                             uint32_t(score[3]) << 24};
    }
    GSettings stored() {
        GSettings read;
        const auto bytes = e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
        if (bytes) read.read(bytes->data());
        return read;
    }
};

}  // namespace

// Resumed at 4:0, lost 5:0, and the session ends on the result screen: the
// saved match is gone, the next start plays a new match from nil, and the
// lost match counts once.
TEST(FinishedMatch, EndingOnTheResultScreenLeavesNoSavedMatch) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    ASSERT_TRUE(m.write(4));
    Window w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "the saved match is resumed";
    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(m.s, w, 90000)) << "the match is lost";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
    EXPECT_FALSE(m.savedMatch()) << "no saved match outlives its match";
    EXPECT_EQ(m.stored().levelStats[LEVEL_NOVICE].gamesPlayed, 1);

    w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    EXPECT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 0, 0); })) << "a new match";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
    EXPECT_EQ(m.stored().levelStats[LEVEL_NOVICE].gamesPlayed, 1) << "the lost match counted once";
}

// A World Cup lost in its second stage keeps the total of the first, and the
// session ends while the keyboard asks for a name: what was typed enters the
// table with the total, the name is remembered, and no match is left to
// resume.
TEST(FinishedMatch, EndingAtTheNameEntryEntersTheTypedName) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const Window w = m.loseSecondCupStage();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(m.openNameEntry(w)) << "the keyboard opens";
    m.s.tapAll({XK_a, XK_c, XK_e});  // the first letter replaces the remembered name
    ASSERT_TRUE(m.s.settle(w));
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);

    const auto table = e2e::readUserFile(m.s, USER_FILE_TOP10 + 5 * LEVEL_WORLD_CUP, 340);
    ASSERT_TRUE(table) << "the table is written";
    EXPECT_STREQ(reinterpret_cast<const char*>(table->data()), "ace");
    const uint8_t* score = table->data() + 300;
    EXPECT_EQ(uint32_t(score[0]) | uint32_t(score[1]) << 8 | uint32_t(score[2]) << 16 | uint32_t(score[3]) << 24,
              5000u);
    const GSettings kept = m.stored();
    EXPECT_STREQ(kept.playerName, "ace");
    EXPECT_EQ(kept.totalScore, 0);
    EXPECT_FALSE(m.savedMatch());
}

// Resumed at 1:0 and played on by a point, then the demo from the menu, and
// the session ends in the demo: the next start resumes the match as the demo
// put it aside.
TEST(FinishedMatch, EndingInTheDemoKeepsTheMatchPutAside) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    ASSERT_TRUE(m.write(1));
    Window w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 1, 0); })) << "the saved match is resumed";
    // The human stands still and serves when asked: the next point goes to
    // either side.
    constexpr e2e::Area RIGHT_SERVE_BALL = {465, 337, 28, 28};
    int left = 1, right = 0;
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            if (m.scoreShows(w, 2, 0)) left = 2;
            if (m.scoreShows(w, 1, 1)) right = 1;
            if (left + right == 2) return true;
            if (e2e::shareOf(e2e::shoot(m.s, w, RIGHT_SERVE_BALL), e2e::Picture::BEACH) < 0.2) m.s.tap(XK_Up);
            return false;
        },
        90000))
        << "a point is scored";
    m.s.tap(XK_Escape);
    ASSERT_TRUE(e2e::moveMenuFocusDown(m.s, w, 2));  // past New game and Pick game to Demo
    m.s.tap(XK_Return);
    const auto putAside = [&] { return e2e::readUserFile(m.s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE); };
    ASSERT_TRUE(e2e::waitUntil([&] { return putAside().has_value(); })) << "the demo starts";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
    const auto saved = m.savedMatch();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->leftScore, left);
    EXPECT_EQ(saved->rightScore, right);

    w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    EXPECT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, left, right); })) << "the match put aside resumes";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
}

namespace {

// A World Cup lost in its second stage keeps the total of the first, which
// enters the empty table. Left on the result screen without the name being
// asked for (the session ends, or first the menu's Demo), the total is
// entered under the remembered name before the way out does what it does;
// nothing is left to resume.
void leaveQualifyingResult(bool throughDemo) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const Window w = m.loseSecondCupStage();
    ASSERT_NE(w, 0u) << m.s.errors();
    if (throughDemo) {
        m.s.tap(XK_Escape);
        ASSERT_TRUE(e2e::moveMenuFocusDown(m.s, w, 2));  // past New game and Pick game to Demo
        m.s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return m.bestResult(LEVEL_WORLD_CUP).has_value(); }))
            << "entered as the demo starts";
        EXPECT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 0, 0); })) << "the demo plays";
    }
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0) << m.s.errors();

    const auto best = m.bestResult(LEVEL_WORLD_CUP);
    ASSERT_TRUE(best) << "the table is written";
    EXPECT_EQ(best->first, "Lobbo");
    EXPECT_EQ(best->second, 5000u);
    const GSettings kept = m.stored();
    EXPECT_STREQ(kept.playerName, "Lobbo");
    EXPECT_EQ(kept.totalScore, 0);
    EXPECT_FALSE(m.savedMatch());
}

}  // namespace

TEST(FinishedMatch, AQualifyingResultIsEnteredWhenTheSessionEndsOnTheResultScreen) { leaveQualifyingResult(false); }

TEST(FinishedMatch, AQualifyingResultIsEnteredWhenTheMenusDemoStartsOverIt) { leaveQualifyingResult(true); }

namespace {

// How many rows of a level's table hold the score.
int rowsWith(SavedMatch& m, uint8_t level, uint32_t total) {
    const auto table = e2e::readUserFile(m.s, USER_FILE_TOP10 + 5 * level, 340);
    if (!table) return 0;
    int rows = 0;
    for (int i = 0; i < 10; ++i) {
        const uint8_t* score = table->data() + 300 + 4 * i;
        rows += (uint32_t(score[0]) | uint32_t(score[1]) << 8 | uint32_t(score[2]) << 16 | uint32_t(score[3]) << 24) ==
                total;
    }
    return rows;
}

// The lines of a text, each without its end.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Where an exit is cut short: the game is killed as it starts the k-th
// flush of its per-user folder (a save and a removal each end with one,
// once the rename or the removal is done), or not at all.
struct Cut {
    const char* name;
    int flush;
};
const Cut CUTS[] = {{"AfterTheFirstCommit", 1}, {"AfterTheSecondCommit", 2}, {"AfterTheThirdCommit", 3},
                    {"NotCut", 0}};

class CutShortExit : public testing::TestWithParam<Cut> {};

}  // namespace

// A World Cup resumed in its second stage and lost there with a total to
// enter, then closed on the result screen; the game is killed after one of
// the commits of the match's end and its exit (the saved match removed, the
// table written, the settings written, in whatever order the game makes
// them). Started again, it never resumes the finished match, and the table
// holds the total at most once: once when nothing was cut.
TEST_P(CutShortExit, NeverCountsAResultTwiceNorResumesAFinishedMatch) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    ASSERT_TRUE(m.writeSecondCupStage());
    const int flush = GetParam().flush;
    std::string folder = e2e::userFolder(m.s);
    folder.pop_back();
    // strace stops the game only at the folder's flushes; the leak checker
    // of a sanitizer build cannot run under a tracer, and a killed game
    // never gets to it.
    const std::vector<std::string> tracer = {
        "strace", "-f", "-qq", "-o", "/dev/null", "-P", folder, "-e", "trace=fsync",
        "-e", "inject=fsync:signal=KILL:when=" + std::to_string(flush)};
    ASSERT_TRUE(flush == 0 ? m.s.start(m.data.program)
                           : m.s.startUnder(tracer, m.data.program, {"ASAN_OPTIONS=detect_leaks=0"}));
    Window w = m.s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(m.s, w, e2e::Picture::TITLE); }));
    m.s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "the saved match is resumed";
    // The kill may come as the match ends, before the result shows.
    if (e2e::waitForLossServingWhenAsked(m.s, w, 90000)) m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), flush == 0 ? 0 : 128 + SIGKILL) << m.s.errors();
    const int before = rowsWith(m, LEVEL_WORLD_CUP, 5000);
    EXPECT_LE(before, 1);
    if (flush == 0) {
        EXPECT_EQ(before, 1) << "entered at the exit";
    }

    w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    EXPECT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 0, 0); })) << "a new World Cup, not the finished match";
    EXPECT_FALSE(m.scoreShows(w, 4, 0));
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
    EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), before) << "nothing entered again";
}

INSTANTIATE_TEST_SUITE_P(FinishedMatch, CutShortExit, testing::ValuesIn(CUTS), test::CaseName());

namespace {

// The World Cup's table cannot be written at the name entry's Ok: a folder
// stands in its place. The game says so once and goes on; the entry waits
// for the exit, which writes it when the folder has gone by then, and
// otherwise says which entry is lost and ends with status 1, the other
// files written whole.
void tableBlockedAtOk(bool freedBeforeClose) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const Window w = m.loseSecondCupStage();
    ASSERT_NE(w, 0u) << m.s.errors();
    const std::string table = e2e::userFolder(m.s) + "000120.bin";
    ASSERT_TRUE(std::filesystem::create_directories(table + "/inside"));
    ASSERT_TRUE(m.openNameEntry(w)) << "the keyboard opens";
    m.s.tap(XK_Return);  // Ok, with the remembered name
    ASSERT_TRUE(e2e::waitUntil([&] { return m.s.errors().find("000120.bin") != std::string::npos; }))
        << "the failed save is said";
    if (freedBeforeClose) std::filesystem::remove_all(table);
    ASSERT_TRUE(m.s.settle(w));
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), freedBeforeClose ? 0 : 1);

    // The failed save at Ok; an entry still unsaved at the exit is said there.
    const std::vector<std::string> lines = linesOf(m.s.errorsBesidesSound());
    ASSERT_EQ(lines.size(), freedBeforeClose ? 1u : 2u) << m.s.errors();
    EXPECT_EQ(lines[0].rfind("cannot save ~/.SandyLobbo-1.6/000120.bin: ", 0), 0u) << lines[0];
    if (!freedBeforeClose) {
        EXPECT_EQ(lines[1], "not entered in the World Cup best results: Lobbo, 5000");
    }
    if (freedBeforeClose) {
        EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), 1) << "entered once, at the exit";
        const auto best = m.bestResult(LEVEL_WORLD_CUP);
        ASSERT_TRUE(best) << "the table is written";
        EXPECT_EQ(best->first, "Lobbo");
    } else {
        EXPECT_TRUE(std::filesystem::is_directory(table)) << "nothing is written over it";
    }
    const GSettings kept = m.stored();
    EXPECT_STREQ(kept.playerName, "Lobbo");
    EXPECT_EQ(kept.totalScore, 0);
    EXPECT_EQ(kept.levelStats[LEVEL_WORLD_CUP].gamesPlayed, 1) << "the settings are written whole";
    EXPECT_FALSE(m.savedMatch());
}

}  // namespace

TEST(FinishedMatch, ATableBlockedAtOkIsWrittenAtTheExitOnceItCanBe) { tableBlockedAtOk(true); }

TEST(FinishedMatch, ATableStillBlockedAtTheExitEndsWithStatusOne) { tableBlockedAtOk(false); }

// Autosave turned off in Options over the result screen of a resumed match:
// the session's end leaves no saved match to resume.
TEST(FinishedMatch, AutosaveTurnedOffOnTheResultScreenLeavesNoSavedMatch) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    ASSERT_TRUE(m.write(4));
    const Window w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "the saved match is resumed";
    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(m.s, w, 90000)) << "the match is lost";
    // A strip left of the menu and inside the options: the options draw
    // their controls once they take input.
    constexpr e2e::Area IN_OPTIONS = {230, 150, 5, 180};
    const e2e::Shot result = e2e::shoot(m.s, w, IN_OPTIONS);
    m.s.tap(XK_Escape);
    ASSERT_TRUE(e2e::moveMenuFocusDown(m.s, w, 3));  // past New game, Pick game and Demo to Options
    m.s.tap(XK_Return);
    const auto optionsShown = [&] {
        const e2e::Shot shot = e2e::shoot(m.s, w, IN_OPTIONS);
        if (shot.pixels.size() != result.pixels.size()) return false;
        size_t changed = 0;
        for (size_t i = 0; i < shot.pixels.size(); ++i) changed += shot.pixels[i] != result.pixels[i];
        return changed > shot.pixels.size() * 4 / 5;
    };
    ASSERT_TRUE(e2e::waitUntil(optionsShown)) << "the options open";
    // From Ok to Autosave, off, Ok, each key handled before the next.
    for (KeySym key : {XK_Up, XK_space, XK_Return}) {
        m.s.tap(key);
        ASSERT_TRUE(m.s.settle(w));
    }
    ASSERT_TRUE(e2e::waitUntil([&] { return !optionsShown(); })) << "back on the result screen";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0);
    EXPECT_EQ(m.stored().autosave, 0) << "the options turned it off";
    EXPECT_FALSE(m.savedMatch()) << "the finished match cannot come back";
}

// A World Cup resumed in its second stage at 4:0 to the computer is put
// aside by the menu's Demo and continued, then lost there: its total enters
// the table as the menu's Demo starts over the result screen, and the
// Continue that follows starts a new cup instead of bringing back the
// finished one at 4:0.
TEST(FinishedMatch, ContinueNeverBringsBackAFinishedMatch) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    ASSERT_TRUE(m.writeSecondCupStage());
    const Window w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "the saved match is resumed";
    const auto demo = [&] {
        m.s.tap(XK_Escape);
        ASSERT_TRUE(e2e::moveMenuFocusDown(m.s, w, 2));  // past New game and Pick game to Demo
        m.s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 0, 0); })) << "the demo plays";
    };
    // Over the demo a key opens the menu, whose first entry, Continue, has
    // the focus once it has opened.
    const auto continueMatch = [&] {
        ASSERT_TRUE(m.s.settle(w));
        m.s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return e2e::focusedMenuEntry(m.s, w) >= 0; })) << "the menu opens";
        m.s.tap(XK_Return);
    };
    demo();
    ASSERT_TRUE(e2e::readUserFile(m.s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE)) << "put aside";
    continueMatch();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "continued";
    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(m.s, w, 90000)) << "the match is lost";
    demo();
    EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), 1) << "entered as the demo starts";
    EXPECT_FALSE(e2e::readUserFile(m.s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE)) << "nothing to continue";
    continueMatch();
    // A new cup shows its first stage's banner, then 0:0; the finished match
    // would show 4:0 at once.
    EXPECT_FALSE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); }, 3000)) << "the finished match came back";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0) << m.s.errors();
    EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), 1) << "entered once";
    const auto saved = m.savedMatch();
    EXPECT_TRUE(!saved || (saved->stage == 0 && saved->leftScore == 0)) << "only the new cup is kept";
}

namespace {

// How a session that put a resumed match aside in the demo ends without
// writing file 0 again.
enum class DemoEnding { KILLED, DISK_FULL, NO_SPACE_AT_RENAME, IO_ERROR_AT_RENAME };
struct AfterTheDemo {
    const char* name;
    DemoEnding ending;
};
const AfterTheDemo AFTER_THE_DEMO[] = {
    {"KilledInTheDemo", DemoEnding::KILLED},
    {"TheDiskIsFullAtTheExit", DemoEnding::DISK_FULL},
    {"NoSpaceAtTheRenameOfFile0", DemoEnding::NO_SPACE_AT_RENAME},
    {"AnInputOutputErrorAtTheRenameOfFile0", DemoEnding::IO_ERROR_AT_RENAME},
};
void PrintTo(const AfterTheDemo& c, std::ostream* os) { *os << c.name; }

class MatchPutAsideByTheDemo : public testing::TestWithParam<AfterTheDemo> {};

// A small file system of the test's own over the per-user folder, in a
// mount namespace of the test process's own (the programs it starts see
// it too); it goes when the object does. Needs root.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : at(folder) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return;
        std::filesystem::create_directories(at);
        mounted = mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") == 0;
    }
    ~SmallDisk() {
        if (mounted) umount2(at.c_str(), MNT_DETACH);
    }
    bool ok() const { return mounted; }
    // Fills what is left of it; the filler goes with empty().
    void fill() {
        const int fd = open((at + "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        static const char block[4096] = {};
        while (fd >= 0 && write(fd, block, sizeof block) > 0) {
        }
        if (fd >= 0) close(fd);
    }
    void empty() { std::filesystem::remove(at + "filler"); }

private:
    std::string at;
    bool mounted = false;
};

}  // namespace

// A World Cup resumed from file 0 in its second stage at 4:0 to the
// computer, with 5000 from the first, is put aside by the menu's Demo, and
// that session ends without writing file 0 again: killed in the demo, or a
// full disk or an error at the exit ("cannot save ...", status 1). The next
// start resumes file 0, the cup is lost and its 5000 entered as the menu's
// Demo starts; Continue then starts a new cup: the match put aside in
// file 10000 went with it, by its id, and the result counts once.
TEST_P(MatchPutAsideByTheDemo, CountsOnceWhateverEndedThatSession) {
    SavedMatch m;
    if (!m.ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";
    const DemoEnding ending = GetParam().ending;
    std::string folder = e2e::userFolder(m.s);
    std::optional<SmallDisk> disk;
    if (ending == DemoEnding::DISK_FULL) {
        if (geteuid() != 0) GTEST_SKIP() << "a small file system needs root";
        disk.emplace(folder);
        if (!disk->ok()) GTEST_SKIP() << "no tmpfs could be mounted here";
    }
    ASSERT_TRUE(m.writeSecondCupStage(true));
    const auto demo = [&](Window w) {
        m.s.tap(XK_Escape);
        ASSERT_TRUE(e2e::moveMenuFocusDown(m.s, w, 2));  // past New game and Pick game to Demo
        m.s.tap(XK_Return);
        ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 0, 0); })) << "the demo plays";
    };

    // The first session: resumed, put aside, then its end.
    std::string error;
    if (ending == DemoEnding::NO_SPACE_AT_RENAME || ending == DemoEnding::IO_ERROR_AT_RENAME) {
        error = ending == DemoEnding::NO_SPACE_AT_RENAME ? "ENOSPC" : "EIO";
        // The session renames file 10000 into place as the demo starts,
        // then file 0 at the exit: the second rename fails.
        const std::vector<std::string> tracer = {"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                                 "trace=rename,renameat,renameat2", "-e",
                                                 "inject=rename,renameat,renameat2:error=" + error + ":when=2"};
        ASSERT_TRUE(m.s.startUnder(tracer, m.data.program, {"ASAN_OPTIONS=detect_leaks=0"}));
    } else {
        ASSERT_TRUE(m.s.start(m.data.program));
    }
    Window w = m.s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(m.s, w, e2e::Picture::TITLE); }));
    m.s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "the saved match is resumed";
    demo(w);
    ASSERT_TRUE(e2e::readUserFile(m.s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE)) << "put aside";
    if (ending == DemoEnding::KILLED) {
        m.s.signal(SIGKILL);
        EXPECT_EQ(m.s.waitExit(), 128 + SIGKILL);
    } else {
        if (disk) disk->fill();
        m.s.requestClose(w);
        EXPECT_EQ(m.s.waitExit(), 1) << "a failed save";
        const char* reason = ending == DemoEnding::IO_ERROR_AT_RENAME ? "Input/output error" : "No space left on device";
        EXPECT_NE(m.s.errors().find(std::string("cannot save ~/.SandyLobbo-1.6/000000.bin: ") + reason),
                  std::string::npos)
            << m.s.errors();
        EXPECT_EQ(m.s.errors().find("010000.bin"), std::string::npos) << "put aside whole";
        if (disk) disk->empty();
    }
    const auto first = m.savedMatch();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->leftScore, 4) << "file 0 as the first session found it";

    // The next session plays the resumed cup to its end.
    w = m.play();
    ASSERT_NE(w, 0u) << m.s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); })) << "file 0 is resumed";
    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(m.s, w, 90000)) << "the match is lost";
    EXPECT_FALSE(e2e::readUserFile(m.s, USER_FILE_CONTINUE, GMatchRecord::RECORD_SIZE))
        << "the match put aside went as the match ended";
    demo(w);
    EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), 1) << "entered as the demo starts";
    ASSERT_TRUE(m.s.settle(w));
    m.s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::focusedMenuEntry(m.s, w) >= 0; })) << "the menu opens";
    m.s.tap(XK_Return);  // Continue
    EXPECT_FALSE(e2e::waitUntil([&] { return m.scoreShows(w, 4, 0); }, 3000)) << "the finished match came back";
    m.s.requestClose(w);
    EXPECT_EQ(m.s.waitExit(), 0) << m.s.errors();
    EXPECT_EQ(rowsWith(m, LEVEL_WORLD_CUP, 5000), 1) << "entered once";
    EXPECT_EQ(m.stored().levelStats[LEVEL_WORLD_CUP].gamesPlayed, 1) << "played once";
}

INSTANTIATE_TEST_SUITE_P(FinishedMatch, MatchPutAsideByTheDemo, testing::ValuesIn(AFTER_THE_DEMO), test::CaseName());
