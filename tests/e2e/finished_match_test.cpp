// A finished match never comes back: with autosave on, a session that ends
// on the result screen or at the name entry leaves no saved match behind,
// the name typed so far is entered, and a session that ends in the demo
// keeps the match the demo put aside. A qualifying result left on the
// result screen, by the session's end or by the menu's Demo, is entered
// under the remembered name.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"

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
    bool write(int computer, uint8_t stage = 0) {
        std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
        settings.write(bytes.data());
        GMatchRecord record;
        record.leftScore = computer;
        record.stage = stage;
        record.elapsedMillis = 60000;
        std::vector<uint8_t> saved(GMatchRecord::RECORD_SIZE);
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
    // A World Cup resumed in its second stage at 4:0 to the computer, with
    // a total of 5000 from the first and the name "Lobbo" remembered,
    // played until the stage is lost: the window on the result screen, or 0.
    Window loseSecondCupStage() {
        settings.level = LEVEL_WORLD_CUP;
        settings.totalScore = 5000;
        strcpy(settings.playerName, "Lobbo");
        if (!write(4, 1)) return 0;
        const Window w = play();
        return w && e2e::waitForLossServingWhenAsked(s, w, 90000) ? w : 0;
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
    // A pointer press ends the match at once; no toolbar button lies here.
    m.s.movePointer(w, 100, 420);
    m.s.button(1, true);
    m.s.button(1, false);
    // The keyboard takes typing once it shows its controls, left of its middle.
    constexpr e2e::Area IN_KEYBOARD = {203, 130, 5, 200};
    const auto keyboardShown = [&] { return e2e::shareOf(e2e::shoot(m.s, w, IN_KEYBOARD), e2e::Picture::BEACH) < 0.2; };
    ASSERT_TRUE(e2e::waitUntil(keyboardShown)) << "the keyboard opens";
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
