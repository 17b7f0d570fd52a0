#include "match/ball.h"

#include "match/court.h"

namespace {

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
    } else if (worldX > RIGHT_WALL_X) {
        worldX = RIGHT_WALL_X;
        if (vx > 0) vx = backFromHigh(vx);
    }
    if (worldY < 0) {
        worldY = 0;
        if (vy < 0) vy = backFromLow(vy);
    } else if (worldY > CEILING_Y) {
        worldY = CEILING_Y;
        if (vy > 0) vy = backFromHigh(vy);
    }
    // The sprite stays whole on the screen, and never below the sand.
    x = limited(worldX >> 16, BALL_SPRITE_MARGIN, COURT_WIDTH_PIXELS - BALL_SPRITE_MARGIN) * 256;
    y = limited(screenRow(worldY), BALL_SPRITE_MARGIN, screenRow(BALL_GROUND)) * 256;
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
// moves the shadow right and up from under that ball.
int16_t GBall::shadowX() const {
    const int64_t h = (int64_t(worldY) - BALL_GROUND) >> 18;
    return int16_t((worldX >> 16) + 3 * h);
}

int16_t GBall::shadowY() const {
    const int64_t h = (int64_t(worldY) - BALL_GROUND) >> 18;
    return int16_t(screenRow(BALL_GROUND) - h);
}
