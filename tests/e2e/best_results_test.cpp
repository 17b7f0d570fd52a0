// The best results as a player meets them: a finished match whose total
// enters the level's table asks for a name on the on-screen keyboard, and
// the name and the total reach the level's file.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"

namespace {

// The World Cup's file: level 4 x 5 + 100.
constexpr int WORLD_CUP_FILE = 120;

bool tableFileExists(const e2e::Session& s) {
    return std::filesystem::exists(s.home() + ".SandyLobbo-1.6/000120.bin");
}

// A dialog draws its controls only at the end of its opening, the frame in
// which it starts to take input; before that it shows the beach with a
// zoom outline. A strip along the left edge inside the name's keyboard
// (x 200-440), and one inside the table (x 195-445) but left of the
// keyboard, tell when each has opened.
constexpr e2e::Area IN_KEYBOARD = {203, 130, 5, 200};
constexpr e2e::Area TABLE_ONLY = {196, 130, 4, 200};

bool dialogShownIn(e2e::Session& s, Window w, const e2e::Area& strip) {
    return e2e::shareOf(e2e::shoot(s, w, strip), e2e::Picture::BEACH) < 0.2;
}

}  // namespace

// A World Cup lost in its second stage keeps the total of the first: the
// computer takes the last point while the human stands still, a click ends
// the match, the keyboard asks for a name, and its Ok writes the table.
TEST(BestResults, AQualifyingTotalAsksForANameAndWritesTheTable) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok()) GTEST_SKIP() << "needs Xvfb and the build's archive";

    GSettings settings;
    settings.autosave = 1;
    settings.level = LEVEL_WORLD_CUP;
    settings.totalScore = 5000;
    strcpy(settings.playerName, "Lobbo");
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes));
    GMatchRecord record;
    record.leftScore = 4;  // the computer plays on the left
    record.stage = 1;
    record.elapsedMillis = 60000;
    std::vector<uint8_t> saved(GMatchRecord::RECORD_SIZE);
    record.write(saved.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_AUTOSAVE, saved));

    ASSERT_TRUE(s.start(data.program)) << s.errors();
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(s, w, 90000)) << "the stage is lost";
    // A pointer press ends a finished match at once (a key only once the
    // result has stood for 60 frames); its release falls in the keyboard's
    // opening, which ignores it. No toolbar button lies there.
    s.movePointer(w, 100, 420);
    s.button(1, true);
    s.button(1, false);
    ASSERT_TRUE(e2e::waitUntil([&] { return dialogShownIn(s, w, IN_KEYBOARD); })) << "the keyboard opens";
    EXPECT_FALSE(tableFileExists(s)) << "nothing is written before the name is given";

    // The first letter replaces the remembered name.
    for (KeySym key : {XK_a, XK_c, XK_e, XK_Return}) s.tap(key);
    ASSERT_TRUE(e2e::waitUntil([&] { return tableFileExists(s); })) << "Ok writes the table";
    const auto table = e2e::readUserFile(s, WORLD_CUP_FILE, 340);
    ASSERT_TRUE(table);
    EXPECT_STREQ(reinterpret_cast<const char*>(table->data()), "ace");
    const uint8_t* score = table->data() + 300;
    EXPECT_EQ(uint32_t(score[0]) | uint32_t(score[1]) << 8 | uint32_t(score[2]) << 16 | uint32_t(score[3]) << 24,
              5000u);

    // Closing the table starts the next match; the name is remembered. The
    // table opens after the keyboard has closed.
    ASSERT_TRUE(e2e::waitUntil([&] { return dialogShownIn(s, w, TABLE_ONLY); })) << "the table shows";
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::leftScoreShows(s, w, 0) && e2e::rightScoreShows(s, w, 0); }));
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
    const auto kept = e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(kept);
    GSettings read;
    read.read(kept->data());
    EXPECT_STREQ(read.playerName, "ace");
    EXPECT_EQ(read.totalScore, 0);
}
