// The contest code and the publish dialog that shows it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/commands.h"
#include "interface/language.h"
#include "interface/publish.h"
#include "interface/top10.h"
#include "support/setup_dialogs.h"
#include "support/user_files.h"

namespace {

// Undoes the chain and the mixing: the plain block of a code.
void decode(const char* code, uint8_t b[8]) {
    // Reads the sixteen hex digits two at a time into eight bytes. strtoul with base 16 accepts
    // either case, and code must hold at least sixteen characters.
    for (int i = 0; i < 8; ++i) {
        char pair[3] = {code[2 * i], code[2 * i + 1], 0};
        b[i] = uint8_t(strtoul(pair, nullptr, 16));
    }
    // Runs from byte 7 downwards so that each byte is xored with its neighbour's still-chained
    // value. Bytes 0 to 2 stay out of the chain.
    for (int k = 7; k >= 3; --k) b[k] ^= b[k - 1];
    const uint8_t mix[4] = {0x5D, 0x1C, 0x6A, 0x2F};
    // Each byte is then xored with the four-byte mask, which repeats every four bytes.
    for (int i = 0; i < 8; ++i) b[i] ^= mix[i % 4];
}

TEST(ContestCode, Hex32IsEightLowercaseDigits) {
    const struct {
        uint32_t value;
        const char* text;
    } cases[] = {{0, "00000000"}, {0xABC, "00000abc"}, {0xFFFFFFFFu, "ffffffff"}, {0x12345678, "12345678"}};
    // Small values are zero-padded to eight digits, and the nine-byte buffer leaves room for the
    // terminator.
    for (const auto& c : cases) {
        char out[9];
        formatHex32(out, c.value);
        EXPECT_STREQ(out, c.text);
    }
}

TEST(ContestCode, ANoviceThousand) {
    char code[17];
    makeContestCode(code, 1000, LEVEL_NOVICE);
    EXPECT_STREQ(code, "5d1c33722f335a9d");
}

TEST(ContestCode, NoScoreGivesSixteenZeros) {
    // Zero and negative scores, down to INT32_MIN, all give the zero code. Filling the buffer with
    // 'x' first shows that all sixteen digits and the terminator are written.
    for (int32_t score : {0, -1, INT32_MIN}) {
        char code[17];
        memset(code, 'x', sizeof code);
        makeContestCode(code, score, LEVEL_EXPERT);
        EXPECT_STREQ(code, "0000000000000000") << score;
    }
}

TEST(ContestCode, CarriesTheLevelTheScoreAndACheckByte) {
    const struct {
        int32_t score;
        int level;
        // The expected check is the tag and score bytes summed as signed bytes, then C++'s
        // sign-keeping remainder by 251, then a cast to a byte. In the last case, (-40 + 1) % 251
        // = -39, which wraps to 0xD9.
        uint8_t check;
    } cases[] = {
        {1000, LEVEL_NOVICE, 0x59},
        // Bytes 7F 80 80 80 with the tag 0x4B sum to -182: the byte wraps.
        {0x7F808080, LEVEL_EASYRIDE, 0x4A},
        {1, LEVEL_WORLD_CUP, uint8_t((int8_t(0xD8) + 1) % 251)},
    };
    // Checks pairwise that the five level tags differ.
    uint8_t tags[5];
    for (int level = 0; level < 5; ++level) tags[level] = contestLevelTag(level);
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j) EXPECT_NE(tags[i], tags[j]) << "tags are distinct";
    for (const auto& c : cases) {
        char code[17];
        makeContestCode(code, c.score, c.level);
        EXPECT_EQ(std::string(code, 4), "5d1c") << "the constant's two low bytes lead every code";
        uint8_t b[8];
        // After decoding, bytes 0 and 1 are zero, byte 2 holds the check, byte 3 holds the level
        // tag, and bytes 4 to 7 hold the score, most significant byte first.
        decode(code, b);
        EXPECT_EQ(b[0], 0);
        EXPECT_EQ(b[1], 0);
        EXPECT_EQ(b[2], c.check);
        EXPECT_EQ(b[3], contestLevelTag(c.level));
        EXPECT_EQ(uint32_t(b[4]) << 24 | uint32_t(b[5]) << 16 | uint32_t(b[6]) << 8 | b[7], uint32_t(c.score));
    }
}

TEST(ContestCode, CrcAndLowerCopy) {
    const char check[] = "123456789";
    // The nine-digit string is the usual CRC check input. An empty input, even through a null
    // pointer, gives 0.
    EXPECT_EQ(crc32Msb(reinterpret_cast<const uint8_t*>(check), 9), 0xFC891918u);
    EXPECT_EQ(crc32Msb(nullptr, 0), 0u);
    char out[8];
    memset(out, 'X', sizeof out);
    // The 'X' fill shows that only the four lowered characters are written.
    toLowerCopy(out, "AbZ9");
    EXPECT_EQ(std::string(out, 8), "abz9XXXX") << "no terminator written";
}

TEST(PublishText, FillsTheFieldsInOrder) {
    char out[200];
    // %ld takes the number, the two %s take the texts in order, and %% prints one percent sign.
    formatPublishText(out, sizeof out, "%s: %ld (%s) 100%%", "Novice", 1000, "c0de");
    EXPECT_STREQ(out, "Novice: 1000 (c0de) 100%");
    // A size of 8 leaves room for seven characters and the terminator, so the text stops right
    // after the colon.
    formatPublishText(out, 8, "%s: %ld", "Novice", 1000, "");
    EXPECT_STREQ(out, "Novice:") << "cut to the buffer";
    // The number fills only %ld. With no %ld in the format, the first two %s take "a" and "b".
    formatPublishText(out, sizeof out, "%s %s %s", "a", 0, "b");
    EXPECT_STREQ(out, "a b ") << "a third text has nothing to fill it";
}

struct Publish : ::testing::Test, test::GameDialogs<test::TestWndManager> {
    test::UserFiles files;
};

TEST_F(Publish, ShowsTheBestScoreAndTheCodesLastTwelveDigits) {
    // The level and the saved table are set before create, so the dialog finds 1000 at novice
    // level when it opens.
    settings.level = LEVEL_NOVICE;
    ITop10Table t;
    t.reset(nullptr);
    t.score[0] = 1000;
    ASSERT_TRUE(t.save(105));
    IPublishWnd* d = open(IPublishWnd::create(&manager, CMD_NONE));
    const std::string text = d->text->content;
    EXPECT_NE(text.find("Novice:"), std::string::npos);
    EXPECT_NE(text.find("1000"), std::string::npos);
    // The novice code for 1000 is the one ANoviceThousand pins, and its last twelve digits end a
    // line of the text.
    EXPECT_NE(text.find("33722f335a9d\n"), std::string::npos);
    EXPECT_EQ(text.find("5d1c3372"), std::string::npos) << "only the last twelve digits";
    EXPECT_LE(test::widthOf(d->rect), 318 + 40);
    // The height must cover 13 rows for each line break in the text, plus 113.
    EXPECT_GE(d->rect.bottom - d->rect.top + 1, 13 * int(std::count(text.begin(), text.end(), '\n')) + 113);
    EXPECT_EQ(d->okButton->state, CONTROL_FOCUSED);
    tap(KEY_ESCAPE);
    closeOut();
    // Escape closes the dialog, which reports CMD_NONE, the command it was created with.
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE}) << "closed with its result";
}

TEST_F(Publish, AnEmptyTableShowsTwelveZeros) {
    IPublishWnd* d = open(IPublishWnd::create(&manager, CMD_NONE));
    const std::string text = d->text->content;
    // With no table saved, the zero code that NoScoreGivesSixteenZeros pins appears, cut to twelve
    // digits.
    EXPECT_NE(text.find("000000000000\n"), std::string::npos);
    tap(KEY_ENTER);
    closeOut();
}

}  // namespace
