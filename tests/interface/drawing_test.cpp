/*
 * Checks the raster helpers (glyph masking, paletted blitting and three gradient fills) by drawing
 * onto a small locked 24-bit surface and probing single pixels or counting colours. Canvas owns
 * the surface and keeps it locked from construction to destruction. Tests that unlock it to check
 * refusal must lock it again before the Canvas is destroyed. Each test builds its source images
 * with the row helpers. The Palette encodes every index into its colour, so a probed pixel shows
 * which source byte was drawn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "interface/drawing.h"
#include "support/fixtures.h"

namespace {

// Every Canvas starts filled with one colour, so any pixel a call paints stands out against it.
struct Canvas {
    std::unique_ptr<OSurface> surface;
    explicit Canvas(uint32_t colour = 0xFFFFFF, int w = 16, int h = 24) : surface(OSurface::create(w, h, 24)) {
        surface->lock();
        surface->fill(colour);
    }
    ~Canvas() { surface->unlock(); }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // Scans every pixel. Comparing the count with the number of expected writes proves nothing was
    // painted outside the probed spots.
    int countOf(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x) n += at(x, y) == colour;
        return n;
    }
};

using ImagePtr = std::unique_ptr<OImage>;

// A 24-bit glyph of w x 1 pixels: black where ink is set, else grey.
ImagePtr glyphRow(const std::vector<int>& ink) {
    // Non-ink pixels are grey rather than white so that a painter treating any non-black pixel as
    // ink would fail the count checks.
    ImagePtr image(test::makeImage(IMAGE_OPAQUE, int(ink.size()), 1, 0x808080));
    for (size_t x = 0; x < ink.size(); ++x)
        if (ink[x]) test::setPixel(image.get(), int(x), 0, 0x000000);
    return image;
}

// A paletted image of one row with the given indices and mask bytes.
ImagePtr palettedRow(const std::vector<uint8_t>& indices, const std::vector<uint8_t>& mask) {
    // The mask vector must be at least as long as indices, because both buffers are written byte
    // for byte over the image width.
    ImagePtr image(test::makeImage(IMAGE_PALETTED, int(indices.size()), 1, 0, 0));
    for (size_t x = 0; x < indices.size(); ++x) {
        image->pixels->data[x] = indices[x];
        image->mask->data[x] = mask[x];
    }
    return image;
}

// Palette entry i is colour 0x100000 + i, so a drawn pixel tells its index.
struct Palette {
    uint32_t entries[256];
    Palette() {
        // Index i maps to 0x100000 + i, so a probe of 0x100003 means index 3 was looked up.
        for (int i = 0; i < 256; ++i) entries[i] = 0x100000u + uint32_t(i);
    }
};

}  // namespace

TEST(PaintGlyphMask, PaintsOnlyTheInk) {
    Canvas c;
    ImagePtr glyph = glyphRow({1, 0, 1, 1});
    // Ink at image columns 0, 2 and 3, placed at x 3, lands on surface columns 3, 5 and 6. Column
    // 4 stays white.
    paintGlyphMask(c.surface.get(), glyph.get(), 3, 2, 0x123456);
    EXPECT_EQ(c.at(3, 2), 0x123456u);
    EXPECT_EQ(c.at(4, 2), 0xFFFFFFu) << "non-black pixels leave the surface alone";
    EXPECT_EQ(c.at(5, 2), 0x123456u);
    EXPECT_EQ(c.at(6, 2), 0x123456u);
    EXPECT_EQ(c.countOf(0x123456), 3);
}

TEST(PaintGlyphMask, AGlyphWithoutInkChangesNothing) {
    Canvas c;
    // 0x010101 is one step from black, yet nothing is painted, so only exact black counts as ink.
    ImagePtr glyph(test::makeImage(IMAGE_OPAQUE, 5, 5, 0x010101));
    paintGlyphMask(c.surface.get(), glyph.get(), 0, 0, 0x123456);
    EXPECT_EQ(c.countOf(0xFFFFFF), 16 * 24);
}

TEST(PaintGlyphMask, PlacementCutsAtTheSurfaceEdges) {
    struct Case {
        const char* name;
        int x, y;
        std::vector<int> paintedColumns;  // on row y (or 0)
    } cases[] = {
        {"left edge: the image's right part", -2, 0, {0, 1}},
        {"right edge", 14, 3, {14, 15}},
        {"beyond the right", 16, 3, {}},
        {"below the bottom", 0, 24, {}},
        {"far away", -30000, 30000, {}},
    };
    // Each case gets a fresh canvas, so the count covers only that placement. At x -2 the 4-wide
    // glyph shows its columns 2 and 3 on surface columns 0 and 1. At x 14 on a 16-wide surface
    // only columns 14 and 15 remain.
    for (const Case& k : cases) {
        Canvas c;
        ImagePtr glyph = glyphRow({1, 1, 1, 1});
        paintGlyphMask(c.surface.get(), glyph.get(), k.x, k.y, 0x123456);
        EXPECT_EQ(c.countOf(0x123456), int(k.paintedColumns.size())) << k.name;
        for (int x : k.paintedColumns) EXPECT_EQ(c.at(x, k.y), 0x123456u) << k.name;
    }
}

TEST(PaintGlyphMask, AClipChoosesTheAreaButNeverReadsPastTheImage) {
    Canvas c;
    ImagePtr glyph = glyphRow({0, 1, 1, 0});
    // The clip reaches far beyond the 4 x 1 image: only the image is read.
    const ORect clip(-5, -5, 12, 20);
    // The rectangles are inclusive. Ink at image columns 1 and 2, placed at x 2, lands on columns
    // 3 and 4. The huge clip adds nothing beyond those.
    paintGlyphMask(c.surface.get(), glyph.get(), 2, 4, 0x123456, &clip);
    EXPECT_EQ(c.countOf(0x123456), 2);
    EXPECT_EQ(c.at(3, 4), 0x123456u);
    EXPECT_EQ(c.at(4, 4), 0x123456u);
    // A clip inside the placement reads the image from its offset.
    Canvas d;
    // Columns 4 to 5 of row 4 intersect the placement at surface column 4, which is image column 2
    // (ink). Column 5 is image column 3 (no ink), so the count is 1.
    const ORect inner(4, 4, 5, 4);
    paintGlyphMask(d.surface.get(), glyph.get(), 2, 4, 0x123456, &inner);
    EXPECT_EQ(d.countOf(0x123456), 1);
    EXPECT_EQ(d.at(4, 4), 0x123456u);
}

TEST(PaintGlyphMask, NothingWithoutLockImageOrData) {
    Canvas c;
    ImagePtr glyph = glyphRow({1, 1});
    // The lock is taken back at once because the Canvas destructor unlocks.
    c.surface->unlock();
    paintGlyphMask(c.surface.get(), glyph.get(), 0, 0, 0x123456);
    c.surface->lock();
    paintGlyphMask(c.surface.get(), nullptr, 0, 0, 0x123456);
    // A pixel buffer too small for the image's size is never read.
    ImagePtr shortOne(OImage::create(8, 8, 0, IMAGE_OPAQUE, OBuffer::create(8 * 3), nullptr));
    // A 24-byte buffer backs an 8 x 8 image. Zeroing it makes every byte black ink, so any read of
    // it would paint and break the final zero count.
    memset(shortOne->pixels->data, 0, 8 * 3);
    paintGlyphMask(c.surface.get(), shortOne.get(), 0, 0, 0x123456);
    EXPECT_EQ(c.countOf(0x123456), 0);
}

TEST(DrawPalettedImage, LooksUpAndBlendsThroughTheMask) {
    struct Case {
        const char* name;
        uint32_t below;
        uint32_t paletteColour;
        uint8_t mask;
        uint32_t expected;
    } cases[] = {
        {"opaque takes the palette colour", 0xFFFFFF, 0x123456, 0, 0x123456},
        {"transparent keeps the surface", 0xABCDEF, 0x123456, 255, 0xABCDEF},
        {"128 of white over black keeps 127", 0xFFFFFF, 0x000000, 128, 0x7F7F7F},
        {"128 of black under white: the shift rounds down", 0x000000, 0xFFFFFF, 128, 0x7F7F7F},
        {"64 of white over black", 0xFFFFFF, 0x000000, 64, 0x3F3F3F},
    };
    // The mask is the share of the surface colour kept. Mask 0 takes the palette colour and 255
    // keeps the surface exactly. The 64 case matches 255 x 64 >> 8 = 63 = 0x3F, and both 128 cases
    // give 0x7F whichever side is white.
    for (const Case& k : cases) {
        Canvas c(k.below);
        // Only index 7 is set. Checking (3, 3) afterwards shows the single-pixel image touched no
        // neighbour.
        uint32_t palette[256] = {};
        palette[7] = k.paletteColour;
        ImagePtr image = palettedRow({7}, {k.mask});
        drawPalettedImage(c.surface.get(), image.get(), 2, 3, palette);
        EXPECT_EQ(c.at(2, 3), k.expected) << k.name;
        EXPECT_EQ(c.at(3, 3), k.below) << k.name;
    }
}

TEST(DrawPalettedImage, NegativeXDrawsTheImagesRightPart) {
    Canvas c;
    Palette p;
    ImagePtr image = palettedRow({1, 2, 3, 4}, {0, 0, 0, 0});
    // Indices 1 to 4 at x -2 leave only indices 3 and 4 visible, on columns 0 and 1. Column 2
    // keeps the white fill.
    drawPalettedImage(c.surface.get(), image.get(), -2, 5, p.entries);
    EXPECT_EQ(c.at(0, 5), 0x100003u);
    EXPECT_EQ(c.at(1, 5), 0x100004u);
    EXPECT_EQ(c.at(2, 5), 0xFFFFFFu);
}

TEST(DrawPalettedImage, ClipReadsFromItsOffset) {
    Canvas c;
    Palette p;
    ImagePtr image = palettedRow({1, 2, 3, 4}, {0, 0, 0, 0});
    const ORect clip(6, 0, 7, 10);
    // The clip covers columns 6 and 7. With the image at x 5 those are indices 2 and 3; columns 5
    // and 8 stay white.
    drawPalettedImage(c.surface.get(), image.get(), 5, 1, p.entries, &clip);
    EXPECT_EQ(c.at(5, 1), 0xFFFFFFu);
    EXPECT_EQ(c.at(6, 1), 0x100002u);
    EXPECT_EQ(c.at(7, 1), 0x100003u);
    EXPECT_EQ(c.at(8, 1), 0xFFFFFFu);
}

TEST(DrawPalettedImage, NothingWithoutPaletteIndicesOrMask) {
    Canvas c;
    Palette p;
    ImagePtr image = palettedRow({1, 2}, {0, 0});
    // Each call lacks one input: the palette, a 6-byte index buffer for a 6 x 6 image, a 6-byte
    // mask buffer, or the lock. The final count proves that no call drew anything.
    drawPalettedImage(c.surface.get(), image.get(), 0, 0, nullptr);
    // Buffers smaller than the image claims are never read.
    ImagePtr shortIndices(OImage::create(6, 6, 0, IMAGE_PALETTED, OBuffer::create(6), OBuffer::create(36)));
    drawPalettedImage(c.surface.get(), shortIndices.get(), 0, 0, p.entries);
    ImagePtr shortMask(OImage::create(6, 6, 0, IMAGE_PALETTED, OBuffer::create(36), OBuffer::create(6)));
    drawPalettedImage(c.surface.get(), shortMask.get(), 0, 0, p.entries);
    c.surface->unlock();
    drawPalettedImage(c.surface.get(), image.get(), 0, 0, p.entries);
    // The lock is restored so the Canvas destructor's unlock stays paired with a lock.
    c.surface->lock();
    EXPECT_EQ(c.countOf(0xFFFFFF), 16 * 24);
}

namespace {

// The blue channel of each row (or column) of a gradient over a strip.
std::vector<int> blueRows(const Canvas& c, int x, int from, int to) {
    std::vector<int> v;
    // Keeps only the low byte, the blue channel, for rows from to to, both included.
    for (int y = from; y <= to; ++y) v.push_back(int(c.at(x, y) & 0xFF));
    return v;
}

}  // namespace

TEST(Gradients, VerticalStepsTruncateAndStopShortOfTheEnd) {
    Canvas c(0x777777, 8, 24);
    fillVerticalGradient(c.surface.get(), 0x000000, 0x0000FF, ORect(1, 2, 5, 18));  // 17 rows
    std::vector<int> expected;
    // Seventeen rows from blue 0 to 255 step by 255 / 17 = 15. The last row, 15 x 16 = 240, stops
    // short of 255.
    for (int k = 0; k < 17; ++k) expected.push_back(15 * k);
    EXPECT_EQ(blueRows(c, 3, 2, 18), expected);
    EXPECT_EQ(c.at(1, 18), 0x0000F0u);
    EXPECT_EQ(c.at(0, 10), 0x777777u) << "nothing outside the rectangle";
    EXPECT_EQ(c.at(6, 10), 0x777777u);
    EXPECT_EQ(c.at(3, 1), 0x777777u);
    EXPECT_EQ(c.at(3, 19), 0x777777u);

    // Reversed, the same rectangle starts at 255 and falls by 15 a row, reaching 255 - 240 = 15 on
    // row 18.
    fillVerticalGradient(c.surface.get(), 0x0000FF, 0x000000, ORect(1, 2, 5, 18));
    EXPECT_EQ(c.at(3, 2), 0x0000FFu);
    EXPECT_EQ(c.at(3, 3), 0x0000F0u);
    EXPECT_EQ(c.at(3, 18), 0x00000Fu);
}

TEST(Gradients, VerticalStepsEachChannel) {
    Canvas c(0, 4, 4);
    fillVerticalGradient(c.surface.get(), 0x10FF00, 0x905000, ORect(0, 0, 3, 3));  // 4 rows
    // red +32 a row, green -43 (-175 / 4 truncated toward zero), blue 0
    EXPECT_EQ(c.at(0, 0), 0x10FF00u);
    // Row 3 is red 16 + 3 x 32 = 0x70 and green 255 - 3 x 43 = 126 = 0x7E.
    EXPECT_EQ(c.at(0, 1), 0x30D400u);
    EXPECT_EQ(c.at(0, 3), 0x707E00u);
}

TEST(Gradients, HorizontalStepsByColumn) {
    Canvas c(0x777777, 20, 4);
    // Columns 2 to 18 are 17 columns, so blue steps by 15 across them. Every row of the rectangle
    // gets the same value in a column.
    fillHorizontalGradient(c.surface.get(), 0x000000, 0x0000FF, ORect(2, 1, 18, 2));  // 17 columns
    for (int k = 0; k < 17; ++k) {
        EXPECT_EQ(c.at(2 + k, 1), uint32_t(15 * k)) << k;
        EXPECT_EQ(c.at(2 + k, 2), uint32_t(15 * k)) << k;
    }
    EXPECT_EQ(c.at(2, 0), 0x777777u);
    EXPECT_EQ(c.at(19, 1), 0x777777u);
}

TEST(Gradients, MirroredTurnsBackAtTheMiddle) {
    struct Case {
        int rows;
        std::vector<int> blue;
    } cases[] = {
        {5, {0, 40, 80, 40, 0}},
        {4, {0, 100, 50, 0}},
        {1, {0}},
        {2, {100, 0}},
    };
    for (const Case& k : cases) {
        Canvas c(0x777777, 4, 12);
        // Each case fills rows 3 to 3 + rows - 1 and compares the blue of column 1 with the
        // expected list. The rows just above and below must keep the fill.
        fillMirroredGradient(c.surface.get(), 0x000000, 0x000064, ORect(0, 3, 3, 3 + k.rows - 1));
        EXPECT_EQ(blueRows(c, 1, 3, 3 + k.rows - 1), k.blue) << k.rows << " rows";
        EXPECT_EQ(c.at(1, 2), 0x777777u);
        EXPECT_EQ(c.at(1, 3 + k.rows), 0x777777u);
    }
}

TEST(Gradients, NothingForAnEmptyRectangleAndClippedToTheSurface) {
    Canvas c(0x777777, 8, 8);
    // These rectangles have their second corner before the first, so each is empty and all 64
    // pixels keep the fill.
    fillVerticalGradient(c.surface.get(), 0, 0xFFFFFF, ORect(0, 5, 7, 4));
    fillMirroredGradient(c.surface.get(), 0, 0xFFFFFF, ORect(0, 5, 7, 4));
    fillHorizontalGradient(c.surface.get(), 0, 0xFFFFFF, ORect(5, 0, 4, 7));
    EXPECT_EQ(c.countOf(0x777777), 64);
    // Partly and wholly off the surface: clipped, no stray writes.
    fillVerticalGradient(c.surface.get(), 0, 0, ORect(-100, -100, 100, 100));
    EXPECT_EQ(c.countOf(0), 64);
    // Both rectangles lie wholly outside the 8 x 8 surface. Any white pixel afterwards would lower
    // the count of black ones below 64.
    fillHorizontalGradient(c.surface.get(), 0xFFFFFF, 0xFFFFFF, ORect(-3000, -3000, -1, -1));
    fillMirroredGradient(c.surface.get(), 0xFFFFFF, 0xFFFFFF, ORect(8, 8, 3000, 3000));
    EXPECT_EQ(c.countOf(0), 64);
}
