// The archive and sounds the artwork tool made for this build, read as
// the game reads them: every picture the game and the toolkit use must
// exist in the kind they draw it with and agree with where they put it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/text.h"

namespace {

class GeneratedArchive : public ::testing::Test {
protected:
    static OResourceBank* bank;
    static std::string build;

    static void SetUpTestSuite() {
        const char* dir = getenv("SANDY_BUILD_DIR");
        if (!dir) return;
        build = dir;
        const std::string saved = dataDirectory;
        textCopy(dataDirectory, (build + "/").c_str());
        bank = OResourceBank::create("640x480");
        textCopy(dataDirectory, saved.c_str());
    }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    void SetUp() override {
        if (!bank) GTEST_SKIP() << "SANDY_BUILD_DIR is not set";
    }

    static int mask(const OImage* i, int x, int y) { return i->maskData()[y * i->width + x]; }
    static uint32_t colour(const OImage* i, int x, int y) {
        const uint8_t* p = i->pixelData() + (y * i->width + x) * 3;
        return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
    // The beach picture put together from its 16 tiles.
    static uint32_t beach(int x, int y) { return colour(bank->image(370 + (y / 120) * 4 + x / 160), x % 160, y % 120); }
    static bool borderIsClear(const OImage* i) {
        for (int x = 0; x < i->width; ++x)
            if (mask(i, x, 0) != 255 || mask(i, x, i->height - 1) != 255) return false;
        for (int y = 0; y < i->height; ++y)
            if (mask(i, 0, y) != 255 || mask(i, i->width - 1, y) != 255) return false;
        return true;
    }
};

OResourceBank* GeneratedArchive::bank = nullptr;
std::string GeneratedArchive::build;

int channelDistance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d += abs(int((a >> s) & 255) - int((b >> s) & 255));
    return d;
}

TEST_F(GeneratedArchive, EveryImageHasTheKindItIsDrawnWith) {
    struct Range {
        int first, last;
        uint8_t kind;
        const char* what;
    } ranges[] = {
        {0, 11, IMAGE_PALETTED, "skin"},         {12, 234, IMAGE_OPAQUE, "dialog font"},
        {235, 235, IMAGE_MASKED, "logo"},        {236, 353, IMAGE_MASKED, "ball and heads"},
        {354, 385, IMAGE_OPAQUE, "tiles"},       {386, 396, IMAGE_MASKED, "score glyphs"},
        {397, 397, IMAGE_OPAQUE, "menu button"}, {398, 398, IMAGE_MASKED, "net over the players"},
        {399, 399, IMAGE_SHADOW, "net's shadow"}, {400, 406, IMAGE_MASKED, "banners, ship, islands"},
        {407, 408, IMAGE_SHADOW, "shadows"},     {409, 413, IMAGE_OPAQUE, "toolbar buttons"},
        {414, 431, IMAGE_MASKED, "labels, banners, marks"},
    };
    ASSERT_EQ(bank->imageCount, 432);
    for (const Range& r : ranges)
        for (int n = r.first; n <= r.last; ++n) {
            const OImage* i = bank->image(n);
            ASSERT_NE(i, nullptr) << n;
            EXPECT_EQ(i->kind, r.kind) << r.what << " " << n;
            EXPECT_GT(i->width, 0) << n;
            EXPECT_GT(i->height, 0) << n;
            if (i->kind == IMAGE_PALETTED) {
                EXPECT_NE(i->indexData(), nullptr) << n;
            } else if (i->kind != IMAGE_SHADOW) {
                EXPECT_NE(i->pixelData(), nullptr) << n;
            }
            if (i->kind != IMAGE_OPAQUE) {
                EXPECT_NE(i->maskData(), nullptr) << n;
            }
        }
    for (int n = 354; n <= 385; ++n) {
        EXPECT_EQ(bank->width(n), 160) << n;
        EXPECT_EQ(bank->height(n), 120) << n;
    }
    EXPECT_LE(bank->width(235), 600);
    EXPECT_LE(bank->height(235), 200);
}

TEST_F(GeneratedArchive, SkinIsPalettedWithTheEdgesTheToolkitReadsBack) {
    for (int n = 0; n <= 11; ++n) {
        const OImage* i = bank->image(n);
        for (int p = 0; p < i->width * i->height; ++p) EXPECT_LE(i->indexData()[p], 254) << n;
    }
    for (int n : {1, 2, 3, 5, 6, 7}) {
        const int first = n < 4 ? 0 : 4;
        EXPECT_EQ(bank->width(n), bank->width(first)) << n;
        EXPECT_EQ(bank->height(n), bank->height(first)) << n;
    }
    // Group box: the edges continue the corners' end pixels.
    const OImage* g = bank->image(0);
    EXPECT_EQ(mask(g, g->width - 1, 0), 0);
    EXPECT_EQ(mask(g, 0, g->height - 1), 0);
    // Bevel: bands take the last column or row of a corner, the face the
    // first pixel of the bottom-right corner.
    const OImage* tl = bank->image(4);
    for (int k = 0; k < tl->height; ++k) {
        EXPECT_EQ(mask(tl, tl->width - 1, k), 0) << k;
        EXPECT_EQ(mask(bank->image(6), tl->width - 1, k), 0) << k;
    }
    for (int k = 0; k < tl->width; ++k) {
        EXPECT_EQ(mask(tl, k, tl->height - 1), 0) << k;
        EXPECT_EQ(mask(bank->image(5), k, tl->height - 1), 0) << k;
    }
    EXPECT_EQ(mask(bank->image(7), 0, 0), 0);
}

TEST_F(GeneratedArchive, GlyphsAreBlackInkOfOneHeightForEveryByte) {
    const int height = bank->height(12);
    EXPECT_EQ(height, 12);
    for (int c = 33; c <= 255; ++c) {
        if (c == 127) continue;
        const int n = 12 + (c - 33);
        const OImage* g = bank->image(n);
        ASSERT_NE(g, nullptr) << c;
        EXPECT_EQ(g->height, height) << c;
        int ink = 0;
        for (int y = 0; y < g->height; ++y)
            for (int x = 0; x < g->width; ++x) {
                const uint32_t v = colour(g, x, y);
                EXPECT_TRUE(v == 0 || v == 0xFFFFFF) << c;
                ink += v == 0;
            }
        if (c != 255) {  // 255 is the no-break space
            EXPECT_GT(ink, 0) << "byte " << c << " has no ink";
        }
    }
    EXPECT_EQ(bank->height(106), height);  // byte 127
    for (int n : {113, 118, 122, 125}) EXPECT_GT(bank->width(n), 4) << "arrow " << n;
}

// Dialogs are sized in widths of "W" and fixed-width text takes its cell:
// "W" is the widest letter, every letter and digit (the French ones too)
// fits its cell, and its ink keeps a blank column from the next glyph.
TEST_F(GeneratedArchive, TheCellOfWHoldsEveryLetterAndDigit) {
    const int w = bank->width(12 + ('W' - 33));
    std::string letters = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The French letters of code page 850, small and capital (0x8B, the
    // scroll bar's down arrow, excepted).
    for (int c : {0x80, 0x82, 0x83, 0x85, 0x87, 0x88, 0x89, 0x8A, 0x8C, 0x90, 0x93, 0x96, 0x97, 0xB6, 0xB7, 0xD2,
                  0xD3, 0xD4, 0xD7, 0xD8, 0xE2, 0xEA, 0xEB})
        letters += char(c);
    for (unsigned char c : letters) EXPECT_LE(bank->width(12 + ((c - 33) & 255)), w) << "byte " << int(c);
    EXPECT_GE(w, bank->width(12 + ('m' - 33)));
    const OImage* g = bank->image(12 + ('W' - 33));
    int inkLeft = g->width;
    for (int y = 0; y < g->height; ++y)
        for (int x = 0; x < g->width; ++x)
            if (colour(g, x, y) == 0) inkLeft = std::min(inkLeft, x);
    EXPECT_GE(inkLeft, 1) << "the ink of W starts in its first column";
}

TEST_F(GeneratedArchive, SpritesAtSubPixelPlacesHaveAClearBorder) {
    for (int n : {403, 404, 407, 408}) EXPECT_TRUE(borderIsClear(bank->image(n))) << n;
}

TEST_F(GeneratedArchive, ScoreGlyphsAndResultPicturesShareTheirHeights) {
    for (int n = 386; n <= 396; ++n) EXPECT_EQ(bank->height(n), 17) << n;
    // Two-player mode measures the banner of the side that lost, then shows 431.
    EXPECT_EQ(bank->height(400), bank->height(431));
    // Ball frames: one shape, turned.
    for (int n = 237; n <= 239; ++n) {
        EXPECT_EQ(bank->width(n), bank->width(236));
        EXPECT_EQ(bank->height(n), bank->height(236));
    }
    EXPECT_EQ(bank->width(236), 41);  // radius 19 around its centre pixel
    // A World Cup won right after start-up spaces the bonus rows by three
    // times the height of image 0: the labels must fit in that.
    for (int n : {414, 415, 421}) EXPECT_LE(bank->height(n), 3 * bank->height(0)) << n;
    // The level and stage marks sit between the right score and the toolbar.
    for (int n = 422; n <= 430; ++n) {
        const int left = 449 - bank->width(n) / 2;
        EXPECT_GT(left, 360 + 2 * bank->width(386)) << n;
        EXPECT_LT(left + bank->width(n), 547) << n;
    }
}

// Where the game puts a head frame: the hot spot of the fall and stretch
// tables, the centre for most others; rising (image 40) is shown both ways.
TEST_F(GeneratedArchive, HeadFramesAreDrawnAroundTheirHotSpots) {
    const int fall[2][2][11] = {
        {{30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30}, {30, 30, 31, 33, 31, 32, 30, 30, 30, 30, 31}},
        {{56, 56, 57, 57, 56, 56, 57, 57, 56, 56, 56}, {30, 30, 31, 31, 30, 32, 30, 30, 30, 30, 30}},
    };
    const int stretch[2][2][9] = {
        {{48, 40, 38, 37, 39, 42, 47, 54, 57}, {36, 38, 43, 48, 52, 54, 55, 53, 44}},
        {{47, 56, 59, 58, 57, 54, 48, 42, 40}, {36, 39, 44, 48, 52, 54, 56, 50, 43}},
    };
    const int rise[2][2] = {{53, 39}, {43, 39}};
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 57; ++k) {
            const OImage* i = bank->image((side == 0 ? 240 : 297) + k);
            if (k >= 49 && k <= 55) {  // sad frames stand on their bottom row
                int feet = 0;
                for (int x = 0; x < i->width; ++x) feet += mask(i, x, i->height - 1) < 128;
                EXPECT_GT(feet, 4) << side << " " << k;
                continue;
            }
            int hx = i->width / 2, hy = i->height / 2;
            if (k >= 10 && k <= 20) hx = fall[side][0][k - 10], hy = fall[side][1][k - 10];
            if (k >= 31 && k <= 39) hx = stretch[side][0][k - 31], hy = stretch[side][1][k - 31];
            if (k == 40) {
                EXPECT_EQ(hx, rise[side][0]) << side;
                EXPECT_EQ(hy, rise[side][1]) << side;
            }
            ASSERT_LT(hx + 18, i->width) << side << " " << k;
            ASSERT_LT(hy + 18, i->height) << side << " " << k;
            // The head is solid all around its centre, where the ball meets
            // it at 22.5 pixels (less high when it squashes on landing).
            for (int d : {-18, 0, 18}) EXPECT_EQ(mask(i, hx + d, hy), 0) << side << " " << k << " " << d;
            for (int d : {-14, 14}) EXPECT_EQ(mask(i, hx, hy + d), 0) << side << " " << k << " " << d;
        }
    // Standing: the feet end on the sand, 30 rows below the centre.
    for (int first : {240, 297}) {
        const OImage* i = bank->image(first);
        int feet = 0, below = 0;
        for (int x = 0; x < i->width; ++x) {
            feet += mask(i, x, i->height / 2 + 30) < 128;
            for (int y = i->height / 2 + 31; y < i->height; ++y) below += mask(i, x, y) != 255;
        }
        EXPECT_GT(feet, 4);
        EXPECT_EQ(below, 0);
    }
}

TEST_F(GeneratedArchive, PressedButtonsLieExactlyOnTheirRestingLook) {
    struct Button {
        int image, x, y;
    } buttons[] = {{397, 10, 8}, {413, 547, 8}, {410, 572, 8}, {411, 586, 8}, {412, 603, 8}, {409, 621, 8}};
    for (const Button& b : buttons) {
        const OImage* i = bank->image(b.image);
        ASSERT_LE(b.x + i->width, 640) << b.image;
        // The outer ring is the resting button's outline, pixel for pixel,
        // and stands out from what is around it; the face differs.
        int ring = 0, outline = 0, changed = 0;
        for (int y = 0; y < i->height; ++y)
            for (int x = 0; x < i->width; ++x) {
                const bool edge = x == 0 || y == 0 || x == i->width - 1 || y == i->height - 1;
                const uint32_t pressed = colour(i, x, y), resting = beach(b.x + x, b.y + y);
                if (edge) {
                    EXPECT_EQ(pressed, resting) << b.image << " at " << x << "," << y;
                    const bool corner = (x < 3 || x >= i->width - 3) && (y < 3 || y >= i->height - 3);
                    if (!corner) {
                        ++ring;
                        const int ox = x == 0 ? -1 : x == i->width - 1 ? 1 : 0, oy = y == 0 ? -1 : y == i->height - 1 ? 1 : 0;
                        outline += channelDistance(resting, beach(b.x + x + ox, b.y + y + oy)) > 90;
                    }
                } else {
                    changed += pressed != resting;
                }
            }
        EXPECT_EQ(outline, ring) << b.image;
        EXPECT_GT(changed, (i->width - 2) * (i->height - 2) / 2) << b.image;
    }
    // The toolbar buttons, left to right, each end before the next begins.
    for (size_t k = 1; k + 1 < std::size(buttons); ++k)
        EXPECT_LT(buttons[k].x + bank->width(buttons[k].image) - 1, buttons[k + 1].x) << buttons[k].image;
}

TEST_F(GeneratedArchive, NetStandsWhereThePhysicsHasIt) {
    // The band covers rows 237 to 362 on the line x 319.5: the beach's pole
    // and the band laid over the players at (300, 228) both cover columns
    // 319 and 320 there, and stand out from the sea and sky beside them.
    const OImage* band = bank->image(398);
    for (int y = 237; y <= 362; ++y) {
        for (int x : {319, 320}) {
            EXPECT_GT(channelDistance(beach(x, y), beach(290, y)), 60) << x << "," << y;
            EXPECT_LT(mask(band, x - 300, y - 228), 128) << x << "," << y;
        }
        EXPECT_EQ(mask(band, 0, y - 228), 255) << y;  // the band is narrow
    }
    // The gap under the band lets the ball through: no band there.
    for (int y = 366; y < 228 + band->height; ++y) EXPECT_EQ(mask(band, 19, y - 228), 255) << y;
}

TEST_F(GeneratedArchive, SoundsArePcmWaveFiles) {
    std::vector<size_t> lengths;
    for (int n = 0; n < 4; ++n) {
        const std::string path = build + "/wav/" + std::to_string(n) + ".wav";
        FILE* f = fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr) << path;
        std::vector<uint8_t> b;
        for (int c; (c = fgetc(f)) != EOF;) b.push_back(uint8_t(c));
        fclose(f);
        ASSERT_GE(b.size(), 44u) << path;
        auto u16 = [&b](size_t o) { return unsigned(b[o] | b[o + 1] << 8); };
        auto u32 = [&b, &u16](size_t o) { return u16(o) | u16(o + 2) << 16; };
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        EXPECT_EQ(u32(4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(u16(20), 1u);  // PCM
        const unsigned channels = u16(22);
        EXPECT_TRUE(channels == 1 || channels == 2);
        EXPECT_EQ(u32(24), 44100u);
        EXPECT_EQ(u16(34), 16u);
        EXPECT_EQ(u32(28), 44100u * channels * 2);
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        const size_t bytes = u32(40);
        ASSERT_EQ(bytes, b.size() - 44);
        const size_t samples = bytes / 2 / channels;
        EXPECT_GT(samples, 44100u / 20) << n;  // audible, and short
        EXPECT_LT(samples, 44100u * 3) << n;
        int peak = 0;
        for (size_t i = 44; i + 1 < b.size(); i += 2) peak = std::max(peak, abs(int16_t(u16(i))));
        EXPECT_GT(peak, 8000) << n;
        EXPECT_LT(peak, 32767) << n;  // no clipping
        lengths.push_back(samples);
    }
    for (size_t i = 0; i < lengths.size(); ++i)
        for (size_t j = i + 1; j < lengths.size(); ++j) EXPECT_NE(lengths[i], lengths[j]);
}

}  // namespace
