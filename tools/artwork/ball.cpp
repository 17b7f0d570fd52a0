// The ball: twelve curved panels in three colours, repeating every 90
// degrees, so that four frames each turned a further 22.5 degrees make a
// smooth spin (the game picks frame (angle >> 12) & 3, and a growing angle
// turns the ball clockwise, the way it rolls to the right). The light stays
// where it is while the panels turn.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

Rgba panelColour(float x, float y, float radius, float angle) {
    static const Rgba colours[3] = {rgb(0xFFCE2E), rgb(0xFFFFFF), rgb(0x2F86E8)};
    const float r = std::sqrt(x * x + y * y) / radius;
    if (r < 0.2f) return rgb(0xFFFFFF);  // the cap at the pole
    // Panels swirl: their edges bend with the distance from the pole.
    float a = std::atan2(y, x) - angle - 0.85f * r;
    const float sector = PI / 6;  // 30 degrees a panel
    float u = a / sector;
    u -= std::floor(u / 3) * 3;
    const int panel = int(u) % 3;
    const float edge = std::min(u - std::floor(u), std::ceil(u) - u) * sector * r * radius;  // pixels to a seam
    Rgba c = colours[panel];
    if (edge < 0.6f) c = mix(c, rgb(0x1B3A6B), 0.35f * (1 - edge / 0.6f));  // a fine seam
    return c;
}

}  // namespace

void paintBallAt(Canvas& c, float cx, float cy, float radius, float angle) {
    const int x0 = int(std::floor(cx - radius - 1)), x1 = int(std::ceil(cx + radius + 1));
    const int y0 = int(std::floor(cy - radius - 1)), y1 = int(std::ceil(cy + radius + 1));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
            const float d = std::sqrt(px * px + py * py);
            const float coverage = clamp01(radius + 0.5f - d);
            if (coverage <= 0) continue;
            // Panel colours averaged over 4 x 4 samples, for smooth seams.
            Rgba sum{0, 0, 0, 0};
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const Rgba p = panelColour(px + (float(sx) - 1.5f) / 4, py + (float(sy) - 1.5f) / 4, radius, angle);
                    sum.r += p.r / 16;
                    sum.g += p.g / 16;
                    sum.b += p.b / 16;
                }
            // A sphere lit from the upper left: diffuse light, a highlight,
            // and a darker rim.
            const float nx = px / radius, ny = py / radius, nz = std::sqrt(std::max(0.f, 1 - nx * nx - ny * ny));
            const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
            const float diffuse = std::max(0.f, nx * lx + ny * ly + nz * lz);
            const float hx = lx, hy = ly, hz = lz + 1, hl = std::sqrt(hx * hx + hy * hy + hz * hz);
            const float shine = std::pow(std::max(0.f, (nx * hx + ny * hy + nz * hz) / hl), 40.f);
            Rgba col = shade(Rgba{sum.r, sum.g, sum.b, 1}, 0.55f + 0.55f * diffuse);
            col = tint(col, 0.75f * shine);
            const float rim = smoothstep(radius - 1.8f, radius, d);
            col = mix(col, rgb(0x1A3868), 0.6f * rim);
            c.blend(x, y, col, coverage);
        }
}

void drawBall(Artwork& a) {
    for (int frame = 0; frame < 4; ++frame) {
        Canvas c(41, 41);  // centre pixel 20, as the game centres it
        paintBallAt(c, 20.5f, 20.5f, BALL_RADIUS, float(frame) * PI / 8);
        a.set(IMG_BALL + frame, maskedPicture(c));
    }
}

}  // namespace art
