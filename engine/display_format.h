// The display's pixel format and the conversion of surface pixels into it.
//
// The surface holds three bytes a pixel (blue, green, red). The display
// takes 16-bit pixels packed by its colour masks at depth 15 and 16, or the
// same three bytes in a 3- or 4-byte pixel at depth 24 (the fourth byte 0).
// Pixels are written whole. Nothing here talks to X, so the conversion is
// tested with made-up formats.
#pragma once
#include <cstdint>

struct ODisplayFormat {
    int32_t depth = 0;          // depth of the visual the window uses
    int32_t bytesPerPixel = 0;  // of a client image at that depth
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;
    int32_t redWidth = 0, greenWidth = 0, blueWidth = 0;  // set bits of each mask
    int32_t redShift = 0, greenShift = 0, blueShift = 0;  // lowest bit of each mask
    // A 15/16-bit pixel is the sum of one entry of each table, indexed by
    // the 8-bit channel value.
    uint16_t redTable[256] = {}, greenTable[256] = {}, blueTable[256] = {};

    // Stores the masks with their widths, shifts and tables (0xF800: width
    // 5, shift 11).
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
    // Depth 8: a palette display, the one the game cannot show at all.
    bool paletted() const { return depth == 8; }
};

// What convertRect did with the rectangle.
enum : int {
    CONVERT_DONE = 0,          // the image holds the converted pixels
    CONVERT_NONE = 1,          // no conversion for this format; the image is as it was
    CONVERT_PSEUDO_COLOUR = 2, // depth 8: a palette display, which the game cannot show
};

// Converts the inclusive rectangle of the surface pixels into the image
// memory (same coordinates, imagePitch bytes a row); the rectangle must lie
// inside both.
int convertRect(const ODisplayFormat& format, const uint8_t* surfacePixels, int surfacePitch,
                uint8_t* image, int imagePitch, int left, int top, int right, int bottom);
