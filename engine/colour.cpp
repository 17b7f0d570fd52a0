/*
 * Builds colours and 255-entry colour tables from one 0xRRGGBB colour, and offers 8.8 fixed-point
 * square roots and scaling. Brightness is the rounded channel mean from luminance. shadeColour and
 * makeColourRamp treat that mean as the point where the colour is itself. Below it they scale
 * toward black, and above it they move toward white.
 */
#include "engine/colour.h"

#include <algorithm>

namespace {

int channel(uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); }

uint32_t rgb(int r, int g, int b) { return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

}  // namespace

int luminance(uint32_t c) {
    const int sum = channel(c, 16) + channel(c, 8) + channel(c, 0);
    // The mean is found in 8.8 and then rounded: white gives 765 * 256 / 3 = 65280, then (65280 +
    // 128) >> 8 = 255.
    return (sum * 256 / 3 + 128) >> 8;
}

uint32_t shadeColour(uint32_t c, int b) {
    const int l = luminance(c);
    int out[3];
    for (int i = 0; i < 3; ++i) {
        const int x = channel(c, 16 - 8 * i);
        if (b < l) {
            // Here l > b >= 0, so l is never zero; the ratio b / l in 8.8 scales each channel
            // down.
            const int k = b * 256 / l;
            out[i] = (x * k + 128) >> 8;
        } else {
            // A colour already white has nowhere lighter to go.
            const int k = l >= 255 ? 0 : (b - l) * 256 / (255 - l);
            // Each channel closes the fraction (b - l) / (255 - l) of its gap to 255.
            out[i] = x + (((255 - x) * k + 128) >> 8);
        }
    }
    return rgb(std::min(out[0], 255), std::min(out[1], 255), std::min(out[2], 255));
}

void makeColourRamp(uint32_t c, uint32_t* t) {
    // Clamped to 1..254 so neither l nor 255 - l is zero as a divisor.
    const int l = std::clamp(luminance(c), 1, 254);
    int out[255][3];
    for (int ch = 0; ch < 3; ++ch) {
        const int x = channel(c, 16 - 8 * ch);
        const int up = x * 256 / l;
        int value = 0;
        // Entries 0 to l - 1 rise from 0 toward x in equal 8.8 steps.
        for (int i = 0; i < l; ++i, value += up) out[i][ch] = (value + 128) >> 8;
        const int toWhite = 256 * (255 - x) / (255 - l);
        value = x * 256;
        for (int i = l; i < 255; ++i, value += toWhite) out[i][ch] = std::min(255, (value + 128) >> 8);
    }
    for (int i = 0; i < 255; ++i) t[i] = rgb(out[i][0], out[i][1], out[i][2]);
}

void makeDarkRamp(uint32_t c, uint32_t* t) {
    int step[3];
    // channel * 256 / 255 per step, so entry i is about i * channel / 255.
    for (int ch = 0; ch < 3; ++ch) step[ch] = channel(c, 16 - 8 * ch) * 256 / 255;
    for (int i = 0; i < 255; ++i)
        t[i] = rgb(std::min(255, (i * step[0] + 128) >> 8), std::min(255, (i * step[1] + 128) >> 8),
                   std::min(255, (i * step[2] + 128) >> 8));
}

void makeLightRamp(uint32_t c, uint32_t* t) {
    int base[3], step[3];
    for (int ch = 0; ch < 3; ++ch) {
        base[ch] = channel(c, 16 - 8 * ch);
        step[ch] = (255 - base[ch]) * 256 / 255;
    }
    for (int i = 0; i < 255; ++i) {
        int v[3];
        for (int ch = 0; ch < 3; ++ch) v[ch] = std::min(255, (base[ch] * 256 + i * step[ch] + 128) >> 8);
        t[i] = rgb(v[0], v[1], v[2]);
    }
}

int32_t fixedSqrt(int32_t value) {
    if (value <= 0) return 0;
    // Small values take the root of their 8.8 reciprocal and invert it: 16 (0.0625) gives 65536 /
    // 16 = 4096, whose root is 1024, and 65536 / 1024 = 64 (0.25).
    if (value < 64) return 65536 / std::max(1, fixedSqrt(65536 / value));
    int64_t g = value;
    if (value >= 1024) {
        // A power of two near the root of the value's magnitude.
        int bits = 0;
        while ((int64_t(1) << bits) <= value) ++bits;
        g = int64_t(1) << ((bits + 8) / 2);
    }
    // Three Newton steps toward g * g = value * 256, the 8.8 root.
    for (int i = 0; i < 3; ++i) g = (g + int64_t(value) * 256 / g) / 2;
    return int32_t(g);
}

int32_t fixedSqrtCoarse(int32_t value) {
    if (value <= 0) return 0;
    // Rounds to whole units first, so the fraction is lost: 2304 (9.0) gives 9, root 3, returned
    // as 768.
    const int64_t whole = (int64_t(value) + 128) >> 8;
    if (whole == 0) return 0;
    int64_t g = whole;
    for (int i = 0; i < 4; ++i) g = (g + whole / g) / 2;
    return int32_t(g << 8);
}

void scaleVector(int32_t factor, int32_t& vx, int32_t& vy) {
    // The 64-bit product keeps large components from overflowing before the 8.8 shift.
    vx = int32_t((int64_t(vx) * factor) >> 8);
    vy = int32_t((int64_t(vy) * factor) >> 8);
}
