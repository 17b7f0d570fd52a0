/*
 * Owns pixel memory made by create and draws into it through lockedPixels, so drawing needs lock
 * first, while colourAt reads pixelMemory even when unlocked. fillRect clips and does the writing,
 * and fill and both line routines only build rectangles for it.
 */
#include "engine/surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/platform.h"

OSurface::OSurface(int w, int h) : OImage(w, h, 0, 0) {}

OSurface* OSurface::create(int w, int h, int bitsPerPixel) {
    OSurface* surface = new OSurface(w, h);
    onNew(surface);
    // At 24 bits a 100-pixel row takes 300 bytes, and with the spare row a 50-row surface gets 300
    // * 51 bytes.
    surface->pitch = bitsPerPixel * w / 8;
    // One spare row behind the last.
    surface->pixelMemory = new uint8_t[size_t(surface->pitch) * size_t(h + 1)];
    return surface;
}

OSurface::~OSurface() {
    lockedPixels = nullptr;
    delete[] pixelMemory;
    pixelMemory = nullptr;
}

uint32_t OSurface::colourAt(int x, int y) const {
    if (!pixelMemory || x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Each pixel is taken as three bytes, blue first, whatever bitsPerPixel create was given.
    const uint8_t* p = pixelMemory + y * pitch + x * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

void OSurface::fillRect(uint32_t colour, const ORect& r) {
    if (!lockedPixels) return;
    // On a surface 8 wide, left -5 and right 10 clip to 0 and 7; a rectangle wholly outside ends
    // with left above right and draws nothing.
    int left = std::max<int>(r.left, 0), right = std::min<int>(r.right, width - 1);
    int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom, height - 1);
    if (left > right || top > bottom) return;
    uint8_t b = uint8_t(colour), g = uint8_t(colour >> 8), red = uint8_t(colour >> 16);
    uint8_t* first = pixelAt(left, top);
    for (uint8_t* p = first; p < first + (right - left + 1) * 3; p += 3) {
        p[0] = b;
        p[1] = g;
        p[2] = red;
    }
    // The rows below are copies of the first.
    const size_t rowBytes = size_t(right - left + 1) * 3;
    for (int y = top + 1; y <= bottom; ++y) memcpy(pixelAt(left, y), first, rowBytes);
}

void OSurface::fill(uint32_t colour) {
    fillRect(colour, ORect(0, 0, width - 1, height - 1));
}

void OSurface::drawLine(int x1, int y1, int x2, int y2, uint32_t colour) {
    // Ordering by y makes a vertical line run from top to bottom, as the ORect built from it
    // needs.
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 == y2)
        fillRect(colour, ORect(std::min(x1, x2), y1, std::max(x1, x2), y1));
    else if (x1 == x2)
        fillRect(colour, ORect(x1, y1, x1, y2));
}

void OSurface::drawLineClipped(int x1, int y1, int x2, int y2, uint32_t colour, const ORect& l) {
    if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    if (y1 == y2) {
        // A row outside the limit draws nothing; ends beyond the limit are cut, and an empty
        // result is dropped by fillRect's check.
        if (y1 < l.top || y1 > l.bottom) return;
        fillRect(colour, ORect(std::max<int>(std::min(x1, x2), l.left), y1,
                               std::min<int>(std::max(x1, x2), l.right), y1));
    } else if (x1 == x2) {
        if (x1 < l.left || x1 > l.right) return;
        fillRect(colour, ORect(x1, std::max<int>(y1, l.top), x1, std::min<int>(y2, l.bottom)));
    }
}
