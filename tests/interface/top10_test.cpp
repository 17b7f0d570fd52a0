// The best-results table: which results enter and where, its 340-byte
// record and file, and records that cannot be trusted.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "interface/language.h"
#include "interface/top10.h"
#include "match/resources.h"
#include "support/user_files.h"

namespace {

using Scores = std::vector<int32_t>;

// A table whose rows hold the scores (missing rows empty) and names "r1".."r10".
ITop10Table tableOf(const Scores& scores) {
    ITop10Table t;
    t.reset(nullptr);
    for (int i = 0; i < ITop10Table::ROWS; ++i) {
        t.score[i] = i < int(scores.size()) ? scores[size_t(i)] : 0;
        snprintf(t.name[i], sizeof t.name[i], "r%d", i + 1);
    }
    return t;
}

// Copies all ROWS scores, with empty rows as 0.
Scores scoresOf(const ITop10Table& t) { return Scores(t.score, t.score + ITop10Table::ROWS); }

std::vector<std::string> namesOf(const ITop10Table& t) {
    std::vector<std::string> names;
    for (const auto& n : t.name) names.emplace_back(n);
    return names;
}

// FULL runs down from 900 for the higher-is-better cases; ASCENDING runs up to 1000 for the
// lower-is-better cases.
const Scores FULL = {900, 800, 700, 600, 500, 400, 300, 200, 150, 100};
const Scores ASCENDING = {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000};

// With the flag 1, a higher score is better. A new score goes below any equal score already there,
// the rows below shift down, and the tenth row drops out. A score equal to or below the tenth, or
// a zero, leaves the table unchanged.
TEST(Top10Table, HigherIsBetterInsertion) {
    struct Case {
        const char* what;
        Scores before;
        int32_t score;
        Scores after;
        int row;  // where "new" stands; -1: not entered
    } cases[] = {
        {"below an equal score", {900, 500, 300}, 500, {900, 500, 500, 300, 0, 0, 0, 0, 0, 0}, 2},
        {"into an empty table", {}, 15, {15, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"a new best", FULL, 1000, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 150}, 0},
        {"higher than the tenth", FULL, 120, {900, 800, 700, 600, 500, 400, 300, 200, 150, 120}, 9},
        {"equal to the tenth", FULL, 100, FULL, -1},
        {"lower than the tenth", FULL, 99, FULL, -1},
        {"zero", {900}, 0, {900, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},
        {"zero into an empty table", {}, 0, Scores(10, 0), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ITop10Table t = tableOf(c.before);
        const ITop10Table old = t;
        EXPECT_EQ(t.qualifies(c.score, 1), c.score != 0 && c.score >= old.score[9] ? 1 : 0);
        t.insert("new", c.score, 1, nullptr);
        EXPECT_EQ(scoresOf(t), c.after);
        // The expected names are the old ones with "new" put in at its row and the last one
        // dropped, so each name must move with its score.
        std::vector<std::string> names = namesOf(old);
        if (c.row >= 0) {
            names.insert(names.begin() + c.row, "new");
            names.pop_back();
        }
        EXPECT_EQ(namesOf(t), names) << "the rows below moved down with their names";
    }
}

// With the flag 0, a lower score is better. A new score goes before the first larger one, or into
// the first empty row. 20,000,000 is not entered, and 1000, equal to ASCENDING's tenth row, stays
// out.
TEST(Top10Table, LowerIsBetterInsertion) {
    struct Case {
        Scores before;
        int32_t score;
        Scores after;
    } cases[] = {
        {{100, 300}, 200, {100, 200, 300, 0, 0, 0, 0, 0, 0, 0}},
        {{100, 300}, 400, {100, 300, 400, 0, 0, 0, 0, 0, 0, 0}},
        // Above 10,000,000 empty rows are skipped: nothing below it to go before.
        {{100, 300}, 20000000, {100, 300, 0, 0, 0, 0, 0, 0, 0, 0}},
        {ASCENDING, 50, {50, 100, 200, 300, 400, 500, 600, 700, 800, 900}},
        {ASCENDING, 1000, ASCENDING},
    };
    for (const Case& c : cases) {
        ITop10Table t = tableOf(c.before);
        t.insert("new", c.score, 0, nullptr);
        EXPECT_EQ(scoresOf(t), c.after) << c.score;
    }
    EXPECT_EQ(tableOf(ASCENDING).qualifies(1000, 0), 1);
    EXPECT_EQ(tableOf(ASCENDING).qualifies(1001, 0), 0);
    EXPECT_EQ(tableOf({5}).qualifies(99999, -1), 1) << "an empty tenth row";
}

TEST(Top10Table, NamesOfNewEntries) {
    // French is selected, so a resource set carrying it supplies "Anonyme". Without resources, an
    // empty or null name becomes "Anonymous".
    GLanguage french;
    french.init();
    french.select(LANGUAGE_FRENCH);
    IResources res;
    res.language = &french;
    struct Case {
        const char* name;
        const IResources* res;
        const char* stored;
    } cases[] = {
        {"Lobbo", nullptr, "Lobbo"},
        {"", nullptr, "Anonymous"},
        {nullptr, nullptr, "Anonymous"},
        {"", &res, "Anonyme"},
        {"abcdefghijklmnopqrstuvwxyz0123456789", nullptr, "abcdefghijklmnopqrstuvwxyz012"},
        {"abcdefghijklmnopqrstuvwxy", nullptr, "abcdefghijklmnopqrstuvwxy"},
    };
    // Names are cut to 29 bytes, as the 36-byte name shows, while the 25-byte name is kept whole.
    for (const Case& c : cases) {
        ITop10Table t = tableOf({});
        t.insert(c.name, 42, 1, c.res);
        EXPECT_STREQ(t.name[0], c.stored);
    }
}

TEST(Top10Table, ResetNamesEveryRowEmpty) {
    GLanguage language;
    // The language is initialised but not switched, and reset with it names every row "Empty" with
    // score 0. Reset without resources leaves the names empty.
    language.init();
    IResources res;
    res.language = &language;
    ITop10Table t = tableOf(FULL);
    t.reset(&res);
    for (int i = 0; i < 10; ++i) {
        EXPECT_STREQ(t.name[i], "Empty");
        EXPECT_EQ(t.score[i], 0);
    }
    t.reset(nullptr);
    EXPECT_STREQ(t.name[3], "");
}

// A record is ten 30-byte names from byte 0, then ten four-byte little-endian scores from byte
// 300: 340 bytes in all. Each name is written up to its terminator with zeros after it, so "ab" is
// followed by 28 zero bytes and the "junk" is not written. The second score, 0x01020304, lands as
// 04 at byte 304 and 01 at byte 307.
TEST(Top10Table, RecordLayout) {
    ITop10Table t = tableOf({900, 0x01020304, -0});
    uint8_t bytes[ITop10Table::RECORD_SIZE];
    memset(bytes, 0xEE, sizeof bytes);
    // Whatever lay after a terminator is not written.
    memcpy(t.name[0], "ab\0junk", 7);
    t.write(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), std::string("ab\0", 3));
    for (int j = 2; j < 30; ++j) EXPECT_EQ(bytes[j], 0) << j;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 30)), "r2");
    EXPECT_EQ(bytes[300], 900 & 0xFF);
    EXPECT_EQ(bytes[301], 900 >> 8);
    EXPECT_EQ(bytes[304], 0x04);
    EXPECT_EQ(bytes[307], 0x01);
    ITop10Table back;
    // Reading the bytes back gives the same scores, and the names up to their terminators.
    back.read(bytes);
    EXPECT_EQ(scoresOf(back), scoresOf(t));
    EXPECT_STREQ(back.name[0], "ab");
    EXPECT_STREQ(back.name[9], "r10");
}

struct Top10File : ::testing::Test {
    test::UserFiles files;
};

TEST_F(Top10File, RoundTripThroughTheLevelsFile) {
    ITop10Table t = tableOf(FULL);
    // save and load take the level number, here 105, to find the file.
    ASSERT_TRUE(t.save(105));
    const std::vector<uint8_t> raw = test::UserFiles::readRaw(105);
    // The file is exactly the 340-byte record, and its first byte is 'r' XORed with 105.
    ASSERT_EQ(raw.size(), 340u);
    EXPECT_EQ(raw[0], uint8_t('r' ^ 105)) << "scrambled like every per-user file";
    ITop10Table back;
    ASSERT_TRUE(back.load(105));
    EXPECT_EQ(scoresOf(back), FULL);
    EXPECT_EQ(namesOf(back), namesOf(t));
    EXPECT_FALSE(back.load(110)) << "another level's file is missing";
}

TEST_F(Top10File, AShortFileLeavesTheTableAsItWas) {
    ITop10Table t = tableOf(FULL);
    ASSERT_TRUE(t.save(100));
    std::vector<uint8_t> raw = test::UserFiles::readRaw(100);
    // Dropping the last byte leaves 339 bytes. load must then fail and leave the other table's
    // scores as they were.
    raw.pop_back();
    test::UserFiles::writeRaw(100, raw);
    ITop10Table other = tableOf({7});
    EXPECT_FALSE(other.load(100));
    EXPECT_EQ(scoresOf(other), scoresOf(tableOf({7}))) << "never half-read values";
}

TEST_F(Top10File, DamagedRecordsAreReadChecked) {
    // The record is built by hand, written with UserFiles::write, and read back through load.
    std::vector<uint8_t> record(340, 0);
    // Row 1: 30 bytes without terminator; row 2: control bytes among letters.
    for (int j = 0; j < 30; ++j) record[size_t(j)] = uint8_t('a' + j % 26);
    const char row2[] = "A\x01" "b\n\x7f" "c\x82";
    memcpy(&record[30], row2, sizeof row2 - 1);
    const int32_t scores[] = {-5, 100000000, 100000001, INT32_MIN, 42};
    for (int i = 0; i < 5; ++i)
        for (int b = 0; b < 4; ++b) record[size_t(300 + 4 * i + b)] = uint8_t(uint32_t(scores[i]) >> (8 * b));
    ASSERT_TRUE(test::UserFiles::write(115, record));
    ITop10Table t;
    // The unterminated 30-byte name keeps 29 bytes. The bytes 0x01, new line and 0x7F are dropped,
    // while 0x82 stays. Scores outside 0 to 100,000,000 read as 0: -5, 100,000,001 and INT32_MIN
    // do, while 100,000,000 and 42 are kept.
    ASSERT_TRUE(t.load(115));
    EXPECT_STREQ(t.name[0], "abcdefghijklmnopqrstuvwxyzabc") << "cut to 29 with its terminator";
    EXPECT_STREQ(t.name[1], "Abc\x82") << "only what the font draws";
    EXPECT_EQ(scoresOf(t), (Scores{0, 100000000, 0, 0, 42, 0, 0, 0, 0, 0}));
}

// cleanName drops tab, escape and 0x7F, keeps blanks and byte 0x8C, and cuts at the limit. The
// limit counts kept bytes, so with a limit of 2 the two dropped control bytes still leave "ab".
TEST(Top10Name, CleanKeepsDrawableBytesUpToTheLimit) {
    struct Case {
        const char* in;
        int limit;
        const char* out;
    } cases[] = {
        {"Lobbo", 25, "Lobbo"},
        {"Lo bbo", 25, "Lo bbo"},
        {"\tLo\x1b" "bbo\x7f", 25, "Lobbo"},
        {"Ma\x8C" "tre", 25, "Ma\x8C" "tre"},
        {"abcdefghijklmnopqrstuvwxyz0123", 25, "abcdefghijklmnopqrstuvwxy"},
        {"\x01\x02" "abc", 2, "ab"},
    };
    for (const Case& c : cases) {
        char buffer[64];
        textCopy(buffer, c.in);
        ITop10Table::cleanName(buffer, c.limit);
        EXPECT_STREQ(buffer, c.out) << c.in;
    }
}

}  // namespace
