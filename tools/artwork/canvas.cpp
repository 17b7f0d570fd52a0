/*
 * Provides the artwork tool's drawing kit: colour helpers, shapes, paints, a float canvas, a
 * random generator and value noise. A Shape is a signed distance function (negative inside, zero
 * on the edge) with a bounding box. Shapes combine by taking the min or max of distances, and
 * every combinator recomputes the box. A Paint maps a position to a colour. Canvas stores
 * premultiplied RGBA floats, and fill antialiases by turning each pixel centre's distance into a
 * coverage over one pixel.
 */
#include "tools/artwork/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {

// Splits 0xRRGGBB into 0..1 channels, e.g. 0xFF8000 gives (1, 0.502, 0).
Rgba rgb(uint32_t hex, float alpha) {
    return Rgba{float((hex >> 16) & 0xFF) / 255.f, float((hex >> 8) & 0xFF) / 255.f, float(hex & 0xFF) / 255.f,
                alpha};
}

// Linear interpolation of all four channels; t is not clamped, so t outside 0..1 extrapolates.
Rgba mix(const Rgba& a, const Rgba& b, float t) {
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Scales the colour channels and clamps them, so f above 1 brightens; alpha is kept.
Rgba shade(const Rgba& c, float f) { return Rgba{clamp01(c.r * f), clamp01(c.g * f), clamp01(c.b * f), c.a}; }

// Moves each channel toward white by t.
Rgba tint(const Rgba& c, float t) { return Rgba{c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a}; }

Rgba withAlpha(const Rgba& c, float alpha) { return Rgba{c.r, c.g, c.b, alpha}; }

float clamp01(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

// Returns 0 at or below e0 and 1 at or above e1, with an S-curve between them; the midpoint gives
// 0.5.
float smoothstep(float e0, float e1, float v) {
    const float t = clamp01((v - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

namespace {

Box unionBox(const Box& a, const Box& b) {
    return Box{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

Box growBox(const Box& b, float d) { return Box{b.left - d, b.top - d, b.right + d, b.bottom + d}; }

// Projects the point onto the segment and clamps the parameter to 0..1. A zero-length segment
// measures to a. For example, segment (0,0)-(10,0) and point (15,3) give t = 1.5, clamped to 1, so
// the distance is sqrt(25 + 9) ≈ 5.83.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float len = dx * dx + dy * dy;
    float t = len > 0 ? ((px - ax) * dx + (py - ay) * dy) / len : 0;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    const float ex = px - (ax + t * dx), ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// The box starts inverted so that the first point's union replaces it.
Box pointsBox(const std::vector<Point>& points, float margin) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Point& p : points) b = unionBox(b, Box{p.x, p.y, p.x, p.y});
    return growBox(b, margin);
}

}  // namespace

// The bounds carry one extra pixel for the antialiased fringe that fill draws.
Shape circle(float cx, float cy, float r) {
    return Shape{[=](float x, float y) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r; },
                 Box{cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1}};
}

// The box uses the larger radius on every side, so it holds the ellipse at any angle.
Shape ellipse(float cx, float cy, float rx, float ry, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const float reach = std::max(rx, ry) + 1;
    return Shape{[=](float x, float y) {
                     // Into the ellipse's own axes, then the distance estimate
                     // f / |grad f| of f = (u/rx)^2 + (v/ry)^2 - 1, rescaled.
                     const float u = (x - cx) * c + (y - cy) * s;
                     const float v = -(x - cx) * s + (y - cy) * c;
                     const float k0 = std::sqrt(u * u / (rx * rx) + v * v / (ry * ry));
                     const float k1 = std::sqrt(u * u / (rx * rx * rx * rx) + v * v / (ry * ry * ry * ry));
                     // At the centre the gradient vanishes, so the shape reports the smaller
                     // radius as its inside depth.
                     if (k1 < 1e-6f) return -std::min(rx, ry);
                     return k0 * (k0 - 1) / k1;
                 },
                 Box{cx - reach, cy - reach, cx + reach, cy + reach}};
}

Shape roundedRect(float left, float top, float right, float bottom, float radius) {
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    // hx and hy are the half-sizes of the inner rectangle whose outline, grown by radius, is the
    // rounded rectangle.
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    return Shape{[=](float x, float y) {
                     const float qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
                     const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
                     // Outside, this is the distance to the inner rectangle's nearest point;
                     // inside, min(max(qx, qy), 0) gives the negative depth to the closest side.
                     return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - radius;
                 },
                 Box{left - 1, top - 1, right + 1, bottom + 1}};
}

Shape capsule(float ax, float ay, float bx, float by, float width) {
    const float r = width / 2;
    return Shape{[=](float x, float y) { return segmentDistance(x, y, ax, ay, bx, by) - r; },
                 Box{std::min(ax, bx) - r - 1, std::min(ay, by) - r - 1, std::max(ax, bx) + r + 1,
                     std::max(ay, by) + r + 1}};
}

// The points are captured by value, so the distance function outlives the caller's vector.
Shape polygon(std::vector<Point> points) {
    const Box b = pointsBox(points, 1);
    return Shape{[points](float x, float y) {
                     float d = 1e9f;
                     bool inside = false;
                     const size_t n = points.size();
                     // Starting j at n - 1 makes the first edge the closing one from the last
                     // point to the first.
                     for (size_t i = 0, j = n - 1; i < n; j = i++) {
                         const Point& p = points[i];
                         const Point& q = points[j];
                         d = std::min(d, segmentDistance(x, y, p.x, p.y, q.x, q.y));
                         // An even-odd ray crossing test sets the sign, while d keeps the distance
                         // to the nearest edge.
                         if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x)
                             inside = !inside;
                     }
                     return inside ? -d : d;
                 },
                 b};
}

Shape polyline(std::vector<Point> points, float width) {
    const float r = width / 2;
    const Box b = pointsBox(points, r + 1);
    return Shape{[points, r](float x, float y) {
                     float d = 1e9f;
                     for (size_t i = 1; i < points.size(); ++i)
                         d = std::min(d, segmentDistance(x, y, points[i - 1].x, points[i - 1].y, points[i].x,
                                                         points[i].y));
                     // A single point has no segments, so it is drawn as a dot of the given width.
                     if (points.size() == 1)
                         d = std::sqrt((x - points[0].x) * (x - points[0].x) + (y - points[0].y) * (y - points[0].y));
                     return d - r;
                 },
                 b};
}

// Samples a quadratic Bézier with control point c at segments + 1 points; with segments = 2 the
// middle point is a/4 + c/2 + b/4.
Shape curve(Point a, Point c, Point b, float width, int segments) {
    std::vector<Point> points;
    for (int i = 0; i <= segments; ++i) {
        const float t = float(i) / float(segments), u = 1 - t;
        points.push_back(Point{u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return polyline(std::move(points), width);
}

// The union takes the smaller distance, intersect the larger, and subtract max(a, -b) keeps only
// what is inside a and outside b.
Shape unite(Shape a, Shape b) {
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::min(da(x, y), db(x, y)); },
                 unionBox(a.bounds, b.bounds)};
}

Shape intersect(Shape a, Shape b) {
    const Box box{std::max(a.bounds.left, b.bounds.left), std::max(a.bounds.top, b.bounds.top),
                  std::min(a.bounds.right, b.bounds.right), std::min(a.bounds.bottom, b.bounds.bottom)};
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), db(x, y)); }, box};
}

// Subtracting never enlarges a, so a's box is kept.
Shape subtract(Shape a, Shape b) {
    return Shape{[da = a.distance, db = b.distance](float x, float y) { return std::max(da(x, y), -db(x, y)); },
                 a.bounds};
}

// A negative d shrinks the shape, but the box is left unshrunk.
Shape grow(Shape s, float d) {
    return Shape{[ds = s.distance, d](float x, float y) { return ds(x, y) - d; }, growBox(s.bounds, std::max(d, 0.f))};
}

// A band of the given width centred on the shape's outline.
Shape ring(Shape s, float width) {
    return Shape{[ds = s.distance, r = width / 2](float x, float y) { return std::fabs(ds(x, y)) - r; },
                 growBox(s.bounds, width / 2)};
}

Shape rotate(Shape s, float cx, float cy, float angle) {
    const float c = std::cos(angle), sn = std::sin(angle);
    // The box of the turned shape: the turned corners of the old box.
    float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
    // The turned corners of the old box bound the turned shape.
    const float xs[2] = {s.bounds.left, s.bounds.right}, ys[2] = {s.bounds.top, s.bounds.bottom};
    for (float x : xs)
        for (float y : ys) {
            const float u = cx + (x - cx) * c - (y - cy) * sn, v = cy + (x - cx) * sn + (y - cy) * c;
            l = std::min(l, u);
            t = std::min(t, v);
            r = std::max(r, u);
            b = std::max(b, v);
        }
    return Shape{[ds = s.distance, cx, cy, c, sn](float x, float y) {
                     // The inverse turn maps each query point back into the unturned shape's
                     // frame.
                     const float u = cx + (x - cx) * c + (y - cy) * sn, v = cy - (x - cx) * sn + (y - cy) * c;
                     return ds(u, v);
                 },
                 Box{l, t, r, b}};
}

Paint solid(const Rgba& c) {
    return [c](float, float) { return c; };
}

Paint linear(float x0, float y0, const Rgba& c0, float x1, float y1, const Rgba& c1) {
    const float dx = x1 - x0, dy = y1 - y0, len = dx * dx + dy * dy;
    // Projects onto the segment from (x0,y0) to (x1,y1); from (0,0) to (10,0), x = 5 gets an even
    // mix and points beyond either end take the end colour.
    return [=](float x, float y) { return mix(c0, c1, clamp01(((x - x0) * dx + (y - y0) * dy) / len)); };
}

Paint radial(float cx, float cy, float r, const Rgba& inner, const Rgba& outer) {
    return [=](float x, float y) {
        // inner at the centre, reaching outer at distance r and beyond.
        return mix(inner, outer, clamp01(std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) / r));
    };
}

// Four floats per pixel, starting fully transparent.
Canvas::Canvas(int width, int height) : w(width), h(height), pixels(size_t(width * height) * 4, 0.f) {}

Rgba Canvas::colour(int x, int y) const {
    const float* p = at(x, y);
    // Undoes the premultiplication; a transparent pixel returns all zeros.
    if (p[3] <= 0) return Rgba{0, 0, 0, 0};
    return Rgba{p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

// Source-over with the coverage scaling alpha; pixels off the canvas are ignored. An empty pixel
// given an opaque colour at coverage 0.5 stores half the colour with alpha 0.5, and colour() then
// returns the full colour at alpha 0.5.
void Canvas::blend(int x, int y, const Rgba& c, float coverage) {
    const float a = c.a * coverage;
    if (a <= 0 || x < 0 || y < 0 || x >= w || y >= h) return;
    float* p = at(x, y);
    const float keep = 1 - a;
    p[0] = c.r * a + p[0] * keep;
    p[1] = c.g * a + p[1] * keep;
    p[2] = c.b * a + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void Canvas::fill(const Shape& s, const Paint& paint) {
    const int x0 = std::max(0, int(std::floor(s.bounds.left))), y0 = std::max(0, int(std::floor(s.bounds.top)));
    const int x1 = std::min(w - 1, int(std::ceil(s.bounds.right))), y1 = std::min(h - 1, int(std::ceil(s.bounds.bottom)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            // A centre half a pixel inside the edge is fully covered, one on the edge half, and
            // one half a pixel outside not at all.
            const float coverage = clamp01(0.5f - s.distance(px, py));
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
}

// Overwrites every pixel without blending.
void Canvas::paintAll(const Paint& paint) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgba c = paint(float(x) + 0.5f, float(y) + 0.5f);
            float* p = at(x, y);
            p[0] = c.r * c.a;
            p[1] = c.g * c.a;
            p[2] = c.b * c.a;
            p[3] = c.a;
        }
}

// The source is already premultiplied, so its colour channels are scaled by opacity alone; the
// loop bounds skip pixels outside either canvas.
void Canvas::draw(const Canvas& o, int dx, int dy, float opacity) {
    for (int y = std::max(0, -dy); y < o.h && y + dy < h; ++y)
        for (int x = std::max(0, -dx); x < o.w && x + dx < w; ++x) {
            const float* s = o.at(x, y);
            const float a = s[3] * opacity;
            if (a <= 0) continue;
            float* p = at(x + dx, y + dy);
            const float keep = 1 - a;
            p[0] = s[0] * opacity + p[0] * keep;
            p[1] = s[1] * opacity + p[1] * keep;
            p[2] = s[2] * opacity + p[2] * keep;
            p[3] = a + p[3] * keep;
        }
}

void Canvas::clipTo(const Shape& s) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = at(x, y);
            if (p[3] <= 0) continue;
            const float k = clamp01(0.5f - s.distance(float(x) + 0.5f, float(y) + 0.5f));
            // All four channels are scaled so the pixel stays premultiplied.
            for (int i = 0; i < 4; ++i) p[i] *= k;
        }
}

Canvas Canvas::mirrored() const {
    Canvas m(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) std::copy(at(w - 1 - x, y), at(w - 1 - x, y) + 4, m.at(x, y));
    return m;
}

// x0 and y0 may be negative; any part outside the source stays transparent.
Canvas Canvas::cropped(int x0, int y0, int cw, int ch) const {
    Canvas c(cw, ch);
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
            if (x + x0 >= 0 && y + y0 >= 0 && x + x0 < w && y + y0 < h)
                std::copy(at(x + x0, y + y0), at(x + x0, y + y0) + 4, c.at(x, y));
    return c;
}

// Three passes of a box of width 2·radius + 1 in each direction approximate a Gaussian. Edge
// pixels are repeated, and the premultiplied channels keep transparent pixels from adding colour.
Canvas Canvas::blurred(int radius) const {
    Canvas a = *this, b(w, h);
    const float k = 1.f / float(2 * radius + 1);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)  // horizontal, a -> b
            for (int x = 0; x < w; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const int xx = std::clamp(x + i, 0, w - 1);
                    const float* p = a.at(xx, y);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
                for (int c = 0; c < 4; ++c) b.at(x, y)[c] = sum[c] * k;
            }
        for (int y = 0; y < h; ++y)  // vertical, b -> a
            for (int x = 0; x < w; ++x) {
                float sum[4] = {0, 0, 0, 0};
                for (int i = -radius; i <= radius; ++i) {
                    const int yy = std::clamp(y + i, 0, h - 1);
                    const float* p = b.at(x, yy);
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
                for (int c = 0; c < 4; ++c) a.at(x, y)[c] = sum[c] * k;
            }
    }
    return a;
}

Canvas Canvas::silhouette(const Rgba& c) const {
    Canvas s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Keeps only the coverage, scaled by c.a, painted in one colour.
            const float a = at(x, y)[3] * c.a;
            float* p = s.at(x, y);
            p[0] = c.r * a;
            p[1] = c.g * a;
            p[2] = c.b * a;
            p[3] = a;
        }
    return s;
}

uint32_t Random::next() {
    // A linear congruential step that wraps modulo 2^32; only the upper 24 bits are returned,
    // since the low bits of such a generator repeat quickly.
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// Dividing by 0xFFFFFF makes both 0 and 1 reachable.
float Random::uniform() { return float(next() & 0xFFFFFF) / float(0xFFFFFF); }

namespace {

float lattice(int x, int y, uint32_t seed) {
    // Coordinates are taken modulo 256, so the noise repeats every 256 units; the result lies in
    // 0..1.
    uint32_t h = uint32_t(x & 255) * 374761393u + uint32_t(y & 255) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 65535.f;
}

}  // namespace

float noise(float x, float y, uint32_t seed) {
    const int xi = int(std::floor(x)), yi = int(std::floor(y));
    const float fx = x - float(xi), fy = y - float(yi);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(xi, yi, seed), b = lattice(xi + 1, yi, seed);
    const float c = lattice(xi, yi + 1, seed), d = lattice(xi + 1, yi + 1, seed);
    // Bilinear interpolation of the four corner values with smoothstep weights; x = 2.5 gives fx =
    // 0.5 and thus sx = 0.5, an even blend of the corners.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace art
