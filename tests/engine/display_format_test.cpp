/*
 * Tests the display format. setMasks derives each channel's width and shift from its mask. verdict
 * and refusalLine decide whether a visual can be drawn on and say why not. convertRect packs a
 * rectangle of a blue-green-red surface into pixels of that format, low byte first. chooseVisual
 * picks the visual a window uses. The Conversion helper builds a format the way start-up does,
 * fills the surface and reads back image bytes. Each conversion check also looks at bytes around
 * the rectangle, which are prefilled with 0xEE.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/display_format.h"

// A mask's width is its count of set bits and its shift is its lowest set bit, so 0xF800 gives 5
// bits from bit 11. A zero mask gives 0 for both.
TEST(DisplayFormat, MasksGiveWidthsAndShifts) {
    struct Case {
        uint32_t red, green, blue;
        int widths[3], shifts[3];
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, {5, 6, 5}, {11, 5, 0}},
        {0x7C00, 0x03E0, 0x001F, {5, 5, 5}, {10, 5, 0}},
        {0xFF0000, 0x00FF00, 0x0000FF, {8, 8, 8}, {16, 8, 0}},
        {0x3FF00000, 0x000FFC00, 0x000003FF, {10, 10, 10}, {20, 10, 0}},
        {0x000003FF, 0x000FFC00, 0x3FF00000, {10, 10, 10}, {0, 10, 20}},
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A fresh format for each case, so fields from an earlier case cannot leak into this one.
        ODisplayFormat f;
        f.setMasks(c.red, c.green, c.blue);
        SCOPED_TRACE(testing::Message() << std::hex << c.red);
        EXPECT_EQ(f.redWidth, c.widths[0]);
        EXPECT_EQ(f.greenWidth, c.widths[1]);
        EXPECT_EQ(f.blueWidth, c.widths[2]);
        EXPECT_EQ(f.redShift, c.shifts[0]);
        EXPECT_EQ(f.greenShift, c.shifts[1]);
        EXPECT_EQ(f.blueShift, c.shifts[2]);
    }
}

namespace {

// A 4 x 3 surface (blue, green, red a pixel) and an image of the display's
// format, prefilled with 0xEE so that untouched bytes show.
struct Conversion {
    static constexpr int W = 4, H = 3;
    ODisplayFormat format;
    // Three bytes per pixel with a row stride of W * 3 and no padding, which is the stride convert
    // passes.
    std::vector<uint8_t> surface = std::vector<uint8_t>(W * 3 * H, 0);
    std::vector<uint8_t> image;

    // The format as the display's start-up makes it: from the visual's
    // class, depth, pixel size and masks.
    Conversion(int depth, int bytesPerPixel, uint32_t r, uint32_t g, uint32_t b)
        : format(OVisualFormat{depth, bytesPerPixel, OVisualFormat::VISUAL_TRUE_COLOUR, r, g, b}) {
        image.assign(size_t(W * H * bytesPerPixel), 0xEE);
    }
    void set(int x, int y, uint32_t colour) {
        // The colour's low byte is stored first, so 0xRRGGBB lands as blue, green, red.
        uint8_t* p = &surface[size_t(y * W * 3 + x * 3)];
        p[0] = uint8_t(colour), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour >> 16);
    }
    // Right and bottom are inclusive, so convert(0, 0, 3, 1) covers all 4 columns of rows 0 and 1.
    int convert(int left, int top, int right, int bottom) {
        return convertRect(format, surface.data(), W * 3, image.data(), W * format.bytesPerPixel, left, top, right,
                           bottom);
    }
    const uint8_t* pixel(int x, int y) const { return &image[size_t((y * W + x) * format.bytesPerPixel)]; }
};

}  // namespace

TEST(DisplayFormat, PacksDepth16ByTheMasksLowByteFirst) {
    Conversion c(16, 2, 0xF800, 0x07E0, 0x001F);
    struct Case {
        uint32_t colour;
        uint8_t low, high;
    } cases[] = {
        {0xFFFFFF, 0xFF, 0xFF}, {0xFF0000, 0x00, 0xF8}, {0x00FF00, 0xE0, 0x07},
        {0x0000FF, 0x1F, 0x00}, {0x000000, 0x00, 0x00}, {0x070307, 0x00, 0x00},  // bits below each width drop
    };
    // Six cases at four per row fill row 0 and the first two pixels of row 1. Row 1's last two
    // pixels stay 0 and are converted but not checked.
    for (int i = 0; i < 6; ++i) c.set(i % 4, i / 4, cases[i].colour);
    ASSERT_EQ(c.convert(0, 0, 3, 1), CONVERT_DONE);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << cases[i].colour);
        // Red 0xFF0000 keeps its top 5 bits, 0x1F, which shifted to bit 11 give 0xF800: low byte
        // 0x00, high 0xF8.
        EXPECT_EQ(c.pixel(i % 4, i / 4)[0], cases[i].low);
        EXPECT_EQ(c.pixel(i % 4, i / 4)[1], cases[i].high);
    }
    EXPECT_EQ(c.pixel(0, 2)[0], 0xEE) << "the row below the rectangle is untouched";
}

TEST(DisplayFormat, PacksDepth15) {
    Conversion c(15, 2, 0x7C00, 0x03E0, 0x001F);
    c.set(1, 1, 0xFF0000);
    c.set(2, 1, 0x00FF00);
    // A rectangle one row high, two pixels wide. 0xFF0000 keeps 5 red bits, 0x1F, shifted by 10 to
    // give 0x7C00.
    ASSERT_EQ(c.convert(1, 1, 2, 1), CONVERT_DONE);
    EXPECT_EQ(c.pixel(1, 1)[0] | c.pixel(1, 1)[1] << 8, 0x7C00);
    EXPECT_EQ(c.pixel(2, 1)[0] | c.pixel(2, 1)[1] << 8, 0x03E0);
}

TEST(DisplayFormat, Depth24CopiesBlueGreenRed) {
    for (int bytesPerPixel : {3, 4}) {
        SCOPED_TRACE(bytesPerPixel);
        Conversion c(24, bytesPerPixel, 0xFF0000, 0x00FF00, 0x0000FF);
        c.set(1, 0, 0x123456);
        c.set(2, 2, 0xABCDEF);
        // Covers columns 1 to 2 of all three rows, so columns 0 and 3 must stay 0xEE in every row.
        ASSERT_EQ(c.convert(1, 0, 2, 2), CONVERT_DONE);
        const uint8_t* p = c.pixel(1, 0);
        // With the masks at bytes 2, 1 and 0, the bytes come out blue, green, red, the same order
        // as the surface.
        EXPECT_EQ(p[0], 0x56);
        EXPECT_EQ(p[1], 0x34);
        EXPECT_EQ(p[2], 0x12);
        if (bytesPerPixel == 4) {
            EXPECT_EQ(p[3], 0) << "the pixel is written whole, its fourth byte 0";
        }
        EXPECT_EQ(c.pixel(2, 2)[0], 0xEF);
        EXPECT_EQ(c.pixel(2, 2)[2], 0xAB);
        EXPECT_EQ(c.pixel(0, 0)[0], 0xEE) << "left of the rectangle";
        EXPECT_EQ(c.pixel(3, 2)[0], 0xEE) << "right of the rectangle";
    }
}

// Every true-colour format a server can offer is drawn; what no pixel can
// be written for is refused with one line naming the depth and pixel size,
// and converts nothing.
TEST(DisplayFormat, DrawsTrueColourAndRefusesTheRest) {
    // Short names for the visual classes used in the table.
    enum { TRUE_COLOUR = ODisplayFormat::VISUAL_TRUE_COLOUR, DIRECT = ODisplayFormat::VISUAL_DIRECT_COLOUR };
    struct Case {
        const char* name;
        int depth, bytesPerPixel, visualClass;
        uint32_t r, g, b;
        int verdict;
    } cases[] = {
        {"15 in 2 bytes", 15, 2, TRUE_COLOUR, 0x7C00, 0x03E0, 0x001F, DISPLAY_DRAWABLE},
        {"16 in 2 bytes", 16, 2, TRUE_COLOUR, 0xF800, 0x07E0, 0x001F, DISPLAY_DRAWABLE},
        {"24 in 3 bytes", 24, 3, TRUE_COLOUR, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_DRAWABLE},
        {"24 in 4 bytes", 24, 4, TRUE_COLOUR, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_DRAWABLE},
        {"24 in 4 bytes, masks in the top bytes", 24, 4, TRUE_COLOUR, 0xFF000000, 0x00FF0000, 0x0000FF00, DISPLAY_DRAWABLE},
        {"30 in 4 bytes", 30, 4, TRUE_COLOUR, 0x3FF00000, 0x000FFC00, 0x000003FF, DISPLAY_DRAWABLE},
        {"30 in 4 bytes, blue on top", 30, 4, TRUE_COLOUR, 0x000003FF, 0x000FFC00, 0x3FF00000, DISPLAY_DRAWABLE},
        {"24 direct colour: its colour maps, never filled, would show black", 24, 4, DIRECT, 0xFF0000, 0x00FF00,
         0x0000FF, DISPLAY_DIRECT_COLOUR},
        {"depth 8", 8, 1, ODisplayFormat::VISUAL_PSEUDO_COLOUR, 0, 0, 0, DISPLAY_DEPTH_8},
        {"depth 8 whatever its class", 8, 1, TRUE_COLOUR, 0xE0, 0x1C, 0x03, DISPLAY_DEPTH_8},
        {"pseudo colour at depth 16", 16, 2, ODisplayFormat::VISUAL_PSEUDO_COLOUR, 0xF800, 0x07E0, 0x001F,
         DISPLAY_PALETTE},
        {"static grey", 4, 1, ODisplayFormat::VISUAL_STATIC_GRAY, 0, 0, 0, DISPLAY_PALETTE},
        {"grey scale", 24, 4, ODisplayFormat::VISUAL_GRAY_SCALE, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_PALETTE},
        {"static colour", 24, 4, ODisplayFormat::VISUAL_STATIC_COLOUR, 0xFF0000, 0x00FF00, 0x0000FF,
         DISPLAY_PALETTE},
        {"no visual found", 24, 4, -1, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_UNKNOWN_CLASS},
        {"a class X does not have", 24, 4, 6, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_UNKNOWN_CLASS},
        {"1-byte true colour", 6, 1, TRUE_COLOUR, 0x30, 0x0C, 0x03, DISPLAY_PIXEL_SIZE},
        {"no pixel size", 24, 0, TRUE_COLOUR, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_PIXEL_SIZE},
        {"8-byte pixels", 48, 8, TRUE_COLOUR, 0xFF0000, 0x00FF00, 0x0000FF, DISPLAY_PIXEL_SIZE},
        {"an empty mask", 24, 4, TRUE_COLOUR, 0xFF0000, 0, 0x0000FF, DISPLAY_MASK_EMPTY},
        {"no masks at all", 30, 4, TRUE_COLOUR, 0, 0, 0, DISPLAY_MASK_EMPTY},
        {"a mask in two pieces", 16, 2, TRUE_COLOUR, 0xF801, 0x07E0, 0x001E, DISPLAY_MASK_SPLIT},
        {"16-bit masks in 2 bytes, red past them", 16, 2, TRUE_COLOUR, 0x1F0000, 0x07E0, 0x001F, DISPLAY_MASK_WIDE},
        {"30-bit masks in 3 bytes", 30, 3, TRUE_COLOUR, 0x3FF00000, 0x000FFC00, 0x000003FF, DISPLAY_MASK_WIDE},
        {"overlapping masks", 16, 2, TRUE_COLOUR, 0xFC00, 0x07E0, 0x001F, DISPLAY_MASKS_OVERLAP},
    };
    // Each case sets depth, pixel size and class before the masks, then compares the verdict
    // against the table.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ODisplayFormat f;
        f.depth = k.depth;
        f.bytesPerPixel = k.bytesPerPixel;
        f.visualClass = k.visualClass;
        f.setMasks(k.r, k.g, k.b);
        EXPECT_EQ(f.verdict(), k.verdict);
        // Prefilled so that the drawable case must actively write an empty line.
        char line[160] = "unwritten";
        f.refusalLine(line, sizeof line);
        const std::string said = line;
        if (k.verdict == DISPLAY_DRAWABLE) {
            EXPECT_EQ(said, "");
        } else if (k.verdict == DISPLAY_DEPTH_8) {
            // Depth 8 gets its own message, whatever the visual class.
            EXPECT_EQ(said, "Pseudo Colour Display does not supported yet\n");
        } else {
            const std::string start = "Cannot draw on a display of depth " + std::to_string(k.depth) + " in " +
                                      std::to_string(k.bytesPerPixel) + "-byte pixels: ";
            // rfind from position 0 finds a match only at the start, so this checks the line
            // begins with the shared prefix.
            EXPECT_EQ(said.rfind(start, 0), 0u) << said;
            EXPECT_GT(said.size(), start.size() + 10) << "a reason follows";
            // The only newline is the last character, so the reason fits on one line.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line";
        }
        // An undrawable format writes nothing.
        const int bytes = k.bytesPerPixel >= 1 && k.bytesPerPixel <= 4 ? k.bytesPerPixel : 4;
        std::vector<uint8_t> surface(4 * 3 * 2, 0xFF), image(size_t(4 * 2 * bytes), 0xEE);
        // A 4 x 2 rectangle from a surface of 0xFF bytes. Any verdict but drawable must return
        // CONVERT_NONE.
        EXPECT_EQ(convertRect(f, surface.data(), 12, image.data(), 4 * bytes, 0, 0, 3, 1),
                  k.verdict == DISPLAY_DRAWABLE ? CONVERT_DONE : CONVERT_NONE);
        if (k.verdict != DISPLAY_DRAWABLE) {
            // ASSERT stops at the first changed byte, rather than reporting each of the rest.
            for (uint8_t byte : image) ASSERT_EQ(byte, 0xEE);
        }
    }
}

// Each refusal says its own reason.
TEST(DisplayFormat, RefusalLinesSayWhy) {
    ODisplayFormat f;
    f.depth = 16;
    f.bytesPerPixel = 2;
    // A pseudo colour class at depth 16 is refused as a palette display, not by its depth.
    f.visualClass = ODisplayFormat::VISUAL_PSEUDO_COLOUR;
    char line[160];
    f.refusalLine(line, sizeof line);
    EXPECT_STREQ(line, "Cannot draw on a display of depth 16 in 2-byte pixels: it is a palette display\n");
    f.visualClass = ODisplayFormat::VISUAL_TRUE_COLOUR;
    // A blue mask of 0 turns the verdict into an empty mask, with the same prefix as before.
    f.setMasks(0xF800, 0x07E0, 0);
    f.refusalLine(line, sizeof line);
    EXPECT_STREQ(line, "Cannot draw on a display of depth 16 in 2-byte pixels: a colour mask is empty\n");
    char tiny[8];
    // An 8-byte buffer holds 7 characters and the terminating zero.
    f.refusalLine(tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "Cannot ") << "cut to the buffer";
}

// A 10-bit channel repeats the top bits of the 8-bit one in its low bits:
// 255 gives 1023 and 0 gives 0, and a ramp keeps its order. The pixel is
// written whole, low byte first, its top two bits 0.
TEST(DisplayFormat, Depth30WidensEachChannelToTenBits) {
    struct Case {
        const char* name;
        uint32_t r, g, b;
        int redShift, blueShift;
    } orders[] = {
        {"red on top", 0x3FF00000, 0x000FFC00, 0x000003FF, 20, 0},
        {"blue on top", 0x000003FF, 0x000FFC00, 0x3FF00000, 0, 20},
    };
    struct Colour {
        uint32_t rgb;
        uint32_t red, green, blue;  // the 10-bit channels
    } colours[] = {
        {0xFFFFFF, 1023, 1023, 1023}, {0x000000, 0, 0, 0},    {0xFF0000, 1023, 0, 0},
        {0x00FF00, 0, 1023, 0},       {0x0000FF, 0, 0, 1023}, {0x80017F, 514, 4, 509},
    };
    for (const Case& o : orders) {
        SCOPED_TRACE(o.name);
        Conversion c(30, 4, o.r, o.g, o.b);
        for (int i = 0; i < 6; ++i) c.set(i % 4, i / 4, colours[i].rgb);
        ASSERT_EQ(c.convert(0, 0, 3, 1), CONVERT_DONE);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(testing::Message() << std::hex << colours[i].rgb);
            const uint8_t* p = c.pixel(i % 4, i / 4);
            // The four image bytes put back together, low byte first, as one 32-bit value.
            const uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            // Green sits at shift 10 in both orders. Only red and blue swap between 0 and 20.
            EXPECT_EQ(v, colours[i].red << o.redShift | colours[i].green << 10 | colours[i].blue << o.blueShift);
        }
        EXPECT_EQ(c.pixel(0, 2)[0], 0xEE) << "the row below the rectangle is untouched";
    }
}

// Every format, rectangles of every width from 1 to 9 pixels at every
// column offset (the conversion reads pixels four at a time and the rest
// one by one): each pixel inside holds exactly what the per-pixel rule
// gives (each channel at its mask's width and place, the other bits 0), and
// every byte outside keeps what it held.
TEST(DisplayFormat, EveryWidthAndOffsetConvertsAsThePerPixelRule) {
    struct Format {
        const char* name;
        int depth, bytesPerPixel;
        uint32_t r, g, b;
    } formats[] = {
        {"24 in 4 bytes", 24, 4, 0xFF0000, 0x00FF00, 0x0000FF},
        {"24 in 3 bytes", 24, 3, 0xFF0000, 0x00FF00, 0x0000FF},
        {"16 (565)", 16, 2, 0xF800, 0x07E0, 0x001F},
        {"15 (555)", 15, 2, 0x7C00, 0x03E0, 0x001F},
        {"16 with blue on top", 16, 2, 0x001F, 0x07E0, 0xF800},
        {"30 (10 bits a colour)", 30, 4, 0x3FF00000, 0x000FFC00, 0x000003FF},
        {"30 with blue on top", 30, 4, 0x000003FF, 0x000FFC00, 0x3FF00000},
        {"24 in 4 bytes with blue on top", 24, 4, 0x0000FF, 0x00FF00, 0xFF0000},
        {"24 in 4 bytes in the top bytes", 24, 4, 0xFF000000, 0x00FF0000, 0x0000FF00},
        {"24 in 3 bytes with blue on top", 24, 3, 0x0000FF, 0x00FF00, 0xFF0000},
        {"12 in 2 bytes (4 bits a colour)", 12, 2, 0x0F00, 0x00F0, 0x000F},
    };
    // Thirteen columns allow every left offset for widths up to 9. Only row 1 is converted, so
    // rows 0 and 2 test the area above and below.
    constexpr int W = 13, H = 3;
    std::vector<uint8_t> surface(W * 3 * H);
    // Multiplying by 37 varies the bytes, so swapped channels or shifted pixels show up as wrong
    // values.
    for (size_t i = 0; i < surface.size(); ++i) surface[i] = uint8_t(i * 37 + 11);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        ODisplayFormat format;
        format.depth = f.depth;
        format.bytesPerPixel = f.bytesPerPixel;
        format.setMasks(f.r, f.g, f.b);
        // One channel at a width: its top bits, or at 10 bits itself and
        // then its top two bits once more.
        auto scaled = [](uint32_t c, int width) { return width <= 8 ? c >> (8 - width) : c << 2 | c >> 6; };
        // The rule for one surface pixel, as bytes low first.
        auto expected = [&](int x, int y, uint8_t* out) {
            const uint8_t* p = &surface[size_t(y * W * 3 + x * 3)];
            const uint32_t v = scaled(p[2], format.redWidth) << format.redShift |
                               scaled(p[1], format.greenWidth) << format.greenShift |
                               scaled(p[0], format.blueWidth) << format.blueShift;
            // Only bytesPerPixel bytes are produced, so the 3-byte formats compare three bytes and
            // leave want[3] unused.
            for (int k = 0; k < f.bytesPerPixel; ++k) out[k] = uint8_t(v >> (8 * k));
        };
        const int bpp = f.bytesPerPixel;
        for (int width = 1; width <= 9; ++width)
            for (int left = 0; left + width <= W; ++left) {
                // A fresh image each run, so bytes left by one rectangle cannot hide a fault in
                // the next.
                std::vector<uint8_t> image(size_t(W * H * bpp), 0xEE);
                // Right is left + width - 1 because the right edge is inclusive.
                ASSERT_EQ(convertRect(format, surface.data(), W * 3, image.data(), W * bpp, left, 1, left + width - 1, 1),
                          CONVERT_DONE);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const uint8_t* got = &image[size_t((y * W + x) * bpp)];
                        uint8_t want[4] = {0xEE, 0xEE, 0xEE, 0xEE};
                        // Outside the converted row span, want stays 0xEE for every byte.
                        if (y == 1 && x >= left && x < left + width) expected(x, y, want);
                        for (int k = 0; k < bpp; ++k)
                            ASSERT_EQ(got[k], want[k])
                                << "width " << width << " from " << left << ", pixel " << x << "," << y << " byte " << k;
                    }
            }
    }
}

// The window takes the root visual when it can be drawn on, else a
// TrueColor visual that can, of the root's depth first, else the deepest;
// a screen with none keeps the root visual, which is then refused. Each
// visual is judged by its class, depth, pixel size and masks alone.
TEST(DisplayFormat, ChoosesTheRootVisualOrElseADrawableTrueColourOne) {
    enum { TRUE_COLOUR = ODisplayFormat::VISUAL_TRUE_COLOUR, DIRECT = ODisplayFormat::VISUAL_DIRECT_COLOUR,
           PSEUDO = ODisplayFormat::VISUAL_PSEUDO_COLOUR };
    struct Visual {
        int visualClass, depth, bytesPerPixel;
        uint32_t r, g, b;
    };
    // Visuals reused across the cases. Each one's class, depth, pixel size and masks are all
    // chooseVisual looks at.
    const Visual true24 = {TRUE_COLOUR, 24, 4, 0xFF0000, 0x00FF00, 0x0000FF};
    const Visual direct24 = {DIRECT, 24, 4, 0xFF0000, 0x00FF00, 0x0000FF};
    const Visual true16 = {TRUE_COLOUR, 16, 2, 0xF800, 0x07E0, 0x001F};
    const Visual true30 = {TRUE_COLOUR, 30, 4, 0x3FF00000, 0x000FFC00, 0x000003FF};
    const Visual pseudo8 = {PSEUDO, 8, 1, 0, 0, 0};
    const Visual true8 = {TRUE_COLOUR, 8, 1, 0xE0, 0x1C, 0x03};
    const Visual direct8 = {DIRECT, 8, 1, 0xE0, 0x1C, 0x03};
    // The red mask is split into two pieces, so this TrueColor visual cannot be drawn on.
    const Visual splitMasks24 = {TRUE_COLOUR, 24, 4, 0xFF0001, 0x00FF00, 0x0000FE};
    struct Case {
        const char* name;
        std::vector<Visual> visuals;
        int root, chosen;
    } cases[] = {
        {"a TrueColor root", {true24, direct24}, 0, 0},
        {"a TrueColor root among deeper ones", {true30, true16}, 1, 1},
        {"a DirectColor root with TrueColor beside it", {true24, direct24, true24}, 1, 0},
        {"the root's depth before a deeper one", {true30, direct24, true24}, 1, 2},
        {"else the deepest", {direct24, true16, true30}, 0, 2},
        {"a palette root with TrueColor beside it", {pseudo8, true24}, 0, 1},
        {"only DirectColor: the root, refused", {direct24, direct24}, 1, 1},
        {"depth 8 only, TrueColor too: the root, refused", {pseudo8, true8, direct8}, 0, 0},
        {"a TrueColor visual that cannot be drawn is passed over", {direct24, splitMasks24, true16}, 0, 2},
        {"the root not listed: a drawable one", {direct24, true16}, -1, 1},
        {"the root not listed and none drawable: the first", {direct24, pseudo8}, -1, 0},
        {"no visuals", {}, -1, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<OVisualFormat> formats;
        // OVisualFormat takes depth, pixel size and class before the three masks, which is a
        // different order from the Visual rows.
        for (const Visual& v : k.visuals) formats.push_back({v.depth, v.bytesPerPixel, v.visualClass, v.r, v.g, v.b});
        const int chosen = chooseVisual(formats.data(), int(formats.size()), k.root);
        EXPECT_EQ(chosen, k.chosen);
    }
}
