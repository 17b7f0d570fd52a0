/*
 * Checks how GString lays out one sprite per character from a GFont: the character-to-glyph table,
 * positions and widths, alignment and hit boxes, capacity limits, fixed width, justified and
 * vertical text, missing images, the show and hide states with random delays, attaching to a clip
 * list, moving and disabling. The fixture fills a bank with two 1×1 images followed by 47 glyph
 * images, so glyph i is image FIRST + i. text is a ten-glyph string that starts out shown.
 * Coordinates are in 1/256 pixel, which the helpers convert to and from whole pixels.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/bank.h"
#include "engine/screen.h"
#include "match/random.h"
#include "match/sprite_text.h"
#include "support/fixtures.h"

namespace {

// A synthetic font from image 2: glyph i is 4 + i % 3 pixels wide and 11
// high, except the W cell (glyph 22), 9 wide, and the zero (glyph 26),
// whose 12 pixels make the line height.
const int FIRST = 2;

// Glyph 7 (H) is 5 wide and glyph 8 is 6; the W cell's 9 sets the fixed-width advance and the
// width of a vertical column.
int glyphWidth(int i) { return i == GLYPH_INDEX_W ? 9 : 4 + i % 3; }

class SpriteTextTest : public ::testing::Test {
protected:
    OResourceBank bank;
    GFont font;
    std::unique_ptr<GString> text{GString::create(0, 10)};

    void SetUp() override {
        // Two filler images take indices 0 and 1 so glyph images begin at FIRST.
        bank.addImage(test::makeImage(IMAGE_OPAQUE, 1, 1));
        bank.addImage(test::makeImage(IMAGE_OPAQUE, 1, 1));
        for (int i = 0; i < 47; ++i)
            bank.addImage(test::makeImage(IMAGE_MASKED, glyphWidth(i), i == GLYPH_INDEX_ZERO ? 12 : 11));
        font.firstFrame = FIRST;
        font.bank = &bank;
        text->setState(GLYPH_SHOWN);
    }
    void placeAt(int px, int py) { text->moveTo(px * 256, py * 256); }
    int glyphX(int i) const { return text->glyph(i)->x >> 8; }
    int glyphY(int i) const { return text->glyph(i)->y >> 8; }
    // Gives the glyph index relative to the font's first frame, the same numbering glyphIndex
    // returns.
    int glyphImage(int i) const { return text->glyph(i)->image() - FIRST; }
};

}  // namespace

// In mode 0, letters fold case into 0–25, digits map to 26–35 and punctuation to 36–46, while '!'
// and '$' reuse 30 and 31. Several other characters give 0, and anything outside the table becomes
// the hyphen. In mode 255, digits start at 32 and bytes 192 and 255 give 0 and 63; other modes
// give 0.
TEST(GlyphTable, CharactersToGlyphIndices) {
    struct Case {
        uint8_t mode;
        uint8_t c;
        int index;
    } cases[] = {
        {0, 'A', 0},   {0, 'Z', 25},  {0, 'a', 0},   {0, 'z', 25},  {0, '0', 26},  {0, '9', 35},
        {0, '-', 36},  {0, '.', 37},  {0, ',', 38},  {0, '/', 39},  {0, ':', 40},  {0, '@', 41},
        {0, '"', 42},  {0, '*', 43},  {0, '(', 44},  {0, ')', 45},  {0, '\\', 46}, {0, '!', 30},
        {0, '$', 31},  {0, '#', 0},   {0, '%', 0},   {0, '&', 0},   {0, '\'', 0},  {0, '+', 0},
        {0, ';', 0},   {0, '<', 0},   {0, '=', 0},   {0, '>', 0},   {0, '?', 0},   {0, '[', 0},
        // Outside the table: the hyphen.
        {0, ']', 36},  {0, '~', 36},  {0, '{', 36},  {0, '\t', 36}, {0, 200, 36},  {0, 31, 36},
        {255, '0', 32}, {255, '9', 41}, {255, 192, 0}, {255, 255, 63}, {255, 'A', 0}, {255, '-', 0},
        {7, 'A', 0},   {7, '5', 0},
    };
    for (const Case& c : cases) EXPECT_EQ(glyphIndex(c.mode, c.c), c.index) << int(c.mode) << " " << int(c.c);
}

// Expected x positions are 10, 15 and 21; the blank advances 5, putting the 5 at 26.
TEST_F(SpriteTextTest, LettersBlankAndDigit) {
    placeAt(10, 20);
    text->setText("Hi 5", &font);
    ASSERT_EQ(text->glyphCount, 4);
    EXPECT_EQ(glyphImage(0), 7);   // H
    EXPECT_EQ(glyphImage(1), 8);   // I, folded
    EXPECT_EQ(text->glyph(2)->state, GLYPH_SPACE);
    EXPECT_EQ(glyphImage(3), 31);  // 5
    const int expectedX[] = {10, 10 + glyphWidth(7), 10 + glyphWidth(7) + glyphWidth(8),
                             10 + glyphWidth(7) + glyphWidth(8) + 5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(glyphX(i), expectedX[i]) << i;
        EXPECT_EQ(glyphY(i), 20) << i;
        EXPECT_EQ(text->glyph(i)->visible, i != 2) << i;
    }
    // Width runs from the first glyph's left edge to the last glyph's right edge: 16 + 5 = 21.
    EXPECT_EQ(text->width, expectedX[3] - 10 + glyphWidth(31));
    // The rest of the glyphs stay hidden.
    for (int i = 4; i < 10; ++i) EXPECT_EQ(text->glyph(i)->state, GLYPH_HIDDEN);
}

TEST_F(SpriteTextTest, NegativeNumber) {
    text->setNumber(-12, &font);
    ASSERT_EQ(text->glyphCount, 3);
    EXPECT_EQ(glyphImage(0), GLYPH_INDEX_HYPHEN);
    EXPECT_EQ(glyphImage(1), 27);
    EXPECT_EQ(glyphImage(2), 28);
}

// "12" is 4 + 5 = 9 pixels wide and one line (12 pixels) high, at (100, 50).
TEST_F(SpriteTextTest, BoxAndGlyphsForEachAlignment) {
    struct Case {
        uint8_t alignment;
        ORect hit;
        int firstX, y;
    } cases[] = {
        {0, {97, 47, 112, 65}, 100, 50},
        {1, {93, 41, 107, 59}, 96, 44},
        {2, {88, 47, 103, 65}, 91, 50},
        {3, {97, 35, 112, 53}, 100, 38},
        {4, {88, 35, 103, 53}, 91, 38},
    };
    for (const Case& c : cases) {
        font.alignment = c.alignment;
        placeAt(100, 50);
        text->setText("12", &font);
        EXPECT_EQ(text->hitBox, c.hit) << int(c.alignment);
        EXPECT_EQ(glyphX(0), c.firstX) << int(c.alignment);
        EXPECT_EQ(glyphX(1), c.firstX + 4) << int(c.alignment);
        EXPECT_EQ(glyphY(0), c.y) << int(c.alignment);
        EXPECT_EQ(text->width, 9);
    }
}

// Right alignment places x at 285 − 20 = 265, and the box spans 265 − 3 to 285 + 3. hitTest
// includes both edges.
TEST_F(SpriteTextTest, RightAlignedTextOfWidth20) {
    font.alignment = 2;
    font.letterSpacing = 5;
    placeAt(285, 30);
    text->setText("10", &font);  // 5 + 4 + 5 + 6
    EXPECT_EQ(text->width, 20);
    EXPECT_EQ(glyphX(0), 265);
    EXPECT_EQ(text->hitBox.left, 262);
    EXPECT_EQ(text->hitBox.right, 288);
    EXPECT_TRUE(text->hitTest(262, 30));
    EXPECT_FALSE(text->hitTest(261, 30));
    EXPECT_TRUE(text->hitTest(288, 30));
    EXPECT_FALSE(text->hitTest(289, 30));
}

// Capacity 4 keeps the first four letters, and the width counts only those.
TEST_F(SpriteTextTest, TextLongerThanTheCapacity) {
    std::unique_ptr<GString> small(GString::create(0, 4));
    small->setState(GLYPH_SHOWN);
    small->setText("ABCDEFG", &font);
    ASSERT_EQ(small->glyphCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(small->glyph(i)->image() - FIRST, i);
    EXPECT_EQ(small->width, glyphWidth(0) + glyphWidth(1) + glyphWidth(2) + glyphWidth(3));
}

// Leftover glyphs from the longer text are hidden; a hidden string lays out new text without
// showing it.
TEST_F(SpriteTextTest, NewTextHidesTheOldOne) {
    text->setText("12345", &font);
    text->setText("7", &font);
    EXPECT_EQ(text->glyphCount, 1);
    EXPECT_TRUE(text->glyph(0)->visible);
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(text->glyph(i)->visible) << i;
    // A hidden string shows its new text hidden.
    text->setState(GLYPH_HIDDEN);
    text->setText("88", &font);
    EXPECT_FALSE(text->glyph(0)->visible);
}

// Each character advances 9, the W cell's width, but the blank still advances 5: 100, 109, 114.
TEST_F(SpriteTextTest, FixedWidthAdvancesByTheWCell) {
    font.fixedWidth = 1;
    placeAt(100, 50);
    text->setText("1 2", &font);
    EXPECT_EQ(glyphX(1), 109);
    EXPECT_EQ(glyphX(2), 114);
    EXPECT_EQ(text->width, 9 + 5 + 9);
}

// Each blank's advance becomes (100 − 23) / 2 = 38 instead of 5: the 2 lands at 104 + 38 = 142 and
// the last 1 at 142 + 5 + 38 = 185.
TEST_F(SpriteTextTest, JustifiedTextSpreadsItsBlanksOverItsBox) {
    font.alignment = 5;
    text->hitBox = ORect(97, 47, 203, 65);  // a box from 100 to 200
    text->setText("1 2 1", &font);          // 4 + 5 + 5 + 5 + 4 = 23
    const int blank = (100 - 23) / 2;
    EXPECT_EQ(glyphX(0), 100);
    EXPECT_EQ(glyphX(2), 104 + blank);
    EXPECT_EQ(glyphX(4), 104 + blank + 5 + blank);
    EXPECT_EQ(glyphY(0), 50);
    // The box stays as it was, however often the text is set.
    EXPECT_EQ(text->hitBox, ORect(97, 47, 203, 65));
    text->setText("1 2 1", &font);
    EXPECT_EQ(text->hitBox, ORect(97, 47, 203, 65));
}

// The second glyph sits one glyph height (11) lower; width sums the heights: 22.
TEST_F(SpriteTextTest, VerticalFontStacksTheGlyphs) {
    font.vertical = 1;
    placeAt(100, 50);
    text->setText("12", &font);
    EXPECT_EQ(glyphX(0), 100);
    EXPECT_EQ(glyphX(1), 100);
    EXPECT_EQ(glyphY(0), 50);
    EXPECT_EQ(glyphY(1), 61);
    EXPECT_EQ(text->width, 22);
    EXPECT_EQ(text->hitBox, ORect(97, 47, 112, 75));  // a column as wide as the W cell
}

// With no images, glyphs measure nothing and only the blank's 5 counts, so the box is 100–105 by
// zero height, grown by 3. A font without a bank shows nothing but is still recorded.
TEST_F(SpriteTextTest, MissingPicturesMeasureNothing) {
    font.firstFrame = 1000;
    placeAt(100, 50);
    text->setText("AB 12", &font);
    EXPECT_EQ(text->glyphCount, 5);
    EXPECT_EQ(text->width, 5);
    EXPECT_EQ(text->hitBox, ORect(97, 47, 108, 53));

    GFont noBank;
    text->setText("12", &noBank);
    EXPECT_EQ(text->glyphCount, 0);
    EXPECT_EQ(text->font, &noBank);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(text->glyph(i)->visible);
    text->setText(nullptr, &font);
    EXPECT_EQ(text->glyphCount, 0);
}

// A zero-capacity string has no glyph array; every call leaves it empty and hidden.
TEST_F(SpriteTextTest, StringWithoutGlyphsDoesNothing) {
    std::unique_ptr<GString> empty(GString::create(0, 0));
    EXPECT_EQ(empty->glyphs, nullptr);
    empty->setText("12", &font);
    empty->setNumber(5, &font);
    empty->setState(GLYPH_SHOWING);
    empty->onTick();
    empty->clear();
    EXPECT_EQ(empty->glyphCount, 0);
    EXPECT_EQ(empty->state, GLYPH_HIDDEN);
}

// Without a seed pointer every delay is zero, yet showing still takes three ticks; the blank stays
// invisible.
TEST_F(SpriteTextTest, DelayedShowWithoutSeed) {
    text->setState(GLYPH_HIDDEN);
    text->setText("1 2", &font);
    text->setState(GLYPH_SHOWING);
    EXPECT_EQ(text->glyph(1)->state, GLYPH_SPACE);
    // Tick 1: the glyphs count their zero delay out; tick 2: the string
    // waits with them while they appear; tick 3: all shown.
    const uint8_t expected[] = {GLYPH_SHOWING, GLYPH_SHOW_WAIT, GLYPH_SHOWN};
    for (uint8_t s : expected) {
        text->onTick();
        EXPECT_EQ(text->state, s);
    }
    EXPECT_TRUE(text->glyph(0)->visible);
    EXPECT_FALSE(text->glyph(1)->visible);
    EXPECT_EQ(text->glyph(1)->state, GLYPH_SPACE);
}

// Hiding draws one delay per glyph, in order, as nextRandom(seed) % 30, advancing the caller's
// seed three times.
TEST_F(SpriteTextTest, DelayedHideDrawsDelaysFromTheSeed) {
    uint32_t seed = 12345, copy = seed;
    text->seedPointer = &seed;
    text->setText("123", &font);
    text->setState(GLYPH_HIDING);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(text->glyph(i)->delay, nextRandom(copy) % 30) << i;
        EXPECT_TRUE(text->glyph(i)->visible);
    }
    EXPECT_EQ(seed, copy);
    int ticks = 0;
    while (text->state != GLYPH_HIDDEN && ticks < 100) text->onTick(), ++ticks;
    EXPECT_LE(ticks, 32);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(text->glyph(i)->visible);
}

// All ten glyphs are appended in order with wasVisible cleared; the 12-slot list then takes only
// two more.
TEST_F(SpriteTextTest, AttachAppendsEveryGlyph) {
    OEngine screen;
    OClipList clips(12);
    screen.clips = &clips;
    text->glyph(3)->wasVisible = 1;
    text->attachTo(&screen, &bank);
    ASSERT_EQ(clips.count, 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(clips[i], text->glyph(i));
        EXPECT_EQ(text->glyph(i)->wasVisible, 0);
    }
    text->attachTo(&screen, &bank);  // a full list drops the rest
    EXPECT_EQ(clips.count, 12);
}

// Glyphs keep their half-pixel fraction and relative spacing; the box moves by the whole-pixel
// shift (+10, −5).
TEST_F(SpriteTextTest, MoveCarriesTheGlyphsAndTheBox) {
    placeAt(100, 50);
    text->setText("12", &font);
    const ORect before = text->hitBox;
    text->moveTo(110 * 256 + 128, 45 * 256);
    EXPECT_EQ(text->glyph(0)->x, 110 * 256 + 128);
    EXPECT_EQ(text->glyph(1)->x, 114 * 256 + 128);
    EXPECT_EQ(glyphY(0), 45);
    EXPECT_EQ(text->hitBox, ORect(before.left + 10, before.top - 5, before.right + 10, before.bottom - 5));
    EXPECT_EQ(text->glyph(5)->x, 0);  // glyphs outside the text stay
}

// Disabling sets the string's opacity to 100 and clears the enabled flag, while glyph opacity and
// the text flag stay as they were.
TEST_F(SpriteTextTest, DisablingDimsTheStringOnly) {
    text->setText("12", &font);
    text->setEnabled(false);
    EXPECT_EQ(text->opacity, 100);
    EXPECT_EQ(text->flags & CONTROL_FLAG_ENABLED, 0);
    EXPECT_EQ(text->flags & CONTROL_FLAG_TEXT, CONTROL_FLAG_TEXT);
    EXPECT_EQ(text->glyph(0)->opacity, 255);
}
