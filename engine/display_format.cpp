#include "engine/display_format.h"

#include <cstring>

namespace {

void measureMask(uint32_t mask, int32_t& width, int32_t& shift) {
    width = 0;
    int highest = -1;
    for (int bit = 0; bit < 32; ++bit) {
        if (mask & (1u << bit)) {
            ++width;
            highest = bit;
        }
    }
    // The position of a contiguous mask's lowest bit.
    shift = width ? highest - width + 1 : 0;
}

// Depth 15/16: each 8-bit channel keeps its top `width` bits, moved to its
// mask's place; the 16-bit value is stored low byte first.
void packRows(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
              int left, int top, int right, int bottom) {
    const int redDrop = 8 - f.redWidth, greenDrop = 8 - f.greenWidth, blueDrop = 8 - f.blueWidth;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* s = src + y * srcPitch + left * 3;
        uint8_t* d = dst + y * dstPitch + left * 2;
        for (int x = left; x <= right; ++x, s += 3, d += 2) {
            const uint32_t value = (uint32_t(s[2] >> redDrop) << f.redShift) |
                                   (uint32_t(s[1] >> greenDrop) << f.greenShift) |
                                   (uint32_t(s[0] >> blueDrop) << f.blueShift);
            d[0] = uint8_t(value);
            d[1] = uint8_t(value >> 8);
        }
    }
}

// Depth 24 in 3 bytes: the surface's bytes are already the display's.
void copyRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int left, int top, int right,
              int bottom) {
    const size_t rowBytes = size_t(right - left + 1) * 3;
    for (int y = top; y <= bottom; ++y)
        memcpy(dst + y * dstPitch + left * 3, src + y * srcPitch + left * 3, rowBytes);
}

// Depth 24 in 4 bytes: blue, green, red into the first three; the fourth
// byte is left alone.
void widenRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int left, int top, int right,
               int bottom) {
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* s = src + y * srcPitch + left * 3;
        uint8_t* d = dst + y * dstPitch + left * 4;
        for (int x = left; x <= right; ++x, s += 3, d += 4) {
            d[0] = s[0];
            d[1] = s[1];
            d[2] = s[2];
        }
    }
}

bool packable(const ODisplayFormat& f) {
    auto fits = [](int32_t width) { return width >= 1 && width <= 8; };
    return f.bytesPerPixel == 2 && fits(f.redWidth) && fits(f.greenWidth) && fits(f.blueWidth) &&
           f.redShift + f.redWidth <= 16 && f.greenShift + f.greenWidth <= 16 && f.blueShift + f.blueWidth <= 16;
}

}  // namespace

void ODisplayFormat::setMasks(uint32_t red, uint32_t green, uint32_t blue) {
    redMask = red;
    greenMask = green;
    blueMask = blue;
    measureMask(red, redWidth, redShift);
    measureMask(green, greenWidth, greenShift);
    measureMask(blue, blueWidth, blueShift);
}

int convertRect(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return CONVERT_DONE;
    switch (f.depth) {
    case 8:
        return CONVERT_PSEUDO_COLOUR;
    case 15:
    case 16:
        if (!packable(f)) return CONVERT_NONE;
        packRows(f, src, srcPitch, dst, dstPitch, left, top, right, bottom);
        return CONVERT_DONE;
    case 24:
        if (f.bytesPerPixel == 3) copyRows(src, srcPitch, dst, dstPitch, left, top, right, bottom);
        else if (f.bytesPerPixel == 4) widenRows(src, srcPitch, dst, dstPitch, left, top, right, bottom);
        else return CONVERT_NONE;
        return CONVERT_DONE;
    default:
        return CONVERT_NONE;
    }
}
