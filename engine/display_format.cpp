#include "engine/display_format.h"

#include <bit>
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

// Whole words in memory order, low byte first, on any host.
constexpr bool LITTLE_ENDIAN_HOST = std::endian::native == std::endian::little;

uint32_t loadLow32(const uint8_t* p) {
    uint32_t v;
    memcpy(&v, p, 4);
    return LITTLE_ENDIAN_HOST ? v : __builtin_bswap32(v);
}

void storeLow32(uint8_t* p, uint32_t v) {
    if (!LITTLE_ENDIAN_HOST) v = __builtin_bswap32(v);
    memcpy(p, &v, 4);
}

void storeLow16(uint8_t* p, uint16_t v) {
    if (!LITTLE_ENDIAN_HOST) v = __builtin_bswap16(v);
    memcpy(p, &v, 2);
}

// The surface's pixels are three bytes each (blue, green, red). Rows are
// read whole pixels at a time: four pixels are exactly three 32-bit words,
// which give four 0x00RRGGBB values; the last pixels of a row that do not
// make a group of four are read one by one. No read goes past the row.
template <typename Write>
void forEachPixel(const uint8_t* s, int count, Write write) {
    int x = 0;
    for (; x + 4 <= count; x += 4, s += 12) {
        const uint32_t a = loadLow32(s), b = loadLow32(s + 4), c = loadLow32(s + 8);
        write(x, a & 0xFFFFFF);
        write(x + 1, (a >> 24) | ((b & 0xFFFF) << 8));
        write(x + 2, (b >> 16) | ((c & 0xFF) << 16));
        write(x + 3, c >> 8);
    }
    for (; x < count; ++x, s += 3) write(x, uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16);
}

// Depth 15/16: each 8-bit channel keeps its top `width` bits, moved to its
// mask's place (the format's tables hold that for every channel value);
// the 16-bit value is stored low byte first.
void packRows(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
              int left, int top, int right, int bottom) {
    const int count = right - left + 1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* s = src + y * srcPitch + left * 3;
        uint8_t* d = dst + y * dstPitch + left * 2;
        for (int x = 0; x < count; ++x, s += 3, d += 2)
            storeLow16(d, uint16_t(f.redTable[s[2]] | f.greenTable[s[1]] | f.blueTable[s[0]]));
    }
}

// Depth 24 in 3 bytes: the surface's bytes are already the display's.
void copyRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int left, int top, int right,
              int bottom) {
    const size_t rowBytes = size_t(right - left + 1) * 3;
    for (int y = top; y <= bottom; ++y)
        memcpy(dst + y * dstPitch + left * 3, src + y * srcPitch + left * 3, rowBytes);
}

// Depth 24 in 4 bytes: blue, green, red into the first three, written as
// one 32-bit word whose fourth byte is 0, which the server ignores and the
// image memory holds from the start anyway. (Keeping that byte would read
// every pixel of the image before writing it: more than twice the time.)
void widenRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int left, int top, int right,
               int bottom) {
    const int count = right - left + 1;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* d = dst + y * dstPitch + left * 4;
        forEachPixel(src + y * srcPitch + left * 3, count, [&](int x, uint32_t rgb) {
            storeLow32(d + x * 4, rgb);
        });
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
    // Widths of 1 to 8 bits, lowest bit 0 to 15: the packed value fits 16 bits.
    auto fill = [](uint16_t* table, int32_t width, int32_t shift) {
        const bool fits = width >= 1 && width <= 8 && shift + width <= 16;
        for (int v = 0; v < 256; ++v) table[v] = fits ? uint16_t((v >> (8 - width)) << shift) : 0;
    };
    fill(redTable, redWidth, redShift);
    fill(greenTable, greenWidth, greenShift);
    fill(blueTable, blueWidth, blueShift);
}

int convertRect(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return CONVERT_DONE;
    if (f.paletted()) return CONVERT_PSEUDO_COLOUR;
    switch (f.depth) {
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
