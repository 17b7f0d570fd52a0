// The best results as a player meets them: a finished match whose total
// enters the level's table asks for a name on the on-screen keyboard, and
// the name and the total reach the level's file.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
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

}  // namespace

// A World Cup lost in its second stage keeps the total of the first: the
// computer takes the last point while the human stands still, a key ends
// the match, the keyboard asks for a name, and its Ok writes the table.
TEST(BestResults, AQualifyingTotalAsksForANameAndWritesTheTable) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkFromBuild("640x480");
    data.linkFromBuild("wav");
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
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::lossShown(s, w); }, 90000)) << "the stage is lost";
    // A key ends the finished match once its over-delay has run out; after
    // each tap wait long enough for the keyboard to open, so that no later
    // Return reaches the keyboard and confirms the remembered name.
    ASSERT_TRUE(e2e::waitUntil(
        [&] {
            s.tap(XK_Return);
            return e2e::waitUntil([&] { return !e2e::lossShown(s, w); }, 2500);
        },
        20000));
    EXPECT_FALSE(tableFileExists(s)) << "nothing is written before the name is given";

    // The keyboard has opened; the first letter replaces the remembered name.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    for (KeySym key : {XK_a, XK_c, XK_e}) s.tap(key);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return tableFileExists(s); })) << "Ok writes the table";
    const auto table = e2e::readUserFile(s, WORLD_CUP_FILE, 340);
    ASSERT_TRUE(table);
    EXPECT_STREQ(reinterpret_cast<const char*>(table->data()), "ace");
    const uint8_t* score = table->data() + 300;
    EXPECT_EQ(uint32_t(score[0]) | uint32_t(score[1]) << 8 | uint32_t(score[2]) << 16 | uint32_t(score[3]) << 24,
              5000u);

    // Closing the table starts the next match; the name is remembered.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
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
