#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/display_format.h"

TEST(DisplayFormat, MasksGiveWidthsAndShifts) {
    struct Case {
        uint32_t red, green, blue;
        int widths[3], shifts[3];
    } cases[] = {
        {0xF800, 0x07E0, 0x001F, {5, 6, 5}, {11, 5, 0}},
        {0x7C00, 0x03E0, 0x001F, {5, 5, 5}, {10, 5, 0}},
        {0xFF0000, 0x00FF00, 0x0000FF, {8, 8, 8}, {16, 8, 0}},
        {0, 0, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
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
    std::vector<uint8_t> surface = std::vector<uint8_t>(W * 3 * H, 0);
    std::vector<uint8_t> image;

    Conversion(int depth, int bytesPerPixel, uint32_t r, uint32_t g, uint32_t b) {
        format.depth = depth;
        format.bytesPerPixel = bytesPerPixel;
        format.setMasks(r, g, b);
        image.assign(size_t(W * H * bytesPerPixel), 0xEE);
    }
    void set(int x, int y, uint32_t colour) {
        uint8_t* p = &surface[size_t(y * W * 3 + x * 3)];
        p[0] = uint8_t(colour), p[1] = uint8_t(colour >> 8), p[2] = uint8_t(colour >> 16);
    }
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
    for (int i = 0; i < 6; ++i) c.set(i % 4, i / 4, cases[i].colour);
    ASSERT_EQ(c.convert(0, 0, 3, 1), CONVERT_DONE);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << cases[i].colour);
        EXPECT_EQ(c.pixel(i % 4, i / 4)[0], cases[i].low);
        EXPECT_EQ(c.pixel(i % 4, i / 4)[1], cases[i].high);
    }
    EXPECT_EQ(c.pixel(0, 2)[0], 0xEE) << "the row below the rectangle is untouched";
}

TEST(DisplayFormat, PacksDepth15) {
    Conversion c(15, 2, 0x7C00, 0x03E0, 0x001F);
    c.set(1, 1, 0xFF0000);
    c.set(2, 1, 0x00FF00);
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
        ASSERT_EQ(c.convert(1, 0, 2, 2), CONVERT_DONE);
        const uint8_t* p = c.pixel(1, 0);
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

TEST(DisplayFormat, OtherFormatsConvertNothing) {
    struct Case {
        int depth, bytesPerPixel, result;
    } cases[] = {
        {8, 1, CONVERT_PSEUDO_COLOUR},
        {24, 2, CONVERT_NONE},
        {32, 4, CONVERT_NONE},
        {16, 4, CONVERT_NONE},  // a 16-bit value in a 4-byte pixel has no defined layout
        {1, 1, CONVERT_NONE},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.depth << "/" << k.bytesPerPixel);
        Conversion c(k.depth, k.bytesPerPixel, 0xF800, 0x07E0, 0x001F);
        c.set(0, 0, 0xFFFFFF);
        EXPECT_EQ(c.convert(0, 0, 3, 2), k.result);
        for (uint8_t byte : c.image) ASSERT_EQ(byte, 0xEE);
    }
}

// Every format, rectangles of every width from 1 to 9 pixels at every
// column offset (the conversion reads pixels four at a time and the rest
// one by one): each pixel inside holds exactly what the per-pixel rule
// gives (a 4-byte pixel's fourth byte 0), and every byte outside keeps what
// it held.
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
    };
    constexpr int W = 13, H = 3;
    std::vector<uint8_t> surface(W * 3 * H);
    for (size_t i = 0; i < surface.size(); ++i) surface[i] = uint8_t(i * 37 + 11);
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        ODisplayFormat format;
        format.depth = f.depth;
        format.bytesPerPixel = f.bytesPerPixel;
        format.setMasks(f.r, f.g, f.b);
        // The rule of the depth for one surface pixel, as bytes low first.
        auto expected = [&](int x, int y, uint8_t* out) {
            const uint8_t* p = &surface[size_t(y * W * 3 + x * 3)];
            if (f.depth == 24) {
                out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = 0;
                return;
            }
            const uint32_t v = (uint32_t(p[2] >> (8 - format.redWidth)) << format.redShift) |
                               (uint32_t(p[1] >> (8 - format.greenWidth)) << format.greenShift) |
                               (uint32_t(p[0] >> (8 - format.blueWidth)) << format.blueShift);
            out[0] = uint8_t(v), out[1] = uint8_t(v >> 8);
        };
        const int bpp = f.bytesPerPixel;
        for (int width = 1; width <= 9; ++width)
            for (int left = 0; left + width <= W; ++left) {
                std::vector<uint8_t> image(size_t(W * H * bpp), 0xEE);
                ASSERT_EQ(convertRect(format, surface.data(), W * 3, image.data(), W * bpp, left, 1, left + width - 1, 1),
                          CONVERT_DONE);
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x) {
                        const uint8_t* got = &image[size_t((y * W + x) * bpp)];
                        uint8_t want[4] = {0xEE, 0xEE, 0xEE, 0xEE};
                        if (y == 1 && x >= left && x < left + width) expected(x, y, want);
                        for (int k = 0; k < bpp; ++k)
                            ASSERT_EQ(got[k], want[k])
                                << "width " << width << " from " << left << ", pixel " << x << "," << y << " byte " << k;
                    }
            }
    }
}
