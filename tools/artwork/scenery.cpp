// The two full-screen pictures, each cut into 4 x 4 tiles of 160 x 120:
// the beach the match is played on, and the title picture.
//
// The beach follows the physics: the sand the heads stand on is screen row
// 445, the net's pole stands on x 319.5 and its band (a separate sprite
// laid over the players) covers rows 237 to 362. The ship sails along the
// horizon behind the two islands, which are sprites of their own too, and
// the score board, the clock's colon and the resting look of the game's
// buttons are painted in.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

constexpr float SUN_X = 96, SUN_Y = 92;

void cloud(Canvas& c, float x, float y, float scale, uint32_t seed) {
    Random r(seed);
    struct Puff {
        float dx, dy, radius;
    };
    std::vector<Puff> puffs;
    const int n = 5 + int(r.next() % 3);
    for (int i = 0; i < n; ++i) {
        const float t = float(i) / float(n - 1);
        puffs.push_back({(t - 0.5f) * 70 * scale, -std::sin(t * PI) * 10 * scale + r.range(-3, 3) * scale,
                         (10 + 9 * std::sin(t * PI) + r.range(-2, 3)) * scale});
    }
    Shape body = ellipse(x, y + 6 * scale, 42 * scale, 9 * scale);
    for (const Puff& p : puffs) body = unite(body, circle(x + p.dx, y + p.dy, p.radius));
    c.fill(grow(body, 1.2f), rgb(0xA9CBEA, 0.55f));
    c.fill(body, linear(0, y - 24 * scale, rgb(0xFFFFFF), 0, y + 14 * scale, rgb(0xD3E4F4)));
    // Light on the upper left of each puff.
    for (const Puff& p : puffs)
        c.fill(circle(x + p.dx - p.radius * 0.25f, y + p.dy - p.radius * 0.3f, p.radius * 0.55f), rgb(0xFFFFFF, 0.5f));
}

// Sky, sun, clouds, sea, shore and sand: what both pictures stand on.
void paintBackdrop(Canvas& c, uint32_t seed) {
    const float horizon = HORIZON_Y;
    c.paintAll([horizon](float, float y) {
        if (y < horizon) {
            const float t = y / horizon;
            return t < 0.6f ? mix(rgb(0x3A8EE8), rgb(0x8CC9F4), t / 0.6f) : mix(rgb(0x8CC9F4), rgb(0xDDF1FB), (t - 0.6f) / 0.4f);
        }
        const float t = clamp01((y - horizon) / (SHORE_Y - horizon));
        return t < 0.5f ? mix(rgb(0x1670C0), rgb(0x2A9FD6), t / 0.5f) : mix(rgb(0x2A9FD6), rgb(0x5CD4DA), (t - 0.5f) / 0.5f);
    });
    // The sun and its glow.
    c.fill(circle(SUN_X, SUN_Y, 90), radial(SUN_X, SUN_Y, 90, rgb(0xFFF7D0, 0.75f), rgb(0xFFF7D0, 0)));
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * PI / 6 + 0.13f;
        c.fill(capsule(SUN_X + std::cos(a) * 32, SUN_Y + std::sin(a) * 32, SUN_X + std::cos(a) * 46, SUN_Y + std::sin(a) * 46, 4),
               rgb(0xFFF3B0, 0.45f));
    }
    c.fill(circle(SUN_X, SUN_Y, 25), radial(SUN_X - 6, SUN_Y - 6, 30, rgb(0xFFFDE8), rgb(0xFFD84A)));
    // Clouds.
    cloud(c, 215, 120, 0.9f, seed + 1);
    cloud(c, 478, 86, 1.15f, seed + 2);
    cloud(c, 598, 150, 0.7f, seed + 3);
    cloud(c, 26, 168, 0.6f, seed + 4);
    cloud(c, 355, 160, 0.55f, seed + 5);
    // A far island on the horizon, and haze.
    c.fill(intersect(ellipse(560, horizon + 2, 46, 11), roundedRect(500, 170, 620, horizon, 0)), rgb(0x6FA0C8, 0.8f));
    c.fill(intersect(ellipse(585, horizon + 2, 22, 15), roundedRect(500, 170, 620, horizon, 0)), rgb(0x6395BF, 0.8f));
    c.fill(roundedRect(-2, horizon - 3, 642, horizon + 1, 1.5f), rgb(0xFFFFFF, 0.25f));
    // Glints on the water: longer and brighter toward the shore, and a
    // glitter path under the sun.
    Random r(seed + 10);
    for (int i = 0; i < 420; ++i) {
        const float t = r.uniform();
        const float y = horizon + 3 + t * t * (SHORE_Y - horizon - 8);
        const float x = r.range(-10, 650);
        const float len = 2 + 12 * t;
        const float nearSun = std::exp(-std::pow((x - SUN_X) / 40, 2));
        c.fill(capsule(x, y, x + len, y, 0.8f + 1.2f * t), rgb(0xFFFFFF, 0.18f + 0.3f * t + 0.45f * nearSun));
    }
    // The shore: foam, then wet and dry sand.
    auto shoreAt = [](float x) { return SHORE_Y + 3 * std::sin(x / 23) + 2 * std::sin(x / 9 + 1); };
    const Shape land = Shape{[shoreAt](float x, float y) { return shoreAt(x) - y; }, Box{-1, SHORE_Y - 8, 641, 481}};
    c.fill(land, [seed](float x, float y) {
        const float t = clamp01((y - SHORE_Y) / (480 - SHORE_Y));
        Rgba sand = mix(rgb(0xF8E2A6), rgb(0xEFC77E), t);
        // Broad, soft ripples of the dunes and a fine grain.
        const float dune = noise(x / 90, y / 28, seed) - 0.5f;
        sand = shade(sand, 1 + 0.07f * dune);
        const float grain = noise(x * 0.9f, y * 0.9f, seed + 7) - 0.5f;
        sand = shade(sand, 1 + 0.06f * grain);
        const float wet = 1 - smoothstep(SHORE_Y, SHORE_Y + 16, y);
        return mix(sand, rgb(0xD2AE6E), 0.55f * wet);
    });
    c.fill(ring(land, 3.2f), rgb(0xFFFFFF, 0.85f));
    const Shape wash = Shape{[shoreAt](float x, float y) { return std::fabs(y - shoreAt(x + 40) - 7) - 1; }, Box{-1, SHORE_Y, 641, SHORE_Y + 14}};
    c.fill(wash, rgb(0xFFFFFF, 0.35f));
    // Speckles, shells and a starfish.
    Random g(seed + 20);
    for (int i = 0; i < 900; ++i) {
        const float x = g.range(0, 640), y = g.range(SHORE_Y + 6, 480);
        c.fill(circle(x, y, g.range(0.4f, 0.9f)), g.uniform() < 0.5f ? rgb(0xB48B4A, 0.5f) : rgb(0xFFFBEA, 0.7f));
    }
    auto shell = [&c](float x, float y, float a) {
        const Shape s = ellipse(x, y, 4.5f, 3.4f, a);
        c.fill(grow(s, 0.8f), rgb(0x9A6B4A, 0.8f));
        c.fill(s, radial(x - 1, y - 1, 5, rgb(0xFFF0E6), rgb(0xF2A7A0)));
        for (int k = -1; k <= 1; ++k) c.fill(capsule(x, y + 2.5f, x + float(k) * 2.5f, y - 2, 0.6f), rgb(0xC77E6E, 0.7f));
    };
    shell(62, 466, 0.3f);
    shell(430, 471, -0.4f);
    shell(238, 458, 0.1f);
    std::vector<Point> star;
    for (int i = 0; i < 10; ++i) {
        const float a = float(i) * PI / 5 - PI / 2, rr = i % 2 ? 3.2f : 8;
        star.push_back({560 + std::cos(a) * rr, 466 + std::sin(a) * rr});
    }
    c.fill(grow(polygon(star), 0.8f), rgb(0xA0402A));
    c.fill(polygon(star), radial(558, 464, 9, rgb(0xFFB070), rgb(0xF26A3A)));
}

void paintIslands(Canvas& c) {
    const Canvas left = paintDecor(0), right = paintDecor(1);
    c.draw(left, DECOR_LEFT_X, DECOR_LEFT_Y);
    c.draw(right, DECOR_RIGHT_X, DECOR_RIGHT_Y);
}

// The score board behind the score display: tinted halves for the two
// sides, a badge for the points to win, and the clock's colon.
void paintScoreBoard(Canvas& c) {
    const Shape board = roundedRect(236, 3, 404, 64, 9);
    c.fill(grow(board, 1.5f), rgb(0xFFFFFF, 0.7f));
    c.fill(board, linear(0, 3, rgb(0x123A78, 0.55f), 0, 64, rgb(0x0A2450, 0.62f)));
    c.fill(intersect(board, roundedRect(236, 3, 318, 64, 0)), rgb(0xFF9A3D, 0.18f));
    c.fill(intersect(board, roundedRect(322, 3, 404, 64, 0)), rgb(0xA56BF2, 0.2f));
    c.fill(roundedRect(240, 5, 400, 10, 3), rgb(0xFFFFFF, 0.16f));
    c.fill(circle(320, 20.5f, 13.5f), rgb(0xFFFFFF, 0.75f));
    c.fill(circle(320, 20.5f, 12), radial(316, 16, 16, rgb(0x3D7BE0), rgb(0x16408F)));
    for (float y : {47.5f, 55.5f}) {  // the colon between minutes and seconds
        c.fill(circle(320, y, 2.6f), rgb(0x1A1040));
        c.fill(circle(320, y, 1.6f), rgb(0xFFF27A));
    }
}

// A court line on the sand just in front of the players' feet.
void paintCourtLine(Canvas& c) {
    c.fill(roundedRect(6, GROUND_Y + 4, 634, GROUND_Y + 7, 1.5f), rgb(0x2C7BD8, 0.55f));
    c.fill(roundedRect(6, GROUND_Y + 4, 634, GROUND_Y + 5, 0.5f), rgb(0xFFFFFF, 0.35f));
}

Canvas paintTitle(Fonts& fonts) {
    Canvas c(640, 480);
    paintBackdrop(c, 7);
    paintIslands(c);
    // The name, big, over the sky.
    LetterStyle big;
    big.size = 84;
    big.outlineWidth = 5;
    big.top = rgb(0xFFF58A);
    big.bottom = rgb(0xFF8A1E);
    big.outline = rgb(0x3A1763);
    big.shadowDx = 4;
    big.shadowDy = 6;
    big.shadow = rgb(0x0A1A40, 0.45f);
    const Canvas sandy = letter(fonts.bold, "Sandy", big);
    big.top = rgb(0xB8F5FF);
    big.bottom = rgb(0x2E8BF0);
    const Canvas lobbo = letter(fonts.bold, "Lobbo", big);
    c.draw(sandy, 320 - sandy.width() / 2 - 70, 28);
    c.draw(lobbo, 320 - lobbo.width() / 2 + 70, 118);
    // The two players with a ball between them.
    c.fill(ellipse(176, 452, 60, 12), rgb(0x6B4A20, 0.3f));
    c.fill(ellipse(470, 452, 60, 12), rgb(0x6B4A20, 0.3f));
    paintHeadPortrait(c, 150, 452 - 2.2f * HEAD_CENTRE_ABOVE_SAND, 2.2f, 1, 1);
    paintHeadPortrait(c, 494, 452 - 2.2f * HEAD_CENTRE_ABOVE_SAND, 2.2f, 0, 0);
    c.fill(ellipse(330, 447, 28, 6), rgb(0x6B4A20, 0.25f));
    paintBallAt(c, 318, 292, 36, 0.4f);
    // A trail of motion behind the ball.
    for (int i = 1; i <= 3; ++i)
        c.fill(capsule(318 - 40 - float(i) * 14, 320 + float(i) * 10, 318 - 46 - float(i) * 14 - 10, 324 + float(i) * 11, 3), rgb(0xFFFFFF, 0.55f - 0.12f * float(i)));
    return c;
}

}  // namespace

void drawScenery(Artwork& a) {
    setTiles(a, IMG_TITLE, paintTitle(a.fonts));

    Canvas beach(640, 480);
    paintBackdrop(beach, 3);
    paintIslands(beach);
    paintCourtLine(beach);
    paintNetPost(beach, 0, 0);
    paintScoreBoard(beach);
    a.beachBase = beach;
    for (const ButtonPlace& b : TOOLBAR) paintButton(beach, b, false, a.fonts);
    paintButton(beach, MENU_BUTTON, false, a.fonts);
    setTiles(a, IMG_BEACH, beach);
}

}  // namespace art
