// Bold outlined lettering for the pictures that carry words: the title,
// the score digits, banners, labels and marks. The outline and a soft
// drop shadow keep the words readable over sky, sea and sand alike.
#include <algorithm>
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

// The ink grown by r pixels: each pixel takes the largest coverage within
// reach, limited by how far it lies.
std::vector<float> dilate(const Canvas& c, float r) {
    const int w = c.width(), h = c.height(), reach = int(std::ceil(r)) + 1;
    std::vector<float> out(size_t(w * h), 0.f);
    struct Tap {
        int dx, dy;
        float limit;
    };
    std::vector<Tap> taps;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const float limit = clamp01(r + 0.5f - std::sqrt(float(dx * dx + dy * dy)));
            if (limit > 0) taps.push_back({dx, dy, limit});
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (const Tap& t : taps) {
                const int xx = x + t.dx, yy = y + t.dy;
                if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                best = std::max(best, std::min(c.at(xx, yy)[3], t.limit));
                if (best >= 1) break;
            }
            out[size_t(y * w + x)] = best;
        }
    return out;
}

// The smallest box holding every pixel with some opacity; with `rows`
// false the rows are all kept.
Canvas trim(const Canvas& c, bool rows) {
    int l = c.width(), t = c.height(), r = -1, b = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y)[3] > 0.004f) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    if (r < 0) return Canvas(1, rows ? 1 : c.height());
    if (!rows) return c.cropped(l, 0, r - l + 1, c.height());
    return c.cropped(l, t, r - l + 1, b - t + 1);
}

}  // namespace

Canvas letter(Font& font, const std::string& text, const LetterStyle& s, bool trimRows) {
    font.setSize(s.size);
    const int margin = int(std::ceil(s.outlineWidth + std::max(s.shadowDx, s.shadowDy))) + 3;
    const Lettering ink = font.render(text, margin, s.tracking);
    const Canvas& cov = ink.coverage;
    const int w = cov.width(), h = cov.height();

    // The letters' own extent sets the fill gradient.
    int top = h, bottom = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (cov.at(x, y)[3] > 0.5f) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (bottom < top) bottom = top = 0;
    const float middle = float(top + bottom) / 2;

    const std::vector<float> grown = dilate(cov, s.outlineWidth);
    Canvas outline(w, h), shadow(w, h), out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = grown[size_t(y * w + x)];
            outline.blend(x, y, s.outline, a);
        }
    const int sx = int(std::lround(s.shadowDx)), sy = int(std::lround(s.shadowDy));
    shadow.draw(outline.silhouette(s.shadow), sx, sy);
    out.draw(shadow.blurred(1), 0, 0);
    out.draw(outline, 0, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float a = cov.at(x, y)[3];
            if (a <= 0) continue;
            const float t = bottom > top ? clamp01(float(y - top) / float(bottom - top)) : 0;
            Rgba c = mix(s.top, s.bottom, t);
            if (s.gloss) c = tint(c, 0.35f * (1 - smoothstep(middle - 1.5f, middle + 0.5f, float(y))));
            out.blend(x, y, c, a);
        }
    return trim(out, trimRows);
}

void setTiles(Artwork& a, int first, const Canvas& whole) {
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            a.set(first + row * 4 + col, opaquePicture(whole.cropped(col * 160, row * 120, 160, 120)));
}

}  // namespace art
