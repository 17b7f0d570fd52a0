#include "match/ball.h"

namespace {

enum : int32_t {
    COURT_RIGHT = 639 * 65536,    // the right wall, 16.16
    COURT_CEILING = 445 * 65536,  // the ceiling
};

int32_t limited(int32_t v, int32_t low, int32_t high) { return v < low ? low : v > high ? high : v; }

// A velocity leaving the court comes back at an eighth of its size, rounded
// so that a small one toward the left or the floor still turns around.
int32_t backFromLow(int32_t v) { return -((v + 7) >> 3); }
int32_t backFromHigh(int32_t v) { return -(v >> 3); }

}  // namespace

GBall::GBall() {
    visible = 1;
    anchor = ANCHOR_CENTRE;
}

void GBall::setState(uint8_t value) { held = value; }

void GBall::onTick() {
    angle &= 0xFFFF;  // modulo 65536, a negative angle gaining 65536
    frame = (FRAME_BALL + ((angle >> 12) & 3)) * 256;
}

void GBall::keepInCourt() {
    if (worldX < 0) {
        worldX = 0;
        if (vx < 0) vx = backFromLow(vx);
    } else if (worldX > COURT_RIGHT) {
        worldX = COURT_RIGHT;
        if (vx > 0) vx = backFromHigh(vx);
    }
    if (worldY < 0) {
        worldY = 0;
        if (vy < 0) vy = backFromLow(vy);
    } else if (worldY > COURT_CEILING) {
        worldY = COURT_CEILING;
        if (vy > 0) vy = backFromHigh(vy);
    }
    // The sprite stays whole on the screen.
    x = limited(worldX >> 16, 20, 620) * 256;
    y = limited(445 - (worldY >> 16), 20, 426) * 256;
}

bool GBall::rollTo(int32_t target) {
    if (vy != 0) return false;
    const int64_t d = (int64_t(target) - worldX) >> 5;
    if (d > 30000) {
        vx = 30000;
        spin = -30000;
        return false;
    }
    if (d < -30000) {
        vx = -30000;
        spin = 30000;
        return false;
    }
    vx = 0;
    worldX = target;
    spin = 0;
    return true;
}

// A quarter of the height above a ball lying on the sand, in whole pixels,
// moves the shadow right and up.
int16_t GBall::shadowX() const {
    const int64_t h = (int64_t(worldY) - BALL_RADIUS * 65536) >> 18;
    return int16_t((worldX >> 16) + 3 * h);
}

int16_t GBall::shadowY() const {
    const int64_t h = (int64_t(worldY) - BALL_RADIUS * 65536) >> 18;
    return int16_t(426 - h);
}
