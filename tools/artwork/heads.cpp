// The two players: big cartoon heads on little feet, with floating gloves
// for hands. Each side has 57 frames from its first image: standing,
// walking, falling and landing, idling, stretching, rising, cheering and
// sulking. The game places a frame so that its hot spot lies on the head's
// physical centre: frames of most animations are centred on it, the fall
// and stretch frames carry the hot spots of the game's tables, and sad
// frames stand on the sand by their bottom row. So every frame is drawn
// around the head's centre and then cut out so that the centre lands on
// its hot spot.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

constexpr float R = 23;  // drawn radius; the ball meets the head at 22.5 px
constexpr float SQUASH_PIVOT = 16;
constexpr float EYE_BACK = 1.5f, EYE_FRONT = 12.5f;  // the eyes' places toward the net

struct Look {
    Rgba skin, skinLight, skinDark, outline;
    Rgba hat, hatLight, hatDark, accent;
    Rgba shoe, sole;
    bool cap;  // left: a cap with a visor; right: spiky hair and a headband
};

const Look LOOKS[2] = {
    // Right head: violet, lime-haired, yellow headband.
    {rgb(0xA56BF2), rgb(0xD9BEFF), rgb(0x6B3DB8), rgb(0x2E1A55), rgb(0x58C21E), rgb(0x9BEA5A), rgb(0x2F7A10),
     rgb(0xFFD23F), rgb(0x3DA5F5), rgb(0xFFFFFF), false},
    // Left head: sunny orange with a blue cap.
    {rgb(0xFF9A3D), rgb(0xFFD9A8), rgb(0xD2601C), rgb(0x5A2608), rgb(0x2F6FE0), rgb(0x7FB0FF), rgb(0x1A3F99),
     rgb(0xFFFFFF), rgb(0xE8402E), rgb(0xFFFFFF), true},
};

enum Eyes { EYES_OPEN, EYES_HAPPY, EYES_SAD, EYES_WIDE, EYES_SQUINT, EYES_CLOSED };
enum Mouth { MOUTH_SMILE, MOUTH_GRIN, MOUTH_O, MOUTH_FROWN, MOUTH_EFFORT, MOUTH_FLAT };

// Everything about one frame, in the head's own units: u runs toward the
// net, v down, both in pixels from the head's centre.
struct Pose {
    float sx = 1, sy = 1;  // squash and stretch
    float tilt = 0;        // lean toward the net, radians
    float lift = 0;        // the whole figure raised (hops), pixels
    float sag = 0;         // the head and hands lowered, feet staying
    Point hand[2] = {{-24, 12}, {25, 10}};  // back, front
    Point foot[2] = {{-7, 30.5f}, {8, 30.5f}};
    float footAngle[2] = {0, 0};
    Eyes eyes = EYES_OPEN;
    float lookU = 0.5f, lookV = 0;
    float brow = 0;  // raised (+) or knitted (-)
    Mouth mouth = MOUTH_SMILE;
    float mouthSize = 1;
    float tear = -1;  // a tear's way down, 0..1
};

// How a frame is cut out around the centre.
enum Placement { CENTRED, HOT_SPOT, ON_THE_SAND };

// Drawing: (cx, cy) the centre on the canvas, f = +1 facing right, -1 left.
struct Painter {
    Canvas& c;
    float cx, cy, scale, f;
    const Look& look;
    const Pose& pose;

    Point at(float u, float v) const {
        return Point{cx + f * u * scale, cy + (v - pose.lift) * scale};
    }
    // A point of the head (turned with its tilt and squashed).
    Point onHead(float u, float v) const {
        v += pose.sag;
        // A squashed head gives way around a point low in it, near its feet.
        const float su = u * pose.sx, sv = v * pose.sy + SQUASH_PIVOT * (1 - pose.sy);
        const float cu = su * std::cos(pose.tilt) - sv * std::sin(pose.tilt);
        const float cv = su * std::sin(pose.tilt) + sv * std::cos(pose.tilt);
        return at(cu, cv);
    }
    float s(float v) const { return v * scale; }

    // A floating mitten, thumb up toward the front.
    void glove(Point p, bool back) const {
        const Point q = at(p.x, p.y + pose.sag);
        const Shape mitten = unite(ellipse(q.x, q.y, s(5.8f), s(5.2f)), circle(q.x + f * s(3.4f), q.y - s(3.6f), s(2.4f)));
        c.fill(grow(mitten, s(1.1f)), look.outline);
        c.fill(mitten, radial(q.x - s(2), q.y - s(2.5f), s(8), rgb(0xFFFFFF), back ? rgb(0xB8C0D0) : rgb(0xD8DFEC)));
        c.fill(curve({q.x - s(2.5f) * f, q.y + s(1.2f)}, {q.x + s(0.5f) * f, q.y + s(2.6f)}, {q.x + s(3.2f) * f, q.y + s(1)}, s(0.8f)),
               rgb(0x8A93A8, 0.8f));
    }
    void shoe(Point p, float angle, bool back) const {
        const Point q = at(p.x + 2, p.y - 5.4f);  // its sole, outline included, ends at p.y
        const Shape body = ellipse(q.x, q.y, s(7.6f), s(4.4f), angle * f);
        c.fill(grow(body, s(1)), look.outline);
        c.fill(body, linear(0, q.y - s(4), back ? shade(look.shoe, 0.8f) : look.shoe, 0, q.y + s(4), shade(look.shoe, 0.7f)));
        c.fill(intersect(body, roundedRect(q.x - s(9), q.y + s(1.8f), q.x + s(9), q.y + s(6), 0)), look.sole);
        c.fill(circle(q.x + f * s(2), q.y - s(1.5f), s(1.2f)), rgb(0xFFFFFF, 0.8f));
    }

    void head() const {
        const Point o = onHead(0, 0);
        const float rx = s(R * pose.sx), ry = s(R * pose.sy);
        const Shape skull = ellipse(o.x, o.y, rx, ry, pose.tilt * f);
        c.fill(grow(skull, s(1.4f)), look.outline);
        const Point light = onHead(-9 * f, -10);
        c.fill(skull, [&](float x, float y) {
            const float d = std::sqrt((x - light.x) * (x - light.x) + (y - light.y) * (y - light.y)) / s(R * 2.1f);
            return d < 0.45f ? mix(look.skinLight, look.skin, d / 0.45f) : mix(look.skin, look.skinDark, (d - 0.45f) / 0.55f);
        });
        if (look.cap) {
            // The cap: the crown of the head above a curved brim line.
            const Point a = onHead(-R - 2, -3), m = onHead(0, -17), b = onHead(R + 2, -11);
            const Shape above = Shape{[a, m, b](float x, float y) {
                                          const float t = clamp01((x - a.x) / (b.x - a.x));
                                          const float u = 1 - t;
                                          return y - (u * u * a.y + 2 * u * t * m.y + t * t * b.y);
                                      },
                                      skull.bounds};
            const Shape crown = intersect(grow(skull, s(0.6f)), above);
            const Point hl = onHead(-6, -18);
            c.fill(crown, radial(hl.x, hl.y, s(26), look.hatLight, look.hatDark));
            // A white stripe and the button on top.
            c.fill(intersect(crown, ring(ellipse(o.x + f * s(2), o.y + s(6), s(6), s(40), pose.tilt * f), s(3))), withAlpha(look.accent, 0.9f));
            const Point top = onHead(0, -R * 1.02f);
            c.fill(circle(top.x, top.y, s(2.6f)), look.outline);
            c.fill(circle(top.x, top.y, s(1.7f)), look.hatLight);
            // The visor, reaching toward the net.
            const Point v = onHead(21, -11.5f);
            const Shape visor = ellipse(v.x, v.y, s(12), s(3.4f), (pose.tilt + 0.1f) * f);
            c.fill(grow(visor, s(1.1f)), look.outline);
            c.fill(visor, linear(0, v.y - s(3), look.hatLight, 0, v.y + s(3), look.hatDark));
        } else {
            // Spiky hair swept back and a sweatband across the forehead;
            // the spikes are outlined together, as one tuft.
            Shape hair = circle(o.x, o.y, 0);
            for (int i = 0; i < 5; ++i) {
                const float ang = -2.35f + 0.36f * float(i);  // along the crown, from the back
                const float reach = R + 7.5f - 1.3f * float(i);
                const Point base = onHead(std::cos(ang - 0.3f) * (R - 5), std::sin(ang - 0.3f) * (R - 5));
                const Point side = onHead(std::cos(ang + 0.32f) * (R - 5), std::sin(ang + 0.32f) * (R - 5));
                const Point tip = onHead(std::cos(ang - 0.5f) * reach, std::sin(ang - 0.5f) * reach * 0.93f);
                hair = unite(hair, grow(polygon({base, tip, side}), s(1.2f)));
            }
            hair = unite(hair, intersect(skull, ellipse(o.x - f * s(2), o.y - s(R * 0.75f), s(R * 0.95f), s(R * 0.5f))));
            c.fill(grow(hair, s(1.2f)), look.outline);
            const Point hl = onHead(-8, -R - 4);
            c.fill(hair, radial(hl.x, hl.y, s(20), look.hatLight, look.hat));
            const Point a = onHead(-R, -10.5f), m = onHead(0, -18), b = onHead(R, -13.5f);
            const Shape band = intersect(grow(skull, s(0.6f)), curve(a, m, b, s(5.5f)));
            c.fill(grow(band, s(0.8f)), look.outline);
            c.fill(band, look.accent);
        }
        // Cheeks.
        const Point cheek = onHead(13.5f, 9);
        c.fill(ellipse(cheek.x, cheek.y, s(4), s(2.6f)), rgb(0xFF4F6A, 0.35f));
        const Point cheek2 = onHead(-6, 8);
        c.fill(ellipse(cheek2.x, cheek2.y, s(3.2f), s(2.4f)), rgb(0xFF4F6A, 0.25f));
        face();
    }

    void eye(float u, float v, float size) const {
        const Point e = onHead(u, v);
        const float rx = s(4.2f * size), ry = s(5.6f * size);
        switch (pose.eyes) {
            case EYES_HAPPY: {  // closed, curved up
                const Point l{e.x - rx, e.y + s(1)}, m{e.x, e.y - s(4)}, r{e.x + rx, e.y + s(1)};
                c.fill(curve(l, m, r, s(1.8f)), look.outline);
                return;
            }
            case EYES_CLOSED: {
                const Point l{e.x - rx, e.y}, m{e.x, e.y + s(2.5f)}, r{e.x + rx, e.y};
                c.fill(curve(l, m, r, s(1.6f)), look.outline);
                return;
            }
            case EYES_SQUINT: {  // > <: each eye's point toward the other
                const float toward = u < (EYE_BACK + EYE_FRONT) / 2 ? f : -f;
                c.fill(polyline({{e.x - toward * rx * 0.8f, e.y - s(3)}, {e.x + toward * rx * 0.7f, e.y}, {e.x - toward * rx * 0.8f, e.y + s(3)}}, s(1.7f)),
                       look.outline);
                return;
            }
            default: break;
        }
        const float wide = pose.eyes == EYES_WIDE ? 1.15f : 1;
        const Shape white = ellipse(e.x, e.y, rx * wide, ry * wide);
        c.fill(grow(white, s(1.1f)), look.outline);
        c.fill(white, linear(0, e.y - ry, rgb(0xFFFFFF), 0, e.y + ry, rgb(0xDCE4F0)));
        const float pr = s(pose.eyes == EYES_WIDE ? 1.8f : 2.5f * size);
        const Point p{e.x + f * pose.lookU * (rx - pr - s(0.4f)), e.y + pose.lookV * (ry - pr - s(0.4f))};
        c.fill(intersect(circle(p.x, p.y, pr), white), rgb(0x14101E));
        c.fill(circle(p.x - s(0.8f), p.y - s(1), s(0.8f)), rgb(0xFFFFFF, 0.95f));
        if (pose.eyes == EYES_SAD) {  // heavy lids
            const float edge = e.y - ry * 0.1f;
            const Shape lid = intersect(white, roundedRect(e.x - rx - s(2), e.y - ry - s(2), e.x + rx + s(2), edge, 0));
            c.fill(lid, look.skin);
            c.fill(intersect(grow(white, s(0.5f)), capsule(e.x - rx, edge, e.x + rx, edge, s(1.4f))), look.outline);
        }
    }

    void face() const {
        // Two eyes, the front one larger, looking toward the net.
        eye(EYE_BACK, -2.5f, 0.92f);
        eye(EYE_FRONT, -3, 1.0f);
        // Eyebrows: raised in surprise, the inner ends up when sad.
        for (int i = 0; i < 2; ++i) {
            const float u = i ? EYE_FRONT : EYE_BACK;
            const float inner = pose.eyes == EYES_SAD ? 3 : 0;  // toward the other eye
            const float backEnd = i ? inner : -inner, frontEnd = i ? -inner : inner;
            const Point a = onHead(u - 4, -10.5f - pose.brow - backEnd), b = onHead(u + 4, -10.5f - pose.brow - frontEnd);
            c.fill(capsule(a.x, a.y, b.x, b.y, s(1.7f)), look.outline);
        }
        // A small round nose.
        const Point n = onHead(19.5f, 4);
        c.fill(circle(n.x, n.y, s(3.2f)), look.outline);
        c.fill(circle(n.x, n.y, s(2.3f)), radial(n.x - s(1) * f, n.y - s(1), s(3), look.skinLight, look.skin));
        mouth();
        if (pose.tear >= 0) {
            const Point t = onHead(EYE_BACK - 1, 3 + pose.tear * 16);
            const float r = s(2.4f);
            const Shape drop = unite(circle(t.x, t.y, r), polygon({{t.x - r * 0.95f, t.y - r * 0.3f}, {t.x, t.y - r * 2.7f}, {t.x + r * 0.95f, t.y - r * 0.3f}}));
            c.fill(grow(drop, s(0.9f)), rgb(0x1E5A9A));
            c.fill(drop, linear(0, t.y - r * 2.5f, rgb(0xD8F4FF), 0, t.y + r, rgb(0x5CC0FF)));
            c.fill(circle(t.x - s(0.7f), t.y - s(0.4f), s(0.8f)), rgb(0xFFFFFF, 0.95f));
        }
    }

    void mouth() const {
        const Point m = onHead(9.5f, 11);
        const float k = pose.mouthSize;
        switch (pose.mouth) {
            case MOUTH_SMILE:
                c.fill(curve(onHead(3.5f, 10), onHead(9, 15.5f), onHead(15, 9.5f), s(1.8f)), look.outline);
                break;
            case MOUTH_FLAT:
                c.fill(curve(onHead(4.5f, 12), onHead(9.5f, 13), onHead(14.5f, 11.5f), s(1.7f)), look.outline);
                break;
            case MOUTH_FROWN:
                c.fill(curve(onHead(3.5f, 16), onHead(9, 9.5f), onHead(14.5f, 15.5f), s(1.9f)), look.outline);
                break;
            case MOUTH_GRIN: {
                const Shape open = intersect(ellipse(m.x, m.y + s(1), s(7.5f * k), s(6 * k)),
                                             roundedRect(m.x - s(12), m.y - s(0.5f), m.x + s(12), m.y + s(12), 0));
                c.fill(grow(open, s(1.2f)), look.outline);
                c.fill(open, rgb(0x8E1F2E));
                c.fill(intersect(open, circle(m.x, m.y + s(7 * k), s(4.2f * k))), rgb(0xFF6F86));
                c.fill(intersect(open, roundedRect(m.x - s(8), m.y - s(1), m.x + s(8), m.y + s(1.6f), 0)), rgb(0xFFFFFF));
                break;
            }
            case MOUTH_O: {
                const Shape open = ellipse(m.x, m.y + s(1.5f), s(3.2f * k), s(4 * k));
                c.fill(grow(open, s(1.2f)), look.outline);
                c.fill(open, rgb(0x8E1F2E));
                break;
            }
            case MOUTH_EFFORT: {
                const Shape open = roundedRect(m.x - s(5.5f), m.y - s(1), m.x + s(5.5f), m.y + s(4.5f), s(2));
                c.fill(grow(open, s(1.2f)), look.outline);
                c.fill(open, rgb(0xFFFFFF));
                c.fill(capsule(m.x - s(5), m.y + s(1.8f), m.x + s(5), m.y + s(1.8f), s(0.7f)), rgb(0x9AA3AD));
                break;
            }
        }
    }

    void figure() const {
        glove(pose.hand[0], true);
        shoe(pose.foot[0], pose.footAngle[0], true);
        head();
        shoe(pose.foot[1], pose.footAngle[1], false);
        glove(pose.hand[1], false);
    }
};

// The frames of one side, by offset from the side's first image.
struct Frame {
    Pose pose;
    Placement placement;
    int step;  // the place in the game's hot spot tables
};

Pose standing() { return Pose{}; }

Pose walking(int k) {
    Pose p;
    const float t = 2 * PI * float(k) / 8;
    for (int i = 0; i < 2; ++i) {
        const float phase = t + (i ? 0 : PI);
        p.foot[i] = {1 + 9 * std::sin(phase), 30.5f - 4.5f * std::max(0.f, std::cos(phase))};
        p.footAngle[i] = -0.25f * std::cos(phase);
        const float swing = -7 * std::sin(phase);
        p.hand[i] = {(i ? 24.f : -23.f) + swing, 11 - 1.5f * std::fabs(std::sin(phase))};
    }
    p.lift = 1.5f * std::fabs(std::cos(t));
    p.tilt = 0.05f;
    p.lookU = 0.7f;
    return p;
}

Pose falling(int k) {
    Pose p;
    if (k < 5) {  // in the air: hands out, eyes wide, feet dangling
        const float wave = std::sin(float(k) * 1.3f);
        p.hand[0] = {-20, -8 + 4 * wave};
        p.hand[1] = {33 + 3 * wave, -15 - 3 * wave};
        p.foot[0] = {-6, 29.5f};
        p.foot[1] = {9, 29};
        p.footAngle[0] = 0.35f;
        p.footAngle[1] = 0.25f;
        p.eyes = EYES_WIDE;
        p.mouth = MOUTH_O;
        p.mouthSize = 0.9f + 0.15f * float(k % 2);
        p.lookV = 0.5f;
        p.brow = 2;
        p.sy = 1.03f;
        p.sx = 0.98f;
        return p;
    }
    // Landing: squash on the sand, bounce back, settle.
    const float squash[6] = {0.84f, 0.78f, 0.93f, 1.05f, 0.98f, 1.0f};
    const float sq = squash[k - 5];
    p.sy = sq;
    p.sx = 1 + (1 - sq) * 0.65f;
    const float spread = (1 - sq) * 40;
    p.foot[0] = {-8 - spread, 30.5f};
    p.foot[1] = {9 + spread, 30.5f};
    p.footAngle[0] = -0.1f * spread / 8;
    p.footAngle[1] = 0.1f * spread / 8;
    p.hand[0] = {-21, 16 - spread * 0.6f};
    p.hand[1] = {26 + spread * 0.5f, 14 - spread * 0.6f};
    p.eyes = k <= 6 ? EYES_SQUINT : EYES_OPEN;
    p.mouth = k <= 6 ? MOUTH_EFFORT : MOUTH_SMILE;
    return p;
}

Pose idling(int k) {
    Pose p;
    const float t = 2 * PI * float(k) / 9;
    const float breath = 0.5f - 0.5f * std::cos(t);  // 0 .. 1 .. 0
    p.sy = 1 - 0.035f * breath;
    p.sx = 1 + 0.03f * breath;
    p.hand[0] = {-24, 11 + 2.5f * std::sin(t)};
    p.hand[1] = {25, 9 + 2.5f * std::sin(t + 0.8f)};
    p.lookU = 0.55f + 0.2f * std::sin(t);
    p.lookV = -0.1f;
    return p;
}

Pose stretching(int k) {
    // Both hands sweep forward, up over the head and back; the frame cut
    // leaves room where the hands are at each step.
    static const Point front[9] = {{26, -14}, {42, -20}, {46, -30}, {40, -38}, {28, -44}, {12, -47}, {-6, -47}, {-22, -42}, {-36, -32}};
    static const Point back[9] = {{-22, -10}, {34, -12}, {39, -22}, {34, -32}, {22, -40}, {6, -44}, {-12, -44}, {-28, -38}, {-41, -26}};
    static const float lean[9] = {0.05f, 0.16f, 0.18f, 0.12f, 0.04f, 0, -0.05f, -0.12f, -0.16f};
    Pose p;
    p.hand[0] = back[k];
    p.hand[1] = front[k];
    p.tilt = lean[k];
    const float reach = std::sin(PI * float(k) / 8);
    p.sy = 1 + 0.06f * reach;
    p.sx = 1 - 0.04f * reach;
    p.foot[0] = {-5, 30.5f + 1.5f * reach};
    p.foot[1] = {7, 30.5f + 1.5f * reach};
    p.footAngle[0] = 0.3f;
    p.footAngle[1] = 0.2f;
    p.eyes = k >= 3 && k <= 5 ? EYES_SQUINT : EYES_OPEN;
    p.lookU = 0.6f - 0.1f * float(k);
    p.lookV = -0.7f;
    p.mouth = k >= 3 && k <= 5 ? MOUTH_EFFORT : MOUTH_O;
    p.mouthSize = 0.8f;
    return p;
}

Pose rising() {
    Pose p;
    p.hand[0] = {-11, -30};
    p.hand[1] = {14, -32};
    p.sy = 1.06f;
    p.sx = 0.96f;
    p.foot[0] = {-5, 31};
    p.foot[1] = {7, 31};
    p.footAngle[0] = 0.35f;
    p.footAngle[1] = 0.3f;
    p.lookV = -0.8f;
    p.lookU = 0.6f;
    p.mouth = MOUTH_GRIN;
    p.mouthSize = 0.7f;
    return p;
}

Pose cheering(int k) {
    Pose p;
    const float t = 2 * PI * float(k) / 7;
    const float hop = std::max(0.f, std::sin(t));
    p.lift = 7 * hop;
    p.sy = 1 + 0.04f * hop - 0.05f * std::max(0.f, -std::sin(t));
    p.sx = 2 - p.sy;
    p.hand[0] = {-20 - 4 * std::cos(t), -28 + 4 * std::sin(t)};
    p.hand[1] = {22 + 4 * std::cos(t), -30 - 4 * std::sin(t)};
    p.foot[0] = {-7, 30.5f};
    p.foot[1] = {8, 30.5f};
    p.footAngle[0] = 0.25f * hop;
    p.footAngle[1] = 0.2f * hop;
    p.eyes = EYES_HAPPY;
    p.mouth = MOUTH_GRIN;
    p.mouthSize = 1 + 0.1f * hop;
    p.brow = 2;
    return p;
}

Pose sulking(int k) {
    Pose p;
    const float t = 2 * PI * float(k) / 7;
    p.sag = 2.5f;
    p.sy = 0.95f;
    p.sx = 1.03f;
    p.tilt = 0.12f + 0.05f * std::sin(t);  // hanging head, slowly shaking
    p.hand[0] = {-21, 19.5f + std::sin(t)};
    p.hand[1] = {22, 19 + std::sin(t + 1)};
    p.eyes = EYES_SAD;
    p.lookU = 0.1f * std::sin(t);
    p.lookV = 0.8f;
    p.mouth = MOUTH_FROWN;
    p.tear = float(k) / 6;
    return p;
}

Frame frameFor(int offset) {
    if (offset >= 1 && offset <= 8) return {walking(offset - 1), CENTRED, 0};
    if (offset >= 10 && offset <= 20) return {falling(offset - 10), HOT_SPOT, offset - 10};
    if (offset >= 21 && offset <= 29) return {idling(offset - 21), CENTRED, 0};
    if (offset >= 31 && offset <= 39) return {stretching(offset - 31), HOT_SPOT, offset - 31};
    if (offset == 40) return {rising(), CENTRED, 0};
    if (offset >= 41 && offset <= 47) return {cheering(offset - 41), CENTRED, 0};
    if (offset >= 49 && offset <= 55) return {sulking(offset - 49), ON_THE_SAND, 0};
    return {standing(), CENTRED, 0};  // 0, and the unused 9, 30, 48, 56
}

// The game's hot spots, [left, right][x, y][step].
constexpr int FALL[2][2][11] = {
    {{30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30}, {30, 30, 31, 33, 31, 32, 30, 30, 30, 30, 31}},
    {{56, 56, 57, 57, 56, 56, 57, 57, 56, 56, 56}, {30, 30, 31, 31, 30, 32, 30, 30, 30, 30, 30}},
};
constexpr int STRETCH[2][2][10] = {
    {{48, 40, 38, 37, 39, 42, 47, 54, 57, 53}, {36, 38, 43, 48, 52, 54, 55, 53, 44, 39}},
    {{47, 56, 59, 58, 57, 54, 48, 42, 40, 43}, {36, 39, 44, 48, 52, 54, 56, 50, 43, 39}},
};
// Image 40 is also shown centred, so its centre is the rising hot spot:
// half its width is 53 (left) or 43 (right), half its height 39.
constexpr int RISE[2][2] = {{53, 39}, {43, 39}};

constexpr int SCRATCH = 201, MIDDLE = 100;  // the centre pixel of the scratch canvas

struct Extent {
    int left, top, right, bottom;  // pixels from the centre pixel (left and top positive)
};

Extent inkExtent(const Canvas& c) {
    Extent e{0, 0, 0, 0};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y)[3] > 0.004f) {
                e.left = std::max(e.left, MIDDLE - x);
                e.right = std::max(e.right, x - MIDDLE);
                e.top = std::max(e.top, MIDDLE - y);
                e.bottom = std::max(e.bottom, y - MIDDLE);
            }
    return e;
}

// Cuts the frame so that the centre pixel lands at (hx, hy) of the image;
// `fits` turns false when the drawing reaches beyond the cut.
Canvas cutAt(const Canvas& c, const Extent& e, int hx, int hy, bool& fits) {
    fits = fits && e.left <= hx && e.top <= hy;
    return c.cropped(MIDDLE - hx, MIDDLE - hy, hx + e.right + 1, hy + e.bottom + 1);
}

Canvas frameImage(int offset, int side, bool& fits) {
    const Frame frame = frameFor(offset);
    Canvas c(SCRATCH, SCRATCH);
    const float facing = side == 1 ? 1 : -1;  // the left head faces right, toward the net
    Painter{c, float(MIDDLE) + 0.5f, float(MIDDLE) + 0.5f, 1, facing, LOOKS[side], frame.pose}.figure();
    const Extent e = inkExtent(c);
    const int t = side == 1 ? 0 : 1;  // row of the hot spot tables
    if (offset == 40) {
        fits = e.right <= RISE[t][0] && e.bottom <= RISE[t][1];
        return cutAt(c, e, RISE[t][0], RISE[t][1], fits).cropped(0, 0, 2 * RISE[t][0] + 1, 2 * RISE[t][1] + 1);
    }
    switch (frame.placement) {
        case HOT_SPOT:
            if (offset <= 20) return cutAt(c, e, FALL[t][0][frame.step], FALL[t][1][frame.step], fits);
            return cutAt(c, e, STRETCH[t][0][frame.step], STRETCH[t][1][frame.step], fits);
        case ON_THE_SAND: {
            // Bottom row = the row of the feet's soles, centred across.
            const int half = std::max(e.left, e.right);
            const int sole = int(HEAD_CENTRE_ABOVE_SAND);  // rows below the centre
            fits = e.bottom <= sole;
            return c.cropped(MIDDLE - half, MIDDLE - e.top, 2 * half + 1, e.top + sole + 1);
        }
        case CENTRED:
        default: {
            const int hx = std::max(e.left, e.right), hy = std::max({e.top, e.bottom, int(HEAD_CENTRE_ABOVE_SAND)});
            return c.cropped(MIDDLE - hx, MIDDLE - hy, 2 * hx + 1, 2 * hy + 1);
        }
    }
}

}  // namespace

void drawHeads(Artwork& a) {
    for (int side : {1, 0}) {
        const int first = side == 1 ? IMG_HEAD_LEFT : IMG_HEAD_RIGHT;
        for (int offset = 0; offset < HEAD_FRAMES; ++offset) {
            bool fits = true;
            a.set(first + offset, maskedPicture(frameImage(offset, side, fits)));
            if (!fits) a.fault("head image " + std::to_string(first + offset) + " reaches beyond its hot spot's cut");
        }
    }
}

void paintHeadPortrait(Canvas& c, float x, float y, float scale, int side, int mood) {
    Pose pose = mood == 1 ? cheering(1) : mood == 2 ? rising() : standing();
    if (mood == 0) {
        pose.mouth = MOUTH_GRIN;
        pose.mouthSize = 0.8f;
        pose.hand[1] = {27, -4};
    }
    Painter{c, x, y, scale, side == 1 ? 1.f : -1.f, LOOKS[side], pose}.figure();
}

}  // namespace art
