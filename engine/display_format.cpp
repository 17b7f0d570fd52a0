#include "engine/display_format.h"

#include <bit>
#include <cstdio>
#include <cstring>

namespace {

void measureMask(uint32_t mask, int32_t& width, int32_t& shift) {
    width = std::popcount(mask);
    // The position of a contiguous mask's lowest bit.
    shift = width ? (31 - std::countl_zero(mask)) - width + 1 : 0;
}

// A mask that is one run of set bits.
bool oneRun(uint32_t mask) {
    if (!mask) return false;
    const uint32_t run = mask >> std::countr_zero(mask);
    return (run & (run + 1)) == 0;
}

// The 8-bit value v at `width` bits: its top bits when narrower, its bits
// repeated from the top down when wider (10 bits: 255 gives 1023, 128 514).
uint32_t scaleChannel(uint32_t v, int width) {
    uint64_t bits = 0;
    int have = 0;
    for (; have < width; have += 8) bits = bits << 8 | v;
    return uint32_t(bits >> (have - width));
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

// 2-byte pixels (depth 15, 16): each channel's table entry holds it at its
// mask's width and place; the 16-bit value is stored low byte first.
void packRows16(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    const int count = right - left + 1;
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* s = src + y * srcPitch + left * 3;
        uint8_t* d = dst + y * dstPitch + left * 2;
        for (int x = 0; x < count; ++x, s += 3, d += 2)
            storeLow16(d, uint16_t(f.redTable[s[2]] | f.greenTable[s[1]] | f.blueTable[s[0]]));
    }
}

// 4-byte pixels of any other masks (depth 30, or 24 in another order): the
// 32-bit tables, the pixel stored low byte first.
void packRows32(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    const int count = right - left + 1;
    const uint32_t *red = f.redTable32, *green = f.greenTable32, *blue = f.blueTable32;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* d = dst + y * dstPitch + left * 4;
        forEachPixel(src + y * srcPitch + left * 3, count, [&](int x, uint32_t rgb) {
            storeLow32(d + x * 4, red[rgb >> 16] | green[(rgb >> 8) & 0xFF] | blue[rgb & 0xFF]);
        });
    }
}

// 3-byte pixels of any other masks: as packRows32, three bytes a pixel.
void packRows24(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    const int count = right - left + 1;
    const uint32_t *red = f.redTable32, *green = f.greenTable32, *blue = f.blueTable32;
    for (int y = top; y <= bottom; ++y) {
        uint8_t* d = dst + y * dstPitch + left * 3;
        forEachPixel(src + y * srcPitch + left * 3, count, [&](int x, uint32_t rgb) {
            const uint32_t v = red[rgb >> 16] | green[(rgb >> 8) & 0xFF] | blue[rgb & 0xFF];
            uint8_t* p = d + x * 3;
            p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16);
        });
    }
}

// Depth 24 in 3 bytes, red on top: the surface's bytes are already the
// display's.
void copyRows(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int left, int top, int right,
              int bottom) {
    const size_t rowBytes = size_t(right - left + 1) * 3;
    for (int y = top; y <= bottom; ++y)
        memcpy(dst + y * dstPitch + left * 3, src + y * srcPitch + left * 3, rowBytes);
}

// Depth 24 in 4 bytes, red on top: blue, green, red into the first three,
// written as one 32-bit word whose fourth byte is 0, which the server
// ignores and the image memory holds from the start anyway. (Keeping that
// byte would read every pixel of the image before writing it: more than
// twice the time.)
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

// What the refusal line says after the depth and pixel size, by verdict
// (drawable and depth 8 have none).
const char* const REFUSAL_REASONS[] = {
    "",
    "",
    "it is a palette display",
    "its colours go through colour maps (DirectColor), and it has no TrueColor visual",
    "its visual class is unknown",
    "only 2-, 3- and 4-byte pixels can be written",
    "a colour mask is empty",
    "a colour mask is not one run of bits",
    "a colour mask is wider than the pixel",
    "two colour masks overlap",
};
static_assert(sizeof REFUSAL_REASONS / sizeof REFUSAL_REASONS[0] == DISPLAY_MASKS_OVERLAP + 1);

}  // namespace

ODisplayFormat::ODisplayFormat(const OVisualFormat& visual) : OVisualFormat(visual) {
    setMasks(visual.redMask, visual.greenMask, visual.blueMask);
}

void ODisplayFormat::setMasks(uint32_t red, uint32_t green, uint32_t blue) {
    redMask = red;
    greenMask = green;
    blueMask = blue;
    measureMask(red, redWidth, redShift);
    measureMask(green, greenWidth, greenShift);
    measureMask(blue, blueWidth, blueShift);
    // The 16-bit tables only for masks that fit 16 bits; verdict refuses
    // the masks that fit no pixel.
    auto fill = [](uint16_t* table, uint32_t* table32, int32_t width, int32_t shift) {
        const bool fits16 = width >= 1 && shift + width <= 16;
        for (int v = 0; v < 256; ++v) {
            table32[v] = width ? scaleChannel(uint32_t(v), width) << shift : 0;
            table[v] = fits16 ? uint16_t(table32[v]) : 0;
        }
    };
    fill(redTable, redTable32, redWidth, redShift);
    fill(greenTable, greenTable32, greenWidth, greenShift);
    fill(blueTable, blueTable32, blueWidth, blueShift);
}

int OVisualFormat::verdict() const {
    if (depth == 8) return DISPLAY_DEPTH_8;
    if (visualClass >= VISUAL_STATIC_GRAY && visualClass <= VISUAL_PSEUDO_COLOUR) return DISPLAY_PALETTE;
    if (visualClass == VISUAL_DIRECT_COLOUR) return DISPLAY_DIRECT_COLOUR;
    if (visualClass != VISUAL_TRUE_COLOUR) return DISPLAY_UNKNOWN_CLASS;
    if (bytesPerPixel < 2 || bytesPerPixel > 4) return DISPLAY_PIXEL_SIZE;
    const uint32_t masks[] = {redMask, greenMask, blueMask};
    const uint32_t pixelBits = bytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (bytesPerPixel * 8)) - 1;
    for (uint32_t mask : masks) {
        if (!mask) return DISPLAY_MASK_EMPTY;
        if (!oneRun(mask)) return DISPLAY_MASK_SPLIT;
        if (mask & ~pixelBits) return DISPLAY_MASK_WIDE;
    }
    if ((redMask & greenMask) || (redMask & blueMask) || (greenMask & blueMask)) return DISPLAY_MASKS_OVERLAP;
    return DISPLAY_DRAWABLE;
}

void OVisualFormat::refusalLine(char* line, size_t size) const {
    if (size == 0) return;
    const int v = verdict();
    if (v == DISPLAY_DRAWABLE)
        line[0] = 0;
    else if (v == DISPLAY_DEPTH_8)
        snprintf(line, size, "Pseudo Colour Display does not supported yet\n");
    else
        snprintf(line, size, "Cannot draw on a display of depth %d in %d-byte pixels: %s\n", depth, bytesPerPixel,
                 REFUSAL_REASONS[v]);
}

int chooseVisual(const OVisualFormat* visuals, int count, int root) {
    if (count <= 0) return -1;
    if (root < 0 || root >= count) root = -1;
    if (root >= 0 && visuals[root].verdict() == DISPLAY_DRAWABLE) return root;
    const int rootDepth = root >= 0 ? visuals[root].depth : -1;
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (visuals[i].verdict() != DISPLAY_DRAWABLE) continue;
        auto rank = [&](int k) { return visuals[k].depth == rootDepth ? INT32_MAX : visuals[k].depth; };
        if (best < 0 || rank(i) > rank(best)) best = i;
    }
    if (best >= 0) return best;
    return root >= 0 ? root : 0;
}

int convertRect(const ODisplayFormat& f, const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch,
                int left, int top, int right, int bottom) {
    if (left > right || top > bottom) return CONVERT_DONE;
    if (f.verdict() != DISPLAY_DRAWABLE) return CONVERT_NONE;
    // Blue in the first byte, green in the second, red in the third: the
    // surface's own order, copied without tables.
    const bool surfaceOrder = f.redMask == 0xFF0000 && f.greenMask == 0x00FF00 && f.blueMask == 0x0000FF;
    switch (f.bytesPerPixel) {
    case 2: packRows16(f, src, srcPitch, dst, dstPitch, left, top, right, bottom); break;
    case 3:
        if (surfaceOrder) copyRows(src, srcPitch, dst, dstPitch, left, top, right, bottom);
        else packRows24(f, src, srcPitch, dst, dstPitch, left, top, right, bottom);
        break;
    default:
        if (surfaceOrder) widenRows(src, srcPitch, dst, dstPitch, left, top, right, bottom);
        else packRows32(f, src, srcPitch, dst, dstPitch, left, top, right, bottom);
        break;
    }
    return CONVERT_DONE;
}
