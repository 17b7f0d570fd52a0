/*
 * Checks the engine's C-string helpers: finding and counting characters, bounded copy and append,
 * inserting and deleting in place, comparing, and converting between integers and text. The edge
 * cases include empty strings, limits of 0, positions at or past the end, and the int32 extremes.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/text.h"

TEST(Text, FindAndCount) {
    // A missing character gives the string's length, so "abc" gives 3. Searching for 0 finds the
    // terminator, also at 3.
    EXPECT_EQ(textFindChar("abc", 'x'), 3);
    EXPECT_EQ(textFindChar("abc", 'a'), 0);
    EXPECT_EQ(textFindChar("", 'a'), 0);
    EXPECT_EQ(textFindChar("abc", 0), 3);
    EXPECT_EQ(textCountChar("a b c", ' '), 2);
    EXPECT_EQ(textLength(""), 0);
}

TEST(Text, CopyAndAppendWithLimits) {
    char d[32];
    EXPECT_STREQ(textCopyN(d, "abcdef", 3), "abc");
    EXPECT_STREQ(textCopyN(d, "abcdef", 0), "");
    textCopy(d, "abc");
    // The limit bounds the whole result: "abc" takes two more characters to reach five. "abcdef",
    // already past five, gains nothing.
    EXPECT_STREQ(textAppendN(d, "defgh", 5), "abcde");
    textCopy(d, "abcdef");
    EXPECT_STREQ(textAppendN(d, "x", 5), "abcdef");
    textCopy(d, "ab");
    EXPECT_STREQ(textAppend(d, "cd"), "abcd");
}

TEST(Text, InsertAndDelete) {
    struct InsertCase {
        const char* text;
        char c;
        int position;
        const char* expected;
    } inserts[] = {{"ac", 'b', 1, "abc"}, {"ac", 'b', 2, "acb"}, {"", 'x', 0, "x"}};
    for (const InsertCase& c : inserts) {
        char d[16];
        textCopy(d, c.text);
        textInsertChar(d, c.c, c.position);
        EXPECT_STREQ(d, c.expected);
    }
    struct DeleteCase {
        const char* text;
        int position, n;
        const char* expected;
    } deletes[] = {{"abcdef", 2, 1, "abdef"}, {"abcdef", 4, 5, "abcd"}, {"abc", 3, 1, "abc"}};
    for (const DeleteCase& c : deletes) {
        char d[16];
        textCopy(d, c.text);
        textDeleteChars(d, c.position, c.n);
        EXPECT_STREQ(d, c.expected);
    }
}

TEST(Text, Comparisons) {
    EXPECT_EQ(textDiffers("ab", "ab"), 0);
    // Gives 1 for any difference and 0 for equal, not an ordering. textDiffersN compares only the
    // first n characters.
    EXPECT_EQ(textDiffers("ab", "abc"), 1);
    EXPECT_EQ(textDiffers("", ""), 0);
    EXPECT_EQ(textDiffersN("ab", "abc", 3), 0);
    EXPECT_EQ(textDiffersN("abd", "abc", 2), 0);
    EXPECT_EQ(textDiffersN("abd", "abc", 3), 1);
    const char* hay = "hello world";
    EXPECT_EQ(textFindText(hay, "world"), hay + 6);
    EXPECT_EQ(textFindText(hay, ""), hay);
    EXPECT_EQ(textFindText(hay, "worlds"), nullptr);
}

TEST(Text, Numbers) {
    struct Case {
        int32_t value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-15, "-15"}, {2147483647, "2147483647"}, {INT32_MIN, "-2147483648"}};
    for (const Case& c : cases) {
        char d[12];
        intToText(d, c.value);
        EXPECT_STREQ(d, c.text);
    }
    EXPECT_EQ(parseInt("-42x"), -42);
    EXPECT_EQ(parseInt("+7"), 7);
    EXPECT_EQ(parseInt("x1"), 0);
    EXPECT_EQ(parseInt("+-5"), 0);
    // 99999999999 modulo 2^32 is 1215752191, so the value wraps instead of overflowing.
    EXPECT_EQ(parseInt("99999999999"), int32_t(uint32_t(1215752191)));  // wraps, never traps
    EXPECT_EQ(parseHex("1aF"), 431);
    EXPECT_EQ(parseHex("g1"), 0);
    // A "0x" prefix is not accepted: parsing stops at the 'x' and gives 0.
    EXPECT_EQ(parseHex("0x1F"), 0);
}
