/*
 * Exercises the drawing routines of a 24-bit OSurface: the per-pixel blend rules for alpha, faded
 * and shadow images, the whole-pixel and bilinear sub-pixel blitters, keyed drawing, clipping
 * against the surface and a limit rectangle, fills and lines. Canvas holds a 32 x 24 surface that
 * stays locked for the canvas's whole life. Sequence drives both fillSpriteLike and soil, so every
 * run draws the same images onto the same backgrounds. expectTheRule builds the whole expected
 * canvas from a reference rule before it draws, then compares every pixel. withEachKindOfRow
 * repeats a check with the plain rows and, where the processor has them, the vector rows, then
 * puts the flag back.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/surface.h"
#include "support/fixtures.h"

namespace {

// The constructor locks the surface and fills it, and the destructor unlocks it, so test bodies
// draw and read through a locked surface without pairing the calls themselves.
struct Canvas {
    std::unique_ptr<OSurface> surface{OSurface::create(32, 24, 24)};
    explicit Canvas(uint32_t colour = 0) {
        surface->lock();
        surface->fill(colour);
    }
    ~Canvas() { surface->unlock(); }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
};

// Repeats the byte in all three channels, so grey(127) is 0x7F7F7F.
uint32_t grey(int v) { return uint32_t(v) * 0x010101u; }

// A small fixed pseudo-random sequence.
struct Sequence {
    // The fixed starting seed makes each test see the same images and canvases on every run.
    uint32_t seed = 7;
    uint32_t operator()() {
        seed = seed * 1103515245u + 12345u;
        // Only the upper 16 bits of the new seed are returned, so each value is below 65536.
        return seed >> 16;
    }
};

// A sprite-like mask: runs of transparent, opaque and blended bytes, up to a
// dozen long; a masked image also gets pixels of every colour.
void fillSpriteLike(OImage* image, Sequence& next) {
    const int count = image->width * image->height;
    uint8_t* mask = image->mask->data;
    for (int i = 0; i < count;) {
        // A run is 1 to 12 bytes long; pick 0 gives mask 0 (the rules draw the image fully), pick
        // 1 gives 255 (the destination is kept), and picks 2 and 3 give a fresh byte for each
        // place in the run.
        const uint32_t pick = next() % 4, length = 1 + next() % 12;
        // The i < count test cuts the last run short so it cannot pass the end of the mask.
        for (uint32_t k = 0; k < length && i < count; ++k, ++i)
            mask[i] = pick == 0 ? 0 : pick == 1 ? 255 : uint8_t(next() % 256);
    }
    // Only masked images have pixel data; the multiplier spreads a 16-bit sequence value over all
    // three colour bytes.
    if (image->kind == IMAGE_MASKED)
        for (int k = 0; k < count; ++k) test::setPixel(image, k % image->width, k / image->width, next() * 2654435761u);
}

// Every pixel of the canvas a colour of the sequence.
void soil(Canvas& canvas, Sequence& next) {
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // The bytes are written straight through pixelAt, low byte of c first, which is the
            // channel order the reference rules read back through colourAt.
            uint8_t* d = canvas.surface->pixelAt(x, y);
            const uint32_t c = next() * 2246822519u;
            d[0] = uint8_t(c), d[1] = uint8_t(c >> 8), d[2] = uint8_t(c >> 16);
        }
}

}  // namespace

// One pixel drawn at (3, 3) onto a canvas filled with destination: shadow images always go through
// drawShadow, other kinds through drawAlphaFaded when opacity is 0 or more.
struct PixelCase {
    const char* name;
    uint8_t kind;
    uint32_t source;
    uint8_t mask;
    int opacity;  // -1: the plain blitter of the kind
    uint32_t destination;
    uint32_t expected;
};

// Worked case: with m = 128 and black (0) on white (255), the result is 0 + (128 x 255) >> 8 =
// 127; white on black gives 255 + (-32640 >> 8) = 127, because the shift rounds down.
TEST(Blitters, PerPixelRules) {
    const PixelCase cases[] = {
        {"alpha m=128 black on white", IMAGE_MASKED, 0x000000, 128, -1, 0xFFFFFF, grey(127)},
        {"alpha m=128 white on black", IMAGE_MASKED, 0xFFFFFF, 128, -1, 0x000000, grey(127)},
        {"alpha m=0 copies", IMAGE_MASKED, 0x123456, 0, -1, 0xFFFFFF, 0x123456},
        {"alpha m=255 skips", IMAGE_MASKED, 0x123456, 255, -1, 0xABCDEF, 0xABCDEF},
        {"faded white on black", IMAGE_MASKED, 0xFFFFFF, 0, 255, 0x000000, grey(253)},
        {"faded black on white", IMAGE_MASKED, 0x000000, 0, 255, 0xFFFFFF, grey(1)},
        {"faded opacity 0", IMAGE_MASKED, 0xFFFFFF, 0, 0, 0x404040, 0x404040},
        {"shadow m=128 halves", IMAGE_SHADOW, 0, 128, -1, grey(200), grey(100)},
        {"shadow m=255 leaves", IMAGE_SHADOW, 0, 255, -1, grey(200), grey(200)},
        {"shadow m=0 blackens", IMAGE_SHADOW, 0, 0, -1, grey(200), 0},
    };
    for (const PixelCase& c : cases) {
        Canvas canvas(c.destination);
        OImage* image = test::makeImage(c.kind, 1, 1, c.source, c.mask);
        if (c.kind == IMAGE_SHADOW) canvas.surface->drawShadow(image, 3, 3);
        else if (c.opacity >= 0) canvas.surface->drawAlphaFaded(image, 3, 3, c.opacity);
        else canvas.surface->drawAlpha(image, 3, 3);
        EXPECT_EQ(canvas.at(3, 3), c.expected) << c.name;
        // The image is 1 x 1, so the pixel to its right must keep the fill colour.
        EXPECT_EQ(canvas.at(4, 3), c.destination) << c.name << ": a neighbour changed";
        delete image;
    }
}

// Sprite-like images of each width and both kinds (alpha, shadow), drawn
// at clipped places and through a limit onto a soiled canvas: draw(canvas,
// image, x, y, limit) must give, pixel for pixel, what rule(image, ix, iy,
// pixel before) gives at each image place it covers; the image's last
// `reach` columns and rows are read as samples only.
template <typename Draw, typename Rule>
void expectTheRule(std::initializer_list<int> widths, int reach, Draw draw, Rule rule) {
    // One sequence serves every width and place, so each case gets a different image and
    // background that are still the same on every run.
    Sequence next;
    for (const int w : widths)
        for (const uint8_t kind : {IMAGE_MASKED, IMAGE_SHADOW}) {
            const int h = 5;
            std::unique_ptr<OImage> image(test::makeImage(kind, w, h));
            fillSpriteLike(image.get(), next);
            const struct {
                int x, y;
                bool limited;
            } places[] = {{3, 2, false}, {-3, -2, false}, {30 - w / 2, 20, false}, {2, 1, true}};
            for (const auto& at : places) {
                SCOPED_TRACE(testing::Message() << "width " << w << (kind == IMAGE_SHADOW ? " shadow" : " alpha")
                                                << " at " << at.x << "," << at.y);
                Canvas canvas;
                soil(canvas, next);
                // Right and bottom edges count as inside, as the fill cases show, so the limit
                // keeps the image's inner columns and its second and third rows; for widths 1 and
                // 2 it covers nothing.
                const ORect limit(at.x + 1, at.y + 1, at.x + w - 2, at.y + 2);
                std::vector<uint32_t> want(32 * 24);
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 32; ++x) {
                        uint32_t& pixel = want[size_t(y * 32 + x)];
                        pixel = canvas.at(x, y);
                        const int ix = x - at.x, iy = y - at.y;
                        // Places in the last `reach` columns and rows are expected untouched,
                        // since a bilinear pixel also reads the samples one to its right and one
                        // below it.
                        if (ix < 0 || iy < 0 || ix >= w - reach || iy >= h - reach) continue;
                        if (at.limited && !limit.contains(x, y)) continue;
                        pixel = rule(*image, ix, iy, pixel);
                    }
                // The drawing comes after the whole expectation is built, because the rule needs
                // each pixel as it was before drawing.
                draw(canvas, *image, at.x, at.y, at.limited ? &limit : nullptr);
                int wrong = 0;
                for (int y = 0; y < 24; ++y)
                    for (int x = 0; x < 32; ++x)
                        if (canvas.at(x, y) != want[size_t(y * 32 + x)] && wrong++ == 0)
                            ADD_FAILURE() << "first wrong pixel " << x << "," << y;
                EXPECT_EQ(wrong, 0);
            }
        }
}

// Runs the body with the plain rows, then with the vector rows where the
// processor has them.
template <typename Body>
void withEachKindOfRow(Body body) {
    // The flag is shared by every surface, so its value is saved here and restored after both
    // passes for the tests that follow.
    const bool vector = OSurface::vectorBlits;
    for (const bool useVector : {false, true}) {
        if (useVector && !vector) continue;
        SCOPED_TRACE(useVector ? "vector rows" : "plain rows");
        OSurface::vectorBlits = useVector;
        body();
    }
    OSurface::vectorBlits = vector;
}

// The whole-pixel blitters walk the masks a run at a time, or eight pixels
// at a time with vector instructions where the processor has them.
TEST(Blitters, MaskRunsGiveWhatThePerPixelRulesGive) {
    withEachKindOfRow([] {
        // The widths fall on either side of 8, 16 and 40, so a row with eight pixels at a time
        // leaves a tail of every kind.
        expectTheRule(
            {1, 7, 8, 9, 17, 41}, 0,
            [](Canvas& canvas, const OImage& image, int x, int y, const ORect* limit) {
                if (image.kind == IMAGE_SHADOW) canvas.surface->drawShadow(&image, x, y, limit);
                else canvas.surface->drawAlpha(&image, x, y, limit);
            },
            [](const OImage& image, int ix, int iy, uint32_t before) {
                const int at = iy * image.width + ix, m = image.mask->data[at];
                // In this rule a mask of 255 keeps the destination, 0 copies the image pixel, and
                // values in between move the pixel toward the destination by m / 256; a shadow
                // instead scales the destination by m / 256.
                if (m == 255) return before;
                uint32_t out = 0;
                for (int ch = 0; ch < 3; ++ch) {
                    const int d = int(before >> (8 * ch)) & 255;
                    // Pixel bytes are in canvas channel order, three per place; shadow images have
                    // no pixels, so p stays 0.
                    const int p = image.pixels ? image.pixels->data[at * 3 + ch] : 0;
                    const int v = image.kind == IMAGE_SHADOW ? (d * m) >> 8 : m == 0 ? p : p + ((m * (d - p)) >> 8);
                    out |= uint32_t(uint8_t(v)) << (8 * ch);
                }
                return out;
            });
    });
}

// The sub-pixel blitters at fractions that weigh all four samples or only
// two of them, with each kind of row.
TEST(Blitters, SubPixelBlittersGiveWhatThePerPixelBilinearRuleGives) {
    const struct {
        int fx, fy;
    } fractions[] = {{77, 200}, {0, 130}, {128, 0}, {255, 1}};
    withEachKindOfRow([&] {
        for (const auto& f : fractions) {
            SCOPED_TRACE(testing::Message() << "fraction " << f.fx << "," << f.fy);
            const uint32_t ux = uint32_t(f.fx), uy = uint32_t(f.fy);
            // The four weights always add up to 256 x 256 = 65536, so a shift by 16 turns a
            // weighted sum back into one byte; at fractions 0, 0 all of it falls on sample (1, 1).
            const uint32_t weight[4] = {ux * uy, (256 - ux) * uy, ux * (256 - uy), (256 - ux) * (256 - uy)};
            expectTheRule(
                {2, 7, 9, 17, 41}, 1,
                [&](Canvas& canvas, const OImage& image, int x, int y, const ORect* limit) {
                    if (image.kind == IMAGE_SHADOW) canvas.surface->drawShadowSub(&image, x, y, f.fx, f.fy, limit);
                    else canvas.surface->drawAlphaSub(&image, x, y, f.fx, f.fy, limit);
                },
                [&](const OImage& image, int ix, int iy, uint32_t before) {
                    const int w = image.width;
                    // The samples are (ix, iy), (ix + 1, iy), (ix, iy + 1) and (ix + 1, iy + 1),
                    // matching the order of the weights.
                    const int taps[4] = {iy * w + ix, iy * w + ix + 1, (iy + 1) * w + ix, (iy + 1) * w + ix + 1};
                    uint32_t m = 0;
                    for (int t = 0; t < 4; ++t) m += weight[t] * image.mask->data[taps[t]];
                    m >>= 16;
                    // Only four masks of 255 can give 255 here, because the weights add up to
                    // exactly 65536.
                    if (m == 255) return before;
                    uint32_t out = 0;
                    for (int ch = 0; ch < 3; ++ch) {
                        const int d = int(before >> (8 * ch)) & 255;
                        uint32_t sum = 0;
                        if (image.kind == IMAGE_MASKED)
                            for (int t = 0; t < 4; ++t) sum += weight[t] * image.pixels->data[taps[t] * 3 + ch];
                        const int p = int(sum >> 16);
                        // Unlike the whole-pixel rule there is no m == 0 case, since (d - p) x 0
                        // already leaves p.
                        const int v = image.kind == IMAGE_SHADOW ? (d * int(m)) >> 8 : p + (((d - p) * int(m)) >> 8);
                        out |= uint32_t(uint8_t(v)) << (8 * ch);
                    }
                    return out;
                });
        }
    });
}

TEST(Blitters, KeyedSkipsTheKeyColour) {
    Canvas canvas(0x111111);
    // Pixel (0, 0) keeps the colour the image was made with, which is also the key, so the canvas
    // under it must stay 0x111111.
    OImage* image = test::makeImage(IMAGE_KEYED, 2, 1, 0xFF00FF);
    image->key = 0xFF00FF;
    test::setPixel(image, 1, 0, 0x00FF00);
    canvas.surface->drawKeyed(image, 0, 0);
    EXPECT_EQ(canvas.at(0, 0), 0x111111u);
    EXPECT_EQ(canvas.at(1, 0), 0x00FF00u);
    delete image;
}

TEST(Blitters, BilinearAtZeroFractionsTakesTheLowerRightSample) {
    Canvas canvas(0);
    OImage* image = test::makeImage(IMAGE_MASKED, 3, 3, 0x000000, 0);
    test::setPixel(image, 1, 1, 0xFF8040);
    canvas.surface->drawAlphaSub(image, 5, 5, 0, 0);
    // At fractions 0 the canvas place (5, 5) is image place (0, 0), which draws sample (1, 1) with
    // its full weight.
    EXPECT_EQ(canvas.at(5, 5), 0xFF8040u);  // image sample (1, 1)
    EXPECT_EQ(canvas.at(6, 6), 0u);
    EXPECT_EQ(canvas.at(7, 7), 0u) << "covers only width - 1 by height - 1";
    delete image;
}

TEST(Blitters, BilinearBlendsWithTheWeights) {
    Canvas canvas(0);
    OImage* image = test::makeImage(IMAGE_MASKED, 2, 2, 0x000000, 0);
    test::setPixel(image, 0, 0, 0xFFFFFF);
    // fx = fy = 128: a quarter of the weight on sample (0, 0).
    canvas.surface->drawAlphaSub(image, 0, 0, 128, 128);
    // Each weight is 128 x 128 = 16384, a quarter of 65536, so 16384 x 255 >> 16 = 63.
    EXPECT_EQ(canvas.at(0, 0), grey(63));
    delete image;
}

// A 2 x 2 image drawn bilinearly at (3, 3) covers the one pixel (3, 3),
// blending its four samples, (0, 0), (1, 0), (0, 1) and (1, 1), with the
// weights fx fy, (256 - fx) fy, fx (256 - fy) and (256 - fx)(256 - fy).
struct BilinearCase {
    const char* name;
    uint32_t colours[4];  // the samples in that order (the faded blitter only)
    uint8_t masks[4];
    int fx, fy, opacity;
    uint32_t destination;
    uint32_t expected;
};

// Index i is the sample (i % 2, i / 2); colours are set only when the kind has pixel data, so
// shadow cases leave them empty.
OImage* bilinearImage(uint8_t kind, const BilinearCase& c) {
    OImage* image = test::makeImage(kind, 2, 2);
    for (int i = 0; i < 4; ++i) {
        if (image->pixels) test::setPixel(image, i % 2, i / 2, c.colours[i]);
        image->mask->data[i] = c.masks[i];
    }
    return image;
}

void expectOnlyThePixelDrawn(const Canvas& canvas, const BilinearCase& c) {
    EXPECT_EQ(canvas.at(3, 3), c.expected) << c.name;
    // The 4 x 4 block around (3, 3) checks that the bilinear draw of a 2 x 2 image writes only its
    // one pixel.
    for (int x = 2; x <= 5; ++x)
        for (int y = 2; y <= 5; ++y)
            if (x != 3 || y != 3) {
                EXPECT_EQ(canvas.at(x, y), c.destination) << c.name << " at " << x << ", " << y;
            }
}

TEST(Blitters, AlphaFadedSubBlendsTheWeightedSamplesByMaskAndOpacity) {
    const uint32_t W = 0xFFFFFF;
    const BilinearCase cases[] = {
        // S 255, M 0, w 255 x 255: 0 + (65025 x 255) >> 16.
        {"fractions 0 take sample (1, 1)", {0, 0, 0, W}, {255, 255, 255, 0}, 0, 0, 255, 0, grey(253)},
        // Weights 12288, 36864, 4096, 12288: S (47, 143, 15), M 63, w 200 x 192;
        // darkening channels round down: 128 + (38400 x -81) >> 16 = 80.
        {"weighted samples, mask and opacity", {0xFF0000, 0x00FF00, 0x0000FF, 0}, {0, 0, 255, 255}, 64, 192, 200,
         0x808080, 0x50883D},
        // Sample (0, 0) weighs 65025: S 253, M (2 x 65025 + 255) >> 16 = 1, w 255 x 254.
        {"fractions 255 lean on sample (0, 0)", {W, 0, 0, 0}, {0, 255, 255, 255}, 255, 255, 255, 0, grey(250)},
        {"opacity 0 leaves the destination", {W, W, W, W}, {0, 0, 0, 0}, 128, 128, 0, 0x404040, 0x404040},
        {"a mask of 255 skips the pixel", {W, W, W, W}, {255, 255, 255, 255}, 100, 30, 255, 0x404040, 0x404040},
    };
    for (const BilinearCase& c : cases) {
        Canvas canvas(c.destination);
        OImage* image = bilinearImage(IMAGE_MASKED, c);
        canvas.surface->drawAlphaFadedSub(image, 3, 3, c.fx, c.fy, c.opacity);
        expectOnlyThePixelDrawn(canvas, c);
        delete image;
    }
}

TEST(Blitters, ShadowSubDarkensByTheWeightedMask) {
    const uint32_t D = 0xC86432;  // 200, 100, 50
    const BilinearCase cases[] = {
        {"fractions 0 take mask sample (1, 1)", {}, {0, 0, 0, 128}, 0, 0, 0, grey(200), grey(100)},
        // M (12288 x 255 + 36864 x 128 + 12288 x 64) >> 16 = 131: (200, 100, 50) x 131 >> 8.
        {"weighted mask samples", {}, {255, 128, 0, 64}, 64, 192, 0, D, 0x663319},
        // M (65025 x 255 + 2 x 255 x 255) >> 16 = 254: still darkened.
        {"a mask just below 255", {}, {255, 255, 255, 0}, 255, 255, 0, D, 0xC66331},
        {"a mask of 255 skips the pixel", {}, {255, 255, 255, 255}, 64, 192, 0, D, D},
        {"a mask of 0 blackens", {}, {0, 0, 0, 0}, 64, 192, 0, D, 0},
    };
    for (const BilinearCase& c : cases) {
        Canvas canvas(c.destination);
        OImage* image = bilinearImage(IMAGE_SHADOW, c);
        canvas.surface->drawShadowSub(image, 3, 3, c.fx, c.fy);
        expectOnlyThePixelDrawn(canvas, c);
        delete image;
    }
}

TEST(Blitters, ClipsAtEverySurfaceEdge) {
    Canvas canvas(0);
    OImage* image = test::makeImage(IMAGE_OPAQUE, 8, 4, 0);
    // Each column holds its own number plus one, so a canvas value shows which image column was
    // copied there.
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 4; ++y) test::setPixel(image, x, y, uint32_t(x + 1));
    canvas.surface->drawOpaque(image, -5, 0);
    // Drawn at x = -5, canvas column 0 shows image column 5 and column 2 shows column 7, the last
    // one, so column 3 stays black.
    EXPECT_EQ(canvas.at(0, 0), 6u) << "the first five columns are cut";
    EXPECT_EQ(canvas.at(2, 0), 8u);
    EXPECT_EQ(canvas.at(3, 0), 0u);
    canvas.surface->drawOpaque(image, 28, 22);
    // At (28, 22) only a 4 x 2 corner fits, and canvas (31, 23) is image place (3, 1).
    EXPECT_EQ(canvas.at(31, 23), 4u);
    const ORect limit(-3, 10, 2, 40);
    // The limit starts left of the surface; drawn at -4, canvas column 0 is image column 4 and the
    // limit's right edge, 2, is the last column drawn.
    canvas.surface->drawOpaque(image, -4, 10, &limit);
    EXPECT_EQ(canvas.at(0, 10), 5u) << "reads image column limit.left - x after the cut";
    EXPECT_EQ(canvas.at(2, 13), 7u);
    EXPECT_EQ(canvas.at(3, 10), 0u);
    delete image;
}

TEST(Blitters, LimitOutsideTheImageReadsNothingOutsideIt) {
    Canvas canvas(0);
    OImage* image = test::makeImage(IMAGE_OPAQUE, 2, 2, 0xFFFFFF);
    const ORect limit(0, 0, 20, 20);
    // The limit is far larger than the 2 x 2 image, so only canvas places (4, 4) to (5, 5) may
    // change.
    canvas.surface->drawOpaque(image, 4, 4, &limit);
    EXPECT_EQ(canvas.at(5, 5), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(6, 6), 0u);
    delete image;
}

TEST(Blitters, ImageWithoutItsDataDrawsNothing) {
    Canvas canvas(0x222222);
    OImage* shadow = test::makeImage(IMAGE_SHADOW, 2, 2, 0, 0);
    // A shadow image has only a mask, so drawAlpha has no pixels to draw and must leave the canvas
    // unchanged.
    canvas.surface->drawAlpha(shadow, 0, 0);  // no pixel data
    EXPECT_EQ(canvas.at(0, 0), 0x222222u);
    delete shadow;
}

TEST(Blitters, UnlockedSurfaceIsNotTouched) {
    Canvas canvas(0x333333);
    canvas.surface->unlock();
    canvas.surface->fillRect(0xFFFFFF, ORect(0, 0, 5, 5));
    // Locking again pairs with the Canvas destructor's unlock and lets colourAt read the pixel.
    canvas.surface->lock();
    EXPECT_EQ(canvas.at(0, 0), 0x333333u);
}

struct FillCase {
    ORect rect;
    // Only row 0 is checked; each rect's top and bottom are 0 and its right edge counts as inside.
    int firstColumn, lastColumn;  // -1: nothing filled
};

TEST(Blitters, FillRectClipsAndIgnoresInvertedRectangles) {
    // The first case is clipped to columns 0 to 10, the second has left past right, the third is
    // clipped to 30 to 31, and the fourth lies wholly right of the 32-pixel surface.
    const FillCase cases[] = {
        {ORect(-5, 0, 10, 0), 0, 10},
        {ORect(10, 0, 5, 0), -1, -1},
        {ORect(30, 0, 40, 0), 30, 31},
        {ORect(40, 0, 50, 0), -1, -1},
    };
    for (const FillCase& c : cases) {
        Canvas canvas(0);
        canvas.surface->fillRect(0xFFFFFF, c.rect);
        for (int x = 0; x < 32; ++x) {
            const bool inside = c.firstColumn >= 0 && x >= c.firstColumn && x <= c.lastColumn;
            EXPECT_EQ(canvas.at(x, 0), inside ? 0xFFFFFFu : 0u) << "column " << x;
        }
    }
}

TEST(Blitters, LinesAreHorizontalOrVerticalOnly) {
    Canvas canvas(0);
    // The ends are given in reverse order and both are drawn, so rows 3 to 9 change.
    canvas.surface->drawLine(5, 9, 5, 3, 0xFF0000);
    for (int y = 0; y < 12; ++y) EXPECT_EQ(canvas.at(5, y), y >= 3 && y <= 9 ? 0xFF0000u : 0u) << y;
    // A diagonal line draws nothing at all.
    canvas.surface->drawLine(1, 1, 4, 4, 0x00FF00);
    EXPECT_EQ(canvas.at(1, 1), 0u);
    EXPECT_EQ(canvas.at(2, 2), 0u);
    canvas.surface->drawLine(8, 0, 2, 0, 0x0000FF);
    EXPECT_EQ(canvas.at(2, 0), 0x0000FFu);
    EXPECT_EQ(canvas.at(8, 0), 0x0000FFu);
}

TEST(Blitters, ClippedLinesStayInTheirRectangle) {
    Canvas canvas(0);
    const ORect limit(10, 10, 20, 20);
    // Both lines miss the limit entirely, so the whole canvas must still be black.
    canvas.surface->drawLineClipped(5, 0, 5, 30, 0xFFFFFF, limit);  // left of it
    canvas.surface->drawLineClipped(0, 25, 30, 25, 0xFFFFFF, limit);  // below it
    for (int x = 0; x < 32; ++x)
        for (int y = 0; y < 24; ++y) ASSERT_EQ(canvas.at(x, y), 0u);
    // The line runs across the whole surface but is cut to the limit's columns 10 to 20, both ends
    // included.
    canvas.surface->drawLineClipped(0, 15, 30, 15, 0xFFFFFF, limit);
    EXPECT_EQ(canvas.at(9, 15), 0u);
    EXPECT_EQ(canvas.at(10, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(20, 15), 0xFFFFFFu);
    EXPECT_EQ(canvas.at(21, 15), 0u);
}
