// The reading of XPM text into the RGBA pixels of the desktop's icon file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/window_icon.h"
#include "tools/icon/xpm.h"

namespace {

// Packs the four bytes at (y × width + x) × 4 into one word, red in the top byte and alpha in the
// lowest, so an opaque pixel ends in FF and a transparent one reads 0; the outline pixel below,
// bytes 1C 23 4A FF, reads 0x1C234AFF.
uint32_t pixel(const RgbaPicture& p, int x, int y) {
    const uint8_t* q = &p.pixels[size_t(y * p.width + x) * 4];
    return uint32_t(q[0]) << 24 | uint32_t(q[1]) << 16 | uint32_t(q[2]) << 8 | q[3];
}

}  // namespace

TEST(Xpm, WindowIconKeepsItsColoursAndTransparency) {
    RgbaPicture icon;
    // readXpm returns an empty string when it succeeds and a message otherwise, as every check in
    // this file expects.
    ASSERT_EQ(readXpm(windowIconXpm, icon), "");
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    ASSERT_EQ(icon.pixels.size(), 32u * 32u * 4u);
    EXPECT_EQ(pixel(icon, 0, 0), 0x00000000u);    // the transparent corner
    EXPECT_EQ(pixel(icon, 31, 31), 0x00000000u);
    EXPECT_EQ(pixel(icon, 14, 1), 0x1C234AFFu);   // the outline
    EXPECT_EQ(pixel(icon, 4, 9), 0xFFE040FFu);    // a lit yellow panel
    EXPECT_EQ(pixel(icon, 11, 3), 0x4890F0FFu);   // a lit blue panel
}

TEST(Xpm, KeysOfTwoCharactersAndAnyCaseOfNone) {
    // The values line gives width 3, height 1, three colours and two characters a pixel, so the
    // row "ab  a " splits into the keys "ab", "  " and "a ", which are a colour of mixed-case hex,
    // none and white.
    const char* xpm[] = {"3 1 3 2", "ab c #0a0B0c", "  c none", "a  c #FFFFFF", "ab  a "};
    RgbaPicture p;
    ASSERT_EQ(readXpm(xpm, p), "");
    ASSERT_EQ(p.width, 3);
    EXPECT_EQ(pixel(p, 0, 0), 0x0A0B0CFFu);
    // A key of colour none reads as all zero, with no alpha.
    EXPECT_EQ(pixel(p, 1, 0), 0x00000000u);
    EXPECT_EQ(pixel(p, 2, 0), 0xFFFFFFFFu);
}

TEST(Xpm, RefusesTextItCannotReadFaithfully) {
    struct Case {
        const char* what;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"no values line", {nullptr}},
        {"values line short", {"2 1 1", "x c #000000", "xx"}},
        {"zero width", {"0 1 1 1", "x c #000000", ""}},
        {"too wide", {"5000 1 1 1", "x c #000000", "x"}},
        {"no characters a pixel", {"1 1 1 0", "x c #000000", "x"}},
        {"colour line missing", {"1 1 2 1", "x c #000000", nullptr}},
        {"colour by name", {"1 1 1 1", "x c red", "x"}},
        {"colour of four digits", {"1 1 1 1", "x c #0000", "x"}},
        {"colour not hex", {"1 1 1 1", "x c #00zz00", "x"}},
        {"no c value", {"1 1 1 1", "x m #000000", "x"}},
        {"key given twice", {"1 1 2 1", "x c #000000", "x c #FFFFFF", "x"}},
        {"row short", {"2 1 1 1", "x c #000000", "x"}},
        {"row long", {"2 1 1 1", "x c #000000", "xxx"}},
        {"row missing", {"1 2 1 1", "x c #000000", "x", nullptr}},
        {"pixel of no colour", {"2 1 1 1", "x c #000000", "xy"}},
    };
    for (const Case& c : cases) {
        RgbaPicture p;
        // A width set beforehand shows that a refused read clears the picture back to width 0 and
        // no pixels, rather than leaving what was there.
        p.width = 7;
        // The lines end at a null pointer, so "row missing" gives one row where the height asks
        // for two.
        EXPECT_NE(readXpm(c.lines.data(), p), "") << c.what;
        EXPECT_EQ(p.width, 0) << c.what;
        EXPECT_TRUE(p.pixels.empty()) << c.what;
    }
}
