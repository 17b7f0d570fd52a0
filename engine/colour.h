// Shades of a colour, brightness ramps for the theme's palettes, the sine
// table, and a few 8.8 fixed-point helpers. Colours are 0xRRGGBB.
#pragma once
#include <cstdint>

// The mean of the three channels, rounded.
int luminance(uint32_t colour);
// The colour of the same hue at the given brightness (0 black, 255 white).
uint32_t shadeColour(uint32_t colour, int brightness);
// 255 entries: black at 0, the colour itself at its luminance, then toward white.
void makeColourRamp(uint32_t colour, uint32_t* table);
// 255 entries from black toward the colour.
void makeDarkRamp(uint32_t colour, uint32_t* table);
// 255 entries from the colour toward white.
void makeLightRamp(uint32_t colour, uint32_t* table);
// Copies the 360-entry table of sines x 256 (one entry a degree).
void makeSineTable(int32_t* table);

// 8.8 square root (0 for values <= 0).
int32_t fixedSqrt(int32_t value);
// The same on whole units, coarser.
int32_t fixedSqrtCoarse(int32_t value);
// Scales an 8.8 vector by an 8.8 factor.
void scaleVector(int32_t factor, int32_t& vx, int32_t& vy);
