/*
 * Turns premultiplied RGBA canvases into the archive's Picture records: colour is three bytes a
 * pixel in blue, green, red order, and the masked, shadow and paletted kinds add one mask byte a
 * pixel from maskByte. maskedPicture un-premultiplies each pixel that has opacity, then spreads
 * those colours outward into clear pixels, one ring a pass for four passes. palettedPicture keeps
 * only the straight red channel, as a one-byte index.
 */
#include "tools/artwork/picture.h"

#include <cmath>

namespace art {

namespace {

// Clamps to 0..1 and rounds, so 0.5 becomes 128 and anything above 1 becomes 255.
uint8_t channel(float v) { return uint8_t(std::lround(clamp01(v) * 255.f)); }

// Stores pixel i as blue, green, red, the byte order Picture declares.
void putColour(Picture& p, int i, float r, float g, float b) {
    p.pixels[size_t(i) * 3] = channel(b);
    p.pixels[size_t(i) * 3 + 1] = channel(g);
    p.pixels[size_t(i) * 3 + 2] = channel(r);
}

}  // namespace

// Inverts opacity into 256ths: alpha 1 gives 0, alpha 0.5 gives 128, and alpha 0 gives 256, which
// is held at 255 so it fits a byte.
uint8_t maskByte(float alpha) {
    const long m = std::lround((1 - clamp01(alpha)) * 256.f);
    return uint8_t(m > 255 ? 255 : m);
}

Picture opaquePicture(const Canvas& c) {
    Picture p{KIND_OPAQUE, c.width(), c.height(), std::vector<uint8_t>(size_t(c.width() * c.height()) * 3), {}};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float* s = c.at(x, y);  // premultiplied: over black as it is
            putColour(p, y * c.width() + x, s[0], s[1], s[2]);
        }
    return p;
}

Picture maskedPicture(const Canvas& c) {
    const int w = c.width(), h = c.height();
    Picture p{KIND_MASKED, w, h, std::vector<uint8_t>(size_t(w * h) * 3), std::vector<uint8_t>(size_t(w * h))};
    // Straight colours where there is any opacity; the rest is filled in
    // rings from its coloured neighbours.
    std::vector<float> rgbValues(size_t(w * h) * 3, 0.f);
    std::vector<uint8_t> known(size_t(w * h), 0);
    for (int i = 0; i < w * h; ++i) {
        const float* s = c.at(i % w, i / w);
        p.mask[size_t(i)] = maskByte(s[3]);
        // Near-zero alpha is skipped because dividing by it would blow up faint colour noise; such
        // pixels are filled like clear ones.
        if (s[3] > 0.002f) {
            for (int k = 0; k < 3; ++k) rgbValues[size_t(i) * 3 + size_t(k)] = s[k] / s[3];
            known[size_t(i)] = 1;
        }
    }
    for (int pass = 0; pass < 4; ++pass) {
        // Newly filled pixels go into next, not known, so each pass grows the coloured area by one
        // ring instead of smearing along the scan direction.
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int i = y * w + x;
                if (known[size_t(i)]) continue;
                float sum[3] = {0, 0, 0};
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        if (xx < 0 || yy < 0 || xx >= w || yy >= h || !known[size_t(yy * w + xx)]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += rgbValues[size_t(yy * w + xx) * 3 + size_t(k)];
                        ++n;
                    }
                // A pixel with no known neighbour waits for a later pass; after the fourth it
                // keeps the zero colour, black.
                if (!n) continue;
                for (int k = 0; k < 3; ++k) rgbValues[size_t(i) * 3 + size_t(k)] = sum[k] / float(n);
                next[size_t(i)] = 1;
            }
        known.swap(next);
    }
    for (int i = 0; i < w * h; ++i)
        putColour(p, i, rgbValues[size_t(i) * 3], rgbValues[size_t(i) * 3 + 1], rgbValues[size_t(i) * 3 + 2]);
    return p;
}

Picture shadowPicture(const Canvas& c) {
    Picture p{KIND_SHADOW, c.width(), c.height(), {}, std::vector<uint8_t>(size_t(c.width() * c.height()))};
    for (int i = 0; i < c.width() * c.height(); ++i) p.mask[size_t(i)] = maskByte(c.at(i % c.width(), i / c.width())[3]);
    return p;
}

Picture palettedPicture(const Canvas& c) {
    const int w = c.width(), h = c.height();
    Picture p{KIND_PALETTED, w, h, std::vector<uint8_t>(size_t(w * h)), std::vector<uint8_t>(size_t(w * h))};
    for (int i = 0; i < w * h; ++i) {
        const float* s = c.at(i % w, i / w);
        // Un-premultiplies red; fully clear pixels get level 0, and their mask byte 255 hides
        // them.
        const float level = s[3] > 0 ? s[0] / s[3] : 0;
        // Scaling by 254 keeps the index within 0..254, so red 1 maps to 254 and 0.5 to 127.
        p.pixels[size_t(i)] = uint8_t(std::lround(clamp01(level) * 254.f));
        p.mask[size_t(i)] = maskByte(s[3]);
    }
    return p;
}

Canvas bordered(const Canvas& c) {
    // Two pixels wider and taller, with the canvas drawn at (1, 1), so one clear row or column
    // lies on each side.
    Canvas b(c.width() + 2, c.height() + 2);
    b.draw(c, 1, 1);
    return b;
}

}  // namespace art
