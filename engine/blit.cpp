// The image blitters of OSurface.
//
// Each finds the region it covers (the image's placement, or the limit),
// clips it to the image and to the surface, and walks it row by row with
// constant steps. Mask bytes: 0 opaque, 255 transparent.
#include <algorithm>
#include <cstring>

#include "engine/surface.h"

#include "engine/blit_rows.h"

namespace {

// The part of the surface a blit touches, and where it reads the image.
struct Region {
    int destX, destY;      // first surface column and row
    int sourceX, sourceY;  // matching image column and row
    int columns, rows;
};

// covered: the image's width and height less `shrink` (1 for the bilinear
// blitters, which read one sample further right and down).
bool findRegion(const OSurface& s, const OImage& image, int x, int y, const ORect* limit, int shrink,
                Region& r) {
    int left = x, top = y;
    int right = x + image.width - shrink - 1, bottom = y + image.height - shrink - 1;
    if (limit) {
        left = std::max<int>(left, limit->left);
        top = std::max<int>(top, limit->top);
        right = std::min<int>(right, limit->right);
        bottom = std::min<int>(bottom, limit->bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, s.width - 1);
    bottom = std::min(bottom, s.height - 1);
    if (left > right || top > bottom) return false;
    r = Region{left, top, left - x, top - y, right - left + 1, bottom - top + 1};
    return true;
}

// Runs op(dest, source pixel, mask byte) over the region.
template <typename Op>
void walk(OSurface& s, const OImage* image, int x, int y, const ORect* limit, bool needsPixels, bool needsMask,
          Op op) {
    if (!s.lockedPixels || !image) return;
    const uint8_t* pixels = image->pixelData();
    const uint8_t* mask = image->maskData();
    if ((needsPixels && !pixels) || (needsMask && !mask)) return;
    Region r;
    if (!findRegion(s, *image, x, y, limit, 0, r)) return;
    for (int row = 0; row < r.rows; ++row) {
        uint8_t* d = s.pixelAt(r.destX, r.destY + row);
        int sourceIndex = (r.sourceY + row) * image->width + r.sourceX;
        const uint8_t* p = pixels ? pixels + sourceIndex * 3 : nullptr;
        const uint8_t* m = mask ? mask + sourceIndex : nullptr;
        for (int col = 0; col < r.columns; ++col, d += 3) {
            op(d, p ? p + col * 3 : nullptr, m ? m[col] : 0);
        }
    }
}

// Runs op(dest row, source pixel row, mask row, columns) over each row of
// the region: the surface's pixels, the image's pixels (null when not
// needed) and its mask from the region's first column.
template <typename Op>
void walkRuns(OSurface& s, const OImage* image, int x, int y, const ORect* limit, bool needsPixels, Op op) {
    if (!s.lockedPixels || !image) return;
    const uint8_t* pixels = needsPixels ? image->pixelData() : nullptr;
    const uint8_t* mask = image->maskData();
    if ((needsPixels && !pixels) || !mask) return;
    Region r;
    if (!findRegion(s, *image, x, y, limit, 0, r)) return;
    for (int row = 0; row < r.rows; ++row) {
        const int sourceIndex = (r.sourceY + row) * image->width + r.sourceX;
        op(s.pixelAt(r.destX, r.destY + row), pixels ? pixels + sourceIndex * 3 : nullptr, mask + sourceIndex,
           r.columns);
    }
}

// The bilinear sample of the four neighbours of (column, row): the channel
// values of the pixels and the mask, each the weighted sum >> 16.
struct Weights {
    uint32_t topLeft, topRight, bottomLeft, bottomRight;
};

Weights weightsOf(int fx, int fy) {
    uint32_t ux = uint32_t(fx), uy = uint32_t(fy);
    return Weights{ux * uy, (256 - ux) * uy, ux * (256 - uy), (256 - ux) * (256 - uy)};
}

// The vector row that draws the first pixels of each row (null: none).
using SubRow = decltype(&alphaSubRowVector);

template <typename Op>
void walkBilinear(OSurface& s, const OImage* image, int x, int y, int fx, int fy, const ORect* limit,
                  bool needsPixels, Op op, SubRow vectorRow = nullptr) {
    if (!s.lockedPixels || !image) return;
    const uint8_t* pixels = image->pixelData();
    const uint8_t* mask = image->maskData();
    if ((needsPixels && !pixels) || !mask) return;
    Region r;
    if (!findRegion(s, *image, x, y, limit, 1, r)) return;
    const Weights w = weightsOf(fx & 255, fy & 255);
    const int width = image->width;
    for (int row = 0; row < r.rows; ++row) {
        uint8_t* d = s.pixelAt(r.destX, r.destY + row);
        const int index = (r.sourceY + row) * width + r.sourceX;
        // The samples of this row of the image and of the row below it.
        const uint8_t* m = mask + index;
        const uint8_t* below = m + width;
        const uint8_t* p = needsPixels ? pixels + index * 3 : nullptr;
        const uint8_t* pBelow = needsPixels ? p + width * 3 : nullptr;
        const int first = vectorRow ? vectorRow(d, p, pBelow, m, below, r.columns, fx & 255, fy & 255) : 0;
        d += first * 3;
        for (int col = first; col < r.columns; ++col, d += 3) {
            const uint32_t v = (w.topLeft * m[col] + w.topRight * m[col + 1] + w.bottomLeft * below[col] +
                                w.bottomRight * below[col + 1]) >> 16;
            if (v == 255) continue;
            int sample[3] = {0, 0, 0};
            if (needsPixels) {
                const uint8_t *a = p + col * 3, *c = pBelow + col * 3;
                for (int ch = 0; ch < 3; ++ch)
                    sample[ch] = int((w.topLeft * a[ch] + w.topRight * a[ch + 3] + w.bottomLeft * c[ch] +
                                      w.bottomRight * c[ch + 3]) >> 16);
            }
            op(d, sample, int(v));
        }
    }
}

}  // namespace

bool OSurface::vectorBlits = vectorRowsAvailable();

void OSurface::drawOpaque(const OImage* image, int x, int y, const ORect* limit) {
    // Every pixel is copied: the region's rows go whole.
    if (!lockedPixels || !image || !image->pixelData()) return;
    Region r;
    if (!findRegion(*this, *image, x, y, limit, 0, r)) return;
    const uint8_t* pixels = image->pixelData();
    for (int row = 0; row < r.rows; ++row)
        memcpy(pixelAt(r.destX, r.destY + row), pixels + ((r.sourceY + row) * image->width + r.sourceX) * 3,
               size_t(r.columns) * 3);
}

void OSurface::drawKeyed(const OImage* image, int x, int y, const ORect* limit) {
    if (!image) return;
    const uint8_t kb = uint8_t(image->key), kg = uint8_t(image->key >> 8), kr = uint8_t(image->key >> 16);
    walk(*this, image, x, y, limit, true, false, [=](uint8_t* d, const uint8_t* p, int) {
        if (p[0] == kb && p[1] == kg && p[2] == kr) return;
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
    });
}

void OSurface::drawAlpha(const OImage* image, int x, int y, const ORect* limit) {
    const auto row = vectorBlits ? alphaRowVector : alphaRow;
    walkRuns(*this, image, x, y, limit, true,
             [row](uint8_t* d, const uint8_t* p, const uint8_t* m, int n) { row(d, p, m, n); });
}

void OSurface::drawAlphaFaded(const OImage* image, int x, int y, int opacity, const ORect* limit) {
    walk(*this, image, x, y, limit, true, true, [=](uint8_t* d, const uint8_t* p, int m) {
        if (m == 255) return;
        const int w = opacity * (255 - m);
        for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(d[ch] + ((w * (p[ch] - d[ch])) >> 16));
    });
}

void OSurface::drawShadow(const OImage* image, int x, int y, const ORect* limit) {
    const auto row = vectorBlits ? shadowRowVector : shadowRow;
    walkRuns(*this, image, x, y, limit, false,
             [row](uint8_t* d, const uint8_t*, const uint8_t* m, int n) { row(d, m, n); });
}

void OSurface::drawAlphaSub(const OImage* image, int x, int y, int fx, int fy, const ORect* limit) {
    walkBilinear(
        *this, image, x, y, fx, fy, limit, true,
        [](uint8_t* d, const int* s, int m) {
            for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(s[ch] + (((d[ch] - s[ch]) * m) >> 8));
        },
        vectorBlits ? alphaSubRowVector : nullptr);
}

void OSurface::drawAlphaFadedSub(const OImage* image, int x, int y, int fx, int fy, int opacity,
                                 const ORect* limit) {
    walkBilinear(*this, image, x, y, fx, fy, limit, true, [=](uint8_t* d, const int* s, int m) {
        const int w = opacity * (255 - m);
        for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t(d[ch] + ((w * (s[ch] - d[ch])) >> 16));
    });
}

void OSurface::drawShadowSub(const OImage* image, int x, int y, int fx, int fy, const ORect* limit) {
    walkBilinear(*this, image, x, y, fx, fy, limit, false, [](uint8_t* d, const int*, int m) {
        for (int ch = 0; ch < 3; ++ch) d[ch] = uint8_t((d[ch] * m) >> 8);
    });
}
