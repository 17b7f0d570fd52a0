// The scene's separate sprites: the net pieces drawn over and under the
// players, the ship on the horizon, the two islands it passes behind, and
// the shadows of heads and ball. The ship and the shadows move by fractions
// of a pixel, so they carry a fully transparent one-pixel border.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

// The net: a pole behind the band, the band a strip of mesh between a
// white tape on top and a cord below, all centred on the physics' line.
constexpr float POST_HALF = 2.5f;
constexpr float POST_TOP = 230;
constexpr float POST_FOOT = 404;
constexpr float BAND_HALF = 10;

}  // namespace

void paintNetPost(Canvas& c, float dx, float dy) {
    const float x = NET_X - dx, top = POST_TOP - dy, foot = POST_FOOT - dy;
    // A pole lit from the left, sunk into the sand.
    c.fill(ellipse(x + 3, foot, 9, 2.6f), rgb(0x7A5A2A, 0.35f));
    c.fill(roundedRect(x - POST_HALF - 1, top, x + POST_HALF + 1, foot + 1, 2), rgb(0x39424F));
    c.fill(roundedRect(x - POST_HALF, top + 1, x + POST_HALF, foot, 1.5f),
           linear(x - POST_HALF, 0, rgb(0xF4F6FA), x + POST_HALF, 0, rgb(0x8E9AAB)));
    // Red rings on the pole below the band, like a beach pole.
    for (float y = NET_BAND_BOTTOM_Y - dy + 8; y < foot - 4; y += 14)
        c.fill(intersect(roundedRect(x - POST_HALF, y, x + POST_HALF, y + 6, 0),
                         roundedRect(x - POST_HALF, top + 1, x + POST_HALF, foot, 1.5f)),
               linear(x - POST_HALF, 0, rgb(0xFF5A4A), x + POST_HALF, 0, rgb(0xB3261E)));
    c.fill(circle(x, top + 1, POST_HALF + 1.6f), rgb(0x39424F));
    c.fill(circle(x, top + 1, POST_HALF + 0.6f), radial(x - 1.5f, top - 0.5f, 5, rgb(0xFFE066), rgb(0xE0A010)));
}

void paintNetBand(Canvas& c, float dx, float dy) {
    const float x = NET_X - dx, top = NET_TOP_Y - dy, bottom = NET_BAND_BOTTOM_Y - dy;
    const float left = x - BAND_HALF, right = x + BAND_HALF;
    // The band: a faint shade with a diamond mesh of thin cords.
    const Shape strip = roundedRect(left, top + 4, right, bottom, 0);
    c.fill(strip, rgb(0x1E2A3A, 0.1f));
    const Rgba cord = rgb(0x16202C, 0.6f);
    const float height = bottom - top;
    for (float k = -2 * BAND_HALF; k < height + 2 * BAND_HALF; k += 4) {
        c.fill(intersect(capsule(left, top + k, right, top + k + 2 * BAND_HALF, 0.7f), strip), cord);
        c.fill(intersect(capsule(left, top + k + 2 * BAND_HALF, right, top + k, 0.7f), strip), cord);
    }
    // Side cords and the bottom cord.
    c.fill(capsule(left + 0.6f, top + 3, left + 0.6f, bottom, 1.3f), rgb(0x1E2A3A));
    c.fill(capsule(right - 0.6f, top + 3, right - 0.6f, bottom, 1.3f), rgb(0x1E2A3A));
    c.fill(roundedRect(left - 1.5f, bottom - 2.5f, right + 1.5f, bottom + 0.5f, 1.5f), rgb(0x39424F));
    c.fill(roundedRect(left - 0.5f, bottom - 1.7f, right + 0.5f, bottom - 0.3f, 0.7f), rgb(0xF4F4F0));
    // The white tape along the top.
    c.fill(roundedRect(left - 2.5f, top - 0.5f, right + 2.5f, top + 5.5f, 2), rgb(0x39424F));
    c.fill(roundedRect(left - 1.5f, top + 0.5f, right + 1.5f, top + 4.5f, 1.5f),
           linear(0, top, rgb(0xFFFFFF), 0, top + 5, rgb(0xC9D3DE)));
}

Canvas paintDecor(int which) {
    if (which == 0) {
        // A green hill with two palms, standing in the sea: the ship
        // sails behind it.
        Canvas c(112, 68);
        c.fill(ellipse(56, 62, 55, 6), rgb(0x7ED6E2, 0.5f));  // the shallow water around it
        const Shape hill = unite(ellipse(52, 62, 46, 30), ellipse(76, 60, 28, 16));
        const Shape land = intersect(hill, roundedRect(0, 0, 112, 62, 0));
        c.fill(grow(land, 1), rgb(0x2F5A24));
        c.fill(land, linear(30, 30, rgb(0x8ED35A), 70, 62, rgb(0x3E8A2E)));
        c.fill(intersect(land, ellipse(40, 40, 16, 8, -0.3f)), rgb(0xB8EC7A, 0.45f));  // sunlit slope
        const Shape beach = intersect(grow(land, 0.5f), roundedRect(0, 55, 112, 63, 0));
        c.fill(beach, linear(0, 55, rgb(0xFFE6A8), 0, 62, rgb(0xDDB070)));
        c.fill(ellipse(22, 56, 6, 3), rgb(0x7B6A4F));  // a few rocks
        c.fill(ellipse(90, 57, 5, 2.6f), rgb(0x6B5A3F));
        auto palm = [&c](float bx, float by, float tx, float ty, float lean) {
            c.fill(curve({bx, by}, {bx + lean, (by + ty) / 2}, {tx, ty}, 4.6f), rgb(0x5A3C1C));
            c.fill(curve({bx - 0.8f, by}, {bx + lean - 0.8f, (by + ty) / 2}, {tx - 0.8f, ty}, 1.8f), rgb(0xA47A45));
            const float angles[7] = {-2.9f, -2.3f, -1.75f, -1.2f, -0.6f, -0.05f, 0.5f};
            for (float ang : angles) {
                const float len = 19 - 3 * std::fabs(ang + 1.2f);
                const float ex = tx + std::cos(ang) * len, ey = ty + std::sin(ang) * len * 0.6f + 7;
                const Point mid{tx + std::cos(ang) * len * 0.55f, ty + std::sin(ang) * len * 0.55f - 3};
                c.fill(curve({tx, ty}, mid, {ex, ey}, 4.2f), rgb(0x1F7A2A));
                c.fill(curve({tx, ty}, {mid.x, mid.y - 0.5f}, {ex, ey - 0.5f}, 1.5f), rgb(0x6CCB4C));
            }
            c.fill(circle(tx - 2, ty + 2, 2.1f), rgb(0x5A3A1A));
            c.fill(circle(tx + 2, ty + 2.5f, 2.1f), rgb(0x5A3A1A));
        };
        palm(46, 36, 36, 13, -7);
        palm(64, 38, 74, 19, 8);
        return c;
    }
    // A rocky islet with a little lighthouse.
    Canvas c(84, 54);
    c.fill(ellipse(42, 48, 40, 5), rgb(0x6FC7D9, 0.55f));
    c.fill(polygon({{4, 48}, {14, 34}, {26, 30}, {38, 24}, {52, 28}, {64, 32}, {80, 48}}),
           linear(0, 24, rgb(0x9AA3AD), 0, 48, rgb(0x56606C)));
    c.fill(polygon({{14, 34}, {26, 30}, {38, 24}, {36, 34}, {22, 40}}), rgb(0xC0C8D0, 0.7f));
    c.fill(ellipse(58, 33, 9, 3), rgb(0x5E9E3A));
    // The lighthouse: a white tower with red bands and a lamp.
    const Shape tower = polygon({{33, 27}, {35.5f, 6}, {42.5f, 6}, {45, 27}});
    c.fill(grow(tower, 0.8f), rgb(0x39424F));
    c.fill(tower, linear(33, 0, rgb(0xFFFFFF), 45, 0, rgb(0xC8D0DA)));
    c.fill(intersect(tower, roundedRect(30, 10, 48, 14, 0)), linear(33, 0, rgb(0xFF5A4A), 45, 0, rgb(0xB3261E)));
    c.fill(intersect(tower, roundedRect(30, 19, 48, 23, 0)), linear(33, 0, rgb(0xFF5A4A), 45, 0, rgb(0xB3261E)));
    c.fill(roundedRect(34.5f, 1.5f, 43.5f, 6.5f, 1), rgb(0x39424F));
    c.fill(roundedRect(35.5f, 2.5f, 42.5f, 5.5f, 1), rgb(0xFFE066));
    c.fill(polygon({{34, 2}, {39, -2}, {44, 2}}), rgb(0xB3261E));
    return c;
}

namespace {

// A small steamer heading right: a pointed bow on the right, the bridge
// forward, the funnel aft with its smoke drifting behind, a blue hull.
Canvas ship(float scale, float haze) {
    const int w = int(std::ceil(96 * scale)), h = int(std::ceil(38 * scale));
    Canvas c(w, h);
    auto P = [scale](float x, float y) { return Point{x * scale, y * scale}; };
    const Rgba line = rgb(0x1B2A44);
    const float k = 0.8f * scale;
    for (int i = 0; i < 3; ++i)  // smoke
        c.fill(circle((18 - 7 * float(i)) * scale, (5 - 1.2f * float(i)) * scale, (2.4f + float(i)) * scale), rgb(0xE8EEF4, 0.75f - 0.18f * float(i)));
    const Shape hull = polygon({P(3, 23), P(94, 21), P(84, 35), P(8, 35)});
    c.fill(grow(hull, k), line);
    c.fill(hull, linear(0, 23 * scale, rgb(0x2F6FD6), 0, 35 * scale, rgb(0x1B3F8C)));
    c.fill(intersect(hull, polygon({P(0, 22), P(96, 20), P(96, 25.5f), P(0, 26)})), rgb(0xFFFFFF, 0.9f));
    const Shape deck = roundedRect(12 * scale, 14 * scale, 76 * scale, 23.5f * scale, 1.5f * scale);
    c.fill(grow(deck, k), line);
    c.fill(deck, linear(0, 14 * scale, rgb(0xFFFFFF), 0, 23 * scale, rgb(0xD5DCE6)));
    const Shape bridge = roundedRect(46 * scale, 7 * scale, 70 * scale, 14.5f * scale, 1.5f * scale);
    c.fill(grow(bridge, k), line);
    c.fill(bridge, rgb(0xF4F6FA));
    for (int i = 0; i < 3; ++i)  // the bridge's windows
        c.fill(roundedRect((50 + 6 * float(i)) * scale, 9 * scale, (54 + 6 * float(i)) * scale, 12 * scale, 0.5f), rgb(0x6FB8F0));
    for (int i = 0; i < 7; ++i)  // portholes
        c.fill(circle((18 + 8 * float(i)) * scale, 18.5f * scale, 1.5f * scale), rgb(0x2A5DB0));
    const Shape funnel = polygon({P(20, 14), P(22, 3), P(31, 3), P(31, 14)});
    c.fill(grow(funnel, k), line);
    c.fill(funnel, linear(20 * scale, 0, rgb(0xFF6A4A), 31 * scale, 0, rgb(0xC0281E)));
    c.fill(roundedRect(21.5f * scale, 3 * scale, 31 * scale, 5.5f * scale, 0), line);
    c.fill(capsule(84 * scale, 22 * scale, 84 * scale, 4 * scale, 1.2f * scale), line);  // the mast at the bow
    c.fill(polygon({P(84, 4), P(92, 6.5f), P(84, 9)}), rgb(0xFFD23F));                  // its pennant
    c.fill(ellipse(48 * scale, 35.5f * scale, 42 * scale, 1.6f * scale), rgb(0xFFFFFF, 0.75f));  // foam
    c.fill(ellipse(92 * scale, 33 * scale, 5 * scale, 2.2f * scale), rgb(0xFFFFFF, 0.7f));       // the bow wave
    if (haze > 0)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float* p = c.at(x, y);
                const Rgba sky = rgb(0xCFE8F7);
                const float toward[3] = {sky.r, sky.g, sky.b};
                for (int i = 0; i < 3; ++i) p[i] += (toward[i] * p[3] - p[i]) * haze;
            }
    return c;
}

// A soft elliptic shadow: `darkness` at its middle, fading at its edge.
Canvas shadow(int w, int h, float cx, float cy, float rx, float ry, float angle, float darkness) {
    Canvas c(w, h);
    c.fill(ellipse(cx, cy, rx - 1.5f, ry - 1.5f, angle), rgb(0, darkness));
    return c.blurred(1);
}

// The net's shadow on the sand, for a sun low in the front left: a point
// at height t above the sand falls 0.75 t to the right and 0.25 t back.
Canvas netShadow() {
    Canvas c(168, 210);
    auto at = [](float height) { return Point{NET_X + 0.75f * height - COURT_X, GROUND_Y - 0.25f * height - COURT_Y}; };
    const float bandLow = GROUND_Y - NET_BAND_BOTTOM_Y, bandHigh = GROUND_Y - NET_TOP_Y;
    const Point a = at(bandLow), b = at(bandHigh);
    c.fill(capsule(a.x, a.y, b.x, b.y, 5), rgb(0, 0.16f));
    c.fill(capsule(b.x - 1, b.y, b.x + 3, b.y - 1, 4), rgb(0, 0.18f));
    return c.blurred(1);
}

}  // namespace

void drawSprites(Artwork& a) {
    // Over the players: the upper pole and the band, at (300, 228).
    Canvas overlay(40, 140);
    {
        Canvas post(40, 140);
        paintNetPost(post, OVERLAY_X, OVERLAY_Y);
        overlay.draw(post, 0, 0);
        // Only the part of the pole beside the band: below it the ball
        // passes in front of the pole.
        overlay.clipTo(Shape{[](float, float y) { return y - (NET_BAND_BOTTOM_Y + 2 - OVERLAY_Y); }, Box{0, 0, 40, 140}});
        paintNetBand(overlay, OVERLAY_X, OVERLAY_Y);
    }
    a.set(IMG_OVERLAY, maskedPicture(overlay));
    Picture court = shadowPicture(netShadow());
    court.kind = KIND_SHADOW;
    a.set(IMG_COURT, court);

    // The near ship sails lower on the sea; the far one's hull ends on the
    // horizon. Both lie behind the islands.
    const Canvas right = ship(0.72f, 0.0f), left = ship(0.56f, 0.3f).mirrored();
    a.set(IMG_SHIP_LEFTWARD, maskedPicture(bordered(left)));
    a.set(IMG_SHIP_RIGHTWARD, maskedPicture(bordered(right)));
    a.set(IMG_DECOR_LEFT, maskedPicture(paintDecor(0)));
    a.set(IMG_DECOR_RIGHT, maskedPicture(paintDecor(1)));
    a.set(IMG_HEAD_SHADOW, shadowPicture(bordered(shadow(64, 24, 34, 13, 29, 8, -0.2f, 0.42f))));
    a.set(IMG_BALL_SHADOW, shadowPicture(bordered(shadow(40, 16, 22, 8, 17, 5.5f, -0.18f, 0.4f))));
}

}  // namespace art
