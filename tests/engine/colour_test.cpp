/*
 * Checks the colour helpers against fixed values: shading a colour by a brightness, its luminance,
 * ramps of 256 entries built from one colour, a 360-entry sine table and two fixed-point square
 * roots. Each test calls a helper directly and compares exact results, or results within a
 * tolerance where the root is approximate.
 */
#include <gtest/gtest.h>

#include "engine/colour.h"

TEST(Colour, ShadeColour) {
    // Going by the rows: brightness 128 leaves a colour as it is, 64 halves each channel (0xFF to
    // 0x80, 0x40 to 0x20), 32 quarters it, 0 gives black, and 255 took 0x4040FF to white.
    struct Case {
        uint32_t colour;
        int brightness;
        uint32_t expected;
    } cases[] = {
        {0x4040FF, 128, 0x4040FF}, {0x4040FF, 0, 0x000000}, {0xFFFFFF, 96, 0x606060},
        {0x40FF40, 64, 0x208020},  {0x40FF40, 32, 0x104010}, {0x4040FF, 255, 0xFFFFFF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shadeColour(c.colour, c.brightness), c.expected) << std::hex << c.colour << " at " << c.brightness;
}

TEST(Colour, Luminance) {
    EXPECT_EQ(luminance(0x4040FF), 128);
    EXPECT_EQ(luminance(0x40FF40), 128);
    EXPECT_EQ(luminance(0x666666), 102);
    EXPECT_EQ(luminance(0xFFFFFF), 255);
}

TEST(Colour, Ramps) {
    uint32_t t[256] = {};
    // A colour ramp holds black at 0 and the colour itself at 128, then climbs toward white, so
    // t[254] is 0xFDFDFF.
    makeColourRamp(0x4040FF, t);
    EXPECT_EQ(t[0], 0u);
    EXPECT_EQ(t[127], 0x4040FDu);
    EXPECT_EQ(t[128], 0x4040FFu);
    EXPECT_EQ(t[254], 0xFDFDFFu);
    makeDarkRamp(0x40FF40, t);
    EXPECT_EQ(t[0], 0u);
    EXPECT_EQ(t[254], 0x40FE40u);
    makeLightRamp(0x666666, t);
    EXPECT_EQ(t[0], 0x666666u);
    EXPECT_EQ(t[254], 0xFEFEFEu);
}

TEST(Colour, SineTable) {
    // Entries are scaled so that 1 is 256. t[30] and t[150] differ by one, so the rounding of each
    // angle is pinned exactly.
    int32_t t[360];
    makeSineTable(t);
    EXPECT_EQ(t[0], 0);
    EXPECT_EQ(t[90], 256);
    EXPECT_EQ(t[180], 0);
    EXPECT_EQ(t[270], -256);
    EXPECT_EQ(t[30], 128);
    EXPECT_EQ(t[150], 127);
    EXPECT_EQ(t[210], -128);
    EXPECT_EQ(t[330], -127);
}

TEST(Colour, FixedSquareRoot) {
    // Arguments and results are fixed point with 256 as 1. Zero and negative input both give 0.
    EXPECT_EQ(fixedSqrt(0), 0);
    EXPECT_EQ(fixedSqrt(-5), 0);
    EXPECT_NEAR(fixedSqrt(4 * 256), 2 * 256, 2);
    EXPECT_NEAR(fixedSqrt(100 * 256), 10 * 256, 8);
    EXPECT_NEAR(fixedSqrt(16), 64, 4);  // the root of 1/16 is 1/4
    EXPECT_EQ(fixedSqrtCoarse(9 * 256), 3 * 256);
}
