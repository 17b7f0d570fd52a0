// The drawing canvas of the artwork tool: a picture of premultiplied
// floating-point RGBA pixels and antialiased shapes given by signed
// distance functions.
//
// Coordinates are pixels with y down; pixel (x, y) covers the square from
// (x, y) to (x + 1, y + 1), so its centre is (x + 0.5, y + 0.5). A shape's
// distance is negative inside; a pixel takes the coverage 0.5 - distance,
// limited to 0..1, which gives edges about one pixel soft.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

namespace art {

constexpr float PI = 3.14159265358979f;

// A straight (not premultiplied) colour, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};

// 0xRRGGBB with an opacity.
Rgba rgb(uint32_t hex, float alpha = 1);
// The colour t of the way from a to b (alpha too).
Rgba mix(const Rgba& a, const Rgba& b, float t);
// The colour with its red, green and blue scaled (darker below 1).
Rgba shade(const Rgba& c, float factor);
// The colour moved t of the way toward white.
Rgba tint(const Rgba& c, float t);
Rgba withAlpha(const Rgba& c, float alpha);

float clamp01(float v);
float smoothstep(float edge0, float edge1, float v);

struct Box {
    float left, top, right, bottom;
};

// A shape: its signed distance and a box that holds every pixel it covers.
struct Shape {
    std::function<float(float, float)> distance;
    Box bounds;
};

using Paint = std::function<Rgba(float, float)>;

// Shapes.
Shape circle(float cx, float cy, float r);
// An ellipse turned by `angle` radians (clockwise on screen).
Shape ellipse(float cx, float cy, float rx, float ry, float angle = 0);
Shape roundedRect(float left, float top, float right, float bottom, float radius);
// A stroke of the given width from a to b with round ends.
Shape capsule(float ax, float ay, float bx, float by, float width);
struct Point {
    float x, y;
};
// A polygon, filled by the even-odd rule.
Shape polygon(std::vector<Point> points);
// A stroke of the given width along a polyline, round ends and joins.
Shape polyline(std::vector<Point> points, float width);
// A quadratic curve a-c-b as a stroke (c pulls the curve toward it).
Shape curve(Point a, Point c, Point b, float width, int segments = 12);
// Combinations.
Shape unite(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
// The shape grown by d pixels (shrunk when d < 0).
Shape grow(Shape s, float d);
// The outline of a shape, `width` wide, centred on its edge.
Shape ring(Shape s, float width);
// The shape turned by `angle` radians about (cx, cy).
Shape rotate(Shape s, float cx, float cy, float angle);

// Paints.
Paint solid(const Rgba& c);
Paint linear(float x0, float y0, const Rgba& c0, float x1, float y1, const Rgba& c1);
Paint radial(float cx, float cy, float r, const Rgba& inner, const Rgba& outer);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height);

    int width() const { return w; }
    int height() const { return h; }
    // Premultiplied r, g, b, a of a pixel.
    float* at(int x, int y) { return &pixels[size_t(y * w + x) * 4]; }
    const float* at(int x, int y) const { return &pixels[size_t(y * w + x) * 4]; }
    // The straight colour of a pixel.
    Rgba colour(int x, int y) const;

    // Lays a colour over pixel (x, y) at the given coverage.
    void blend(int x, int y, const Rgba& c, float coverage);
    // Fills the shape with the paint, over what is there.
    void fill(const Shape& s, const Paint& p);
    void fill(const Shape& s, const Rgba& c) { fill(s, solid(c)); }
    // Fills every pixel with a paint (no blending).
    void paintAll(const Paint& p);
    // Lays another canvas over this one with its top-left pixel at (x, y).
    void draw(const Canvas& other, int x, int y, float opacity = 1);
    // Multiplies the alpha of every pixel by the coverage of the shape
    // (pixels outside it vanish).
    void clipTo(const Shape& s);

    // Copies.
    Canvas mirrored() const;
    Canvas cropped(int x, int y, int width, int height) const;
    // The canvas blurred by three box passes of the given radius.
    Canvas blurred(int radius) const;
    // A canvas of the same size whose alpha is this one's, in one colour.
    Canvas silhouette(const Rgba& c) const;

private:
    int w = 0, h = 0;
    std::vector<float> pixels;
};

// A small deterministic random generator for textures (never the clock).
class Random {
public:
    explicit Random(uint32_t seed) : state(seed) {}
    uint32_t next();
    // A value from 0 to 1.
    float uniform();
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t state;
};

// Smooth value noise of period 256 cells, values 0..1.
float noise(float x, float y, uint32_t seed);

}  // namespace art
