// Glyph ink, gradients and paletted skin images.
//
// Placement: without a clip the area is the image at (x, y); with a clip it
// is the clip rectangle, read from the image at (clip left - x, clip top -
// y). The clip is cut to the image's placement first, so a clip reaching
// past the image never reads past its rows. The area is then cut to the
// surface.
#include "interface/drawing.h"

#include <algorithm>

namespace {

struct Area {
    int destX, destY;      // first surface column and row
    int sourceX, sourceY;  // matching image column and row
    int columns, rows;
};

bool placeArea(const OSurface& s, const OImage& image, int x, int y, const ORect* clip, Area& a) {
    int left = x, top = y;
    int right = x + image.width - 1, bottom = y + image.height - 1;
    if (clip) {
        left = std::max<int>(left, clip->left);
        top = std::max<int>(top, clip->top);
        right = std::min<int>(right, clip->right);
        bottom = std::min<int>(bottom, clip->bottom);
    }
    if (left > s.width || top > s.height) return false;
    const int sourceX = left - x, sourceY = top - y;
    const int cutLeft = std::max(0, -left), cutTop = std::max(0, -top);
    right = std::min(right, s.width - 1);
    bottom = std::min(bottom, s.height - 1);
    a = Area{left + cutLeft, top + cutTop, sourceX + cutLeft, sourceY + cutTop, right - (left + cutLeft) + 1,
             bottom - (top + cutTop) + 1};
    return a.columns > 0 && a.rows > 0;
}

// A colour as three whole-number channels, so that steps can go negative.
struct Channels {
    int red, green, blue;
};

Channels channelsOf(uint32_t c) { return Channels{int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)}; }

uint8_t clampChannel(int v) { return uint8_t(std::clamp(v, 0, 255)); }

uint32_t colourOf(const Channels& c) {
    return uint32_t(clampChannel(c.red)) << 16 | uint32_t(clampChannel(c.green)) << 8 | clampChannel(c.blue);
}

// The per-line step of each channel over n lines; divisor 256 for the plain
// gradients, 128 for the mirrored one (which turns back at the middle).
// Division truncates toward zero, so the last line usually falls short of b.
Channels stepOf(uint32_t a, uint32_t b, int n, int divisor) {
    const Channels ca = channelsOf(a), cb = channelsOf(b);
    const int d = n * divisor;
    return Channels{(cb.red - ca.red) * 256 / d, (cb.green - ca.green) * 256 / d, (cb.blue - ca.blue) * 256 / d};
}

Channels added(const Channels& c, const Channels& step, int times) {
    return Channels{c.red + step.red * times, c.green + step.green * times, c.blue + step.blue * times};
}

void drawRow(OSurface* s, int y, uint32_t colour, const ORect& r) {
    s->drawLineClipped(r.left, y, r.right, y, colour, r);
}

}  // namespace

void paintGlyphMask(OSurface* surface, const OImage* glyph, int x, int y, uint32_t colour, const ORect* clip) {
    if (!surface || !surface->lockedPixels || !glyph) return;
    const uint8_t* pixels = glyph->pixelData();
    Area a;
    if (!pixels || !placeArea(*surface, *glyph, x, y, clip, a)) return;
    const uint8_t b = uint8_t(colour), g = uint8_t(colour >> 8), r = uint8_t(colour >> 16);
    for (int row = 0; row < a.rows; ++row) {
        uint8_t* d = surface->pixelAt(a.destX, a.destY + row);
        const uint8_t* p = pixels + ((a.sourceY + row) * glyph->width + a.sourceX) * 3;
        for (int col = 0; col < a.columns; ++col, d += 3, p += 3) {
            if (p[0] | p[1] | p[2]) continue;  // only black pixels are ink
            d[0] = b;
            d[1] = g;
            d[2] = r;
        }
    }
}

void drawPalettedImage(OSurface* surface, const OImage* image, int x, int y, const uint32_t* palette,
                       const ORect* clip) {
    if (!surface || !surface->lockedPixels || !image || !palette) return;
    const uint8_t* indices = image->indexData();
    const uint8_t* mask = image->maskData();
    Area a;
    if (!indices || !mask || !placeArea(*surface, *image, x, y, clip, a)) return;
    for (int row = 0; row < a.rows; ++row) {
        uint8_t* d = surface->pixelAt(a.destX, a.destY + row);
        const int first = (a.sourceY + row) * image->width + a.sourceX;
        for (int col = 0; col < a.columns; ++col, d += 3) {
            const int m = mask[first + col];
            if (m == 255) continue;
            const uint32_t c = palette[indices[first + col]];
            const int source[3] = {int(c & 255), int(c >> 8 & 255), int(c >> 16 & 255)};
            // The mask value is the share of the old pixel, in 256ths.
            for (int ch = 0; ch < 3; ++ch)
                d[ch] = m == 0 ? uint8_t(source[ch]) : uint8_t(source[ch] + ((m * (d[ch] - source[ch])) >> 8));
        }
    }
}

void fillVerticalGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect) {
    const int n = rect.bottom - rect.top + 1;
    if (!surface || n <= 0) return;
    const Channels start = channelsOf(a), step = stepOf(a, b, n, 256);
    for (int k = 0; k < n; ++k) drawRow(surface, rect.top + k, colourOf(added(start, step, k)), rect);
}

void fillHorizontalGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect) {
    const int n = rect.right - rect.left + 1;
    if (!surface || n <= 0) return;
    const Channels start = channelsOf(a), step = stepOf(a, b, n, 256);
    for (int k = 0; k < n; ++k) {
        const int x = rect.left + k;
        surface->drawLineClipped(x, rect.top, x, rect.bottom, colourOf(added(start, step, k)), rect);
    }
}

void fillMirroredGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect) {
    const int y1 = rect.top, y2 = rect.bottom, n = y2 - y1 + 1;
    if (!surface || n <= 0) return;
    const Channels start = channelsOf(a), step = stepOf(a, b, n, 128);
    const int mid = (y1 + y2) / 2;  // truncating toward zero
    for (int y = y1; y <= mid; ++y) drawRow(surface, y, colourOf(added(start, step, y - y1)), rect);
    const Channels turn = added(start, step, mid - y1);
    int lower = mid;
    if ((y1 + y2) & 1) {
        // An even number of rows: the middle row takes b and the way back
        // starts below it.
        drawRow(surface, mid, b, rect);
        lower = mid + 1;
    }
    for (int y = lower; y <= y2; ++y) drawRow(surface, y, colourOf(added(turn, step, -(y - lower))), rect);
}
