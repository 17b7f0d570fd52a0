/*
 * Checks the settings record: its fixed byte layout, reset, the top-ten file number per level,
 * saving and loading through the user settings file, fallback to defaults for out-of-range bytes,
 * and the per-level statistics arithmetic. bytesOf serializes a record into a zeroed array, so
 * whole records are compared byte for byte, and sample gives a record differing from the defaults
 * in every field. SettingsFileTest points userDirectory at a temporary directory before each file
 * test and puts the old value back after it.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "engine/platform.h"
#include "engine/text.h"
#include "match/settings.h"
#include "support/fixtures.h"

namespace {

using Bytes = std::array<uint8_t, GSettings::RECORD_SIZE>;

// The array starts zeroed, so any byte that write leaves alone compares as zero on both sides.
Bytes bytesOf(const GSettings& s) {
    Bytes b{};
    s.write(b.data());
    return b;
}

// Least significant byte first: 0x00012345 becomes 45 23 01 00, the order LittleEndianLayout
// expects from write.
void put32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = uint8_t(v >> (8 * i));
}

// A record unlike the defaults in every field.
GSettings sample() {
    GSettings s;
    s.level = LEVEL_MASTER;
    s.pointsToWin = 15;
    s.sound = 0;
    s.music = 0;
    s.volume = VOLUME_HIGH;
    s.autosave = 1;
    s.inputMethod = INPUT_KEYS;
    s.totalScore = 123456;
    // The byte above 127 lets the file round trip check that the name comes back unchanged.
    textCopy(s.playerName, "Zo\x82");  // a French letter, code page 850
    s.matchStarted = 1;
    s.language = 1;
    s.effects = 0;
    s.humanSide = HUMAN_TWO_PLAYER;
    s.quickSound = 1;
    // The + i makes each level's block different, so a block read at the wrong offset fails the
    // comparison.
    for (int i = 0; i < 5; ++i) {
        GLevelStats& l = s.levelStats[i];
        l.maxScoreTime = 9000 + i;
        l.minScoreTime = 700 + i;
        l.widestOpponent = 3;
        l.widestPlayer = 15;
        l.quickestWin = 240000 + i;
        l.gamesPlayed = 20 + i;
        l.gamesWon = 10 + i;
    }
    return s;
}

// saved is copied at construction, before SetUp overwrites userDirectory, so TearDown can restore
// it for later tests.
class SettingsFileTest : public ::testing::Test {
protected:
    std::string saved = userDirectory;
    std::string dir = test::temporaryDirectory();
    void SetUp() override { textCopy(userDirectory, dir.c_str()); }
    void TearDown() override { textCopy(userDirectory, saved.c_str()); }
};

}  // namespace

// A fresh record writes 1 at offsets 1, 3, 4, 5, 7, 102, 106, 107 and 108, 5 at offset 2
// (pointsToWin) and zero everywhere else.
TEST(Settings, FreshRecordBytesAtTheirOffsets) {
    const Bytes b = bytesOf(GSettings());
    for (int i = 0; i < GSettings::RECORD_SIZE; ++i) {
        int expected = 0;
        for (int one : {1, 3, 4, 5, 7, 102, 106, 107, 108})
            if (i == one) expected = 1;
        if (i == 2) expected = 5;
        EXPECT_EQ(b[i], expected) << "offset " << i;
    }
}

// Only levelStats should survive reset: copying them into a fresh record must give identical
// bytes, so any other field left over shows up.
TEST(Settings, ResetKeepsTheStatistics) {
    GSettings s = sample();
    s.reset();
    GSettings fresh;
    for (int i = 0; i < 5; ++i) fresh.levelStats[i] = s.levelStats[i];
    EXPECT_EQ(bytesOf(s), bytesOf(fresh));
    EXPECT_EQ(s.levelStats[4].gamesPlayed, 24);
}

// The number rises by 5 per level from 100: level 3 gives 115.
TEST(Settings, TopTenFileNumberByLevel) {
    const int expected[] = {100, 105, 110, 115, 120};
    GSettings s;
    for (int level = 0; level < 5; ++level) {
        s.level = uint8_t(level);
        EXPECT_EQ(s.top10FileNumber(), expected[level]);
    }
}

// Bytes placed by hand at their offsets read back as the fields, and are
// written back the same.
TEST(Settings, FieldsLieAtTheirOffsets) {
    // Offsets 102 and 106 are written as 1 whatever was read, so they are set here for the final
    // comparison to hold.
    Bytes b{};
    b[102] = b[106] = 1;
    b[1] = 3;
    b[2] = 10;
    b[3] = 0;
    b[4] = 1;
    b[5] = 2;
    b[6] = 1;
    b[7] = 0;
    put32(&b[8], 0x00012345);
    memcpy(&b[12], "Zoe", 3);
    b[103] = 1;
    b[105] = 1;
    b[107] = 0;
    b[108] = 0;
    b[109] = 1;
    // Level i's 28-byte block starts at 112 + 28 * i (level 2 at 168, level 4 at 224); five blocks
    // end at 252.
    put32(&b[112 + 2 * 28 + 0], 0x01020304);   // level 2, maxScoreTime
    put32(&b[112 + 2 * 28 + 16], 250000);      // quickestWin
    put32(&b[112 + 4 * 28 + 20], 7);           // level 4, gamesPlayed
    put32(&b[112 + 4 * 28 + 24], 3);           // gamesWon
    GSettings s;
    s.read(b.data());
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.pointsToWin, 10);
    EXPECT_EQ(s.sound, 0);
    EXPECT_EQ(s.music, 1);
    EXPECT_EQ(s.volume, VOLUME_HIGH);
    EXPECT_EQ(s.autosave, 1);
    EXPECT_EQ(s.inputMethod, INPUT_KEYS);
    EXPECT_EQ(s.totalScore, 0x12345);
    EXPECT_STREQ(s.playerName, "Zoe");
    EXPECT_EQ(s.matchStarted, 1);
    EXPECT_EQ(s.language, 1);
    EXPECT_EQ(s.effects, 0);
    EXPECT_EQ(s.humanSide, HUMAN_LEFT);
    EXPECT_EQ(s.quickSound, 1);
    EXPECT_EQ(s.levelStats[2].maxScoreTime, 0x01020304);
    EXPECT_EQ(s.levelStats[2].quickestWin, 250000);
    EXPECT_EQ(s.levelStats[4].gamesPlayed, 7);
    EXPECT_EQ(s.levelStats[4].gamesWon, 3);
    // Equal bytes prove that write puts each field back where read found it.
    EXPECT_EQ(bytesOf(s), b);
}

// The record is saved as 000050.bin in the user directory, exactly RECORD_SIZE bytes long, and
// loads back identical.
TEST_F(SettingsFileTest, RoundTripThroughFile50) {
    const GSettings out = sample();
    ASSERT_TRUE(out.save());
    char path[1100];
    userFilePath(USER_FILE_SETTINGS, path, sizeof path);
    EXPECT_EQ(std::string(path), dir + "000050.bin");
    FILE* f = fopen(path, "rb");
    ASSERT_NE(f, nullptr);
    fseek(f, 0, SEEK_END);
    EXPECT_EQ(ftell(f), GSettings::RECORD_SIZE);
    fclose(f);

    GSettings in;
    ASSERT_TRUE(in.load());
    EXPECT_EQ(bytesOf(in), bytesOf(out));
    EXPECT_STREQ(in.playerName, "Zo\x82");
}

// other holds default values, so a partial read of the short file would change s and show up here.
TEST_F(SettingsFileTest, MissingOrShortFileLeavesTheRecord) {
    GSettings s = sample();
    const Bytes before = bytesOf(s);
    EXPECT_FALSE(s.load());  // no file yet
    EXPECT_EQ(bytesOf(s), before);

    GSettings other;
    const Bytes written = bytesOf(other);
    // One byte short of a full record: load must refuse it rather than read a partial record.
    ASSERT_TRUE(saveUserFile(USER_FILE_SETTINGS, written.data(), GSettings::RECORD_SIZE - 1));
    EXPECT_FALSE(s.load());
    EXPECT_EQ(bytesOf(s), before);
}

// Only the first RECORD_SIZE bytes count; the trailing zeros of the 300-byte file are ignored and
// load still succeeds.
TEST_F(SettingsFileTest, LongerFileReadsItsFirst252Bytes) {
    uint8_t bytes[300] = {};
    sample().write(bytes);
    ASSERT_TRUE(saveUserFile(USER_FILE_SETTINGS, bytes, sizeof bytes));
    GSettings s;
    ASSERT_TRUE(s.load());
    EXPECT_EQ(bytesOf(s), bytesOf(sample()));
}

// Each damaged byte reads back as its default; every other field as written.
TEST_F(SettingsFileTest, DamagedValuesFallBackToTheirDefaults) {
    // damage corrupts one field of a saved sample; expect applies the matching fallback to a fresh
    // sample, and the whole-record comparison proves that nothing else changed.
    struct Case {
        const char* what;
        std::function<void(uint8_t*)> damage;
        std::function<void(GSettings&)> expect;
    };
    // Offset of level 2's statistics block: 112 + 2 * 28 = 168.
    const int stats2 = 112 + 2 * 28;
    const Case cases[] = {
        {"level 200", [](uint8_t* b) { b[1] = 200; }, [](GSettings& s) { s.level = LEVEL_NOVICE; }},
        {"level 5", [](uint8_t* b) { b[1] = 5; }, [](GSettings& s) { s.level = LEVEL_NOVICE; }},
        {"pointsToWin 6", [](uint8_t* b) { b[2] = 6; }, [](GSettings& s) { s.pointsToWin = 5; }},
        {"pointsToWin 0", [](uint8_t* b) { b[2] = 0; }, [](GSettings& s) { s.pointsToWin = 5; }},
        {"sound 2", [](uint8_t* b) { b[3] = 2; }, [](GSettings& s) { s.sound = 1; }},
        {"music 255", [](uint8_t* b) { b[4] = 255; }, [](GSettings& s) { s.music = 1; }},
        {"volume 3", [](uint8_t* b) { b[5] = 3; }, [](GSettings& s) { s.volume = VOLUME_MEDIUM; }},
        {"autosave 9", [](uint8_t* b) { b[6] = 9; }, [](GSettings& s) { s.autosave = 0; }},
        {"inputMethod 4", [](uint8_t* b) { b[7] = 4; }, [](GSettings& s) { s.inputMethod = INPUT_STYLUS; }},
        {"negative total", [](uint8_t* b) { put32(b + 8, uint32_t(-5)); }, [](GSettings& s) { s.totalScore = 0; }},
        {"huge total", [](uint8_t* b) { put32(b + 8, INT32_MAX); }, [](GSettings& s) { s.totalScore = 0; }},
        {"unterminated name", [](uint8_t* b) { memset(b + 12, 'A', 30); },
         [](GSettings& s) { memset(s.playerName, 'A', 29), s.playerName[29] = 0; }},
        {"matchStarted 2", [](uint8_t* b) { b[103] = 2; }, [](GSettings& s) { s.matchStarted = 0; }},
        {"language 7", [](uint8_t* b) { b[105] = 7; }, [](GSettings& s) { s.language = 0; }},
        {"effects 3", [](uint8_t* b) { b[107] = 3; }, [](GSettings& s) { s.effects = 1; }},
        {"humanSide 3", [](uint8_t* b) { b[108] = 3; }, [](GSettings& s) { s.humanSide = HUMAN_RIGHT; }},
        {"quickSound 2", [](uint8_t* b) { b[109] = 2; }, [](GSettings& s) { s.quickSound = 0; }},
        {"negative time", [=](uint8_t* b) { put32(b + stats2, uint32_t(INT32_MIN)); },
         [](GSettings& s) { s.levelStats[2].maxScoreTime = 0; }},
        {"negative games played", [=](uint8_t* b) { put32(b + stats2 + 20, uint32_t(-1)); },
         [](GSettings& s) { s.levelStats[2].gamesPlayed = 0, s.levelStats[2].gamesWon = 0; }},
        {"more won than played", [=](uint8_t* b) { put32(b + stats2 + 24, 1000); },
         [](GSettings& s) { s.levelStats[2].gamesWon = 0; }},
        {"score beyond any match", [=](uint8_t* b) { put32(b + stats2 + 12, 0x7FFFFFF0); },
         [](GSettings& s) { s.levelStats[2].widestPlayer = 0; }},
    };
    // Each case starts again from the undamaged sample bytes and overwrites the file, so damage
    // never accumulates between cases.
    for (const Case& c : cases) {
        Bytes b = bytesOf(sample());
        c.damage(b.data());
        ASSERT_TRUE(saveUserFile(USER_FILE_SETTINGS, b.data(), GSettings::RECORD_SIZE));
        GSettings loaded;
        ASSERT_TRUE(loaded.load()) << c.what;
        GSettings expected = sample();
        c.expect(expected);
        EXPECT_EQ(bytesOf(loaded), bytesOf(expected)) << c.what;
        // Even the 30-byte unterminated name loads with its last byte zeroed, keeping 29 letters.
        EXPECT_EQ(loaded.playerName[GSettings::NAME_SIZE - 1], 0) << c.what;
    }
}

// A minimum of 0 counts as no minimum yet: 700 replaces it, and later 300 is the smallest while
// 2500 is the largest.
TEST(LevelStats, TimeToScore) {
    GLevelStats s;
    s.addTimeToScore(0);
    EXPECT_EQ(s.maxScoreTime, 0);
    EXPECT_EQ(s.minScoreTime, 0);
    s.addTimeToScore(700);
    EXPECT_EQ(s.maxScoreTime, 700);
    EXPECT_EQ(s.minScoreTime, 700);
    s.addTimeToScore(300);
    s.addTimeToScore(2500);
    s.addTimeToScore(1000);
    EXPECT_EQ(s.maxScoreTime, 2500);
    EXPECT_EQ(s.minScoreTime, 300);
}

// Only a won 15-point match competes for quickestWin: of 300000, 250000 and 400000, 250000 is
// kept, and the quicker lost match is ignored. Every call still counts as a game, and the 10-point
// win counts as won, giving 5 played and 4 won.
TEST(LevelStats, GamesAndQuickestWin) {
    GLevelStats s;
    s.addGame(90000, 1, 10);  // won, but not a 15-point match
    EXPECT_EQ(s.quickestWin, 0);
    s.addGame(300000, 1, 15);
    s.addGame(200000, 0, 15);  // lost: not a victory however quick
    s.addGame(250000, 1, 15);
    s.addGame(400000, 1, 15);
    EXPECT_EQ(s.quickestWin, 250000);
    EXPECT_EQ(s.gamesPlayed, 5);
    EXPECT_EQ(s.gamesWon, 4);

    // Both counters saturate at INT32_MAX instead of wrapping.
    s.gamesPlayed = INT32_MAX;
    s.gamesWon = INT32_MAX;
    s.addGame(1, 1, 5);  // the counters stop instead of wrapping
    EXPECT_EQ(s.gamesPlayed, INT32_MAX);
    EXPECT_EQ(s.gamesWon, INT32_MAX);
}

// A scoreline replaces the stored one only when its gap is larger: 13–15 and 15–13 tie, so the
// first stays, and 5–15 replaces it. The INT32_MIN/INT32_MAX case needs the difference computed
// without 32-bit overflow.
TEST(LevelStats, WidestScoreline) {
    GLevelStats s;
    s.addScoreline(13, 15);
    EXPECT_EQ(s.widestOpponent, 13);
    EXPECT_EQ(s.widestPlayer, 15);
    s.addScoreline(15, 13);  // the same difference: the earlier stays
    EXPECT_EQ(s.widestOpponent, 13);
    EXPECT_EQ(s.widestPlayer, 15);
    s.addScoreline(5, 15);
    EXPECT_EQ(s.widestOpponent, 5);
    EXPECT_EQ(s.widestPlayer, 15);
    s.addScoreline(INT32_MIN, INT32_MAX);  // no overflow in the difference
    EXPECT_EQ(s.widestOpponent, INT32_MIN);
    EXPECT_EQ(s.widestPlayer, INT32_MAX);
}

// Seven 4-byte little-endian fields in declaration order make up the 28 bytes; gamesPlayed 0x100
// appears as 0 1 0 0 at offset 20.
TEST(LevelStats, LittleEndianLayout) {
    GLevelStats s;
    s.maxScoreTime = 0x01020304;
    s.minScoreTime = 5;
    s.widestOpponent = 6;
    s.widestPlayer = 7;
    s.quickestWin = 8;
    s.gamesPlayed = 0x100;
    s.gamesWon = 9;
    uint8_t b[GLevelStats::RECORD_SIZE];
    s.write(b);
    const uint8_t expected[GLevelStats::RECORD_SIZE] = {4, 3, 2, 1, 5, 0, 0, 0, 6, 0, 0, 0, 7, 0,
                                                        0, 0, 8, 0, 0, 0, 0, 1, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(memcmp(b, expected, sizeof b), 0);
    GLevelStats back;
    back.read(b);
    EXPECT_EQ(back.maxScoreTime, 0x01020304);
    EXPECT_EQ(back.gamesPlayed, 0x100);
    EXPECT_EQ(back.gamesWon, 9);
}
