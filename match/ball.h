// The ball: a sprite anchored on its centre whose world position, velocity
// and spin the match's physics keeps in the 16.16 world (pixels, y up, sand
// at 0, ceiling at 445). Its image turns with the rotation angle.
#pragma once
#include <cstdint>

#include "engine/clip.h"

class GGame;
class GHead;

enum : int16_t { FRAME_BALL = 236 };  // four rotation frames, 236-239

class GBall : public OClip {
public:
    uint8_t held = 0;               // 1 while it hangs above the server before the serve
    GHead* contactHead = nullptr;   // the head touching it in this physics sub-step
    int32_t vx = 0;                 // 16.16 velocity
    int32_t vy = 0;
    int32_t worldX = 0;  // 16.16 centre
    int32_t worldY = 0;
    int32_t spin = 0;   // kept by the physics
    int32_t angle = 0;  // rotation, kept within 0..65535 by onTick

    GBall();
    ~GBall() override = default;

    // Stores held (1 held, 0 free); the clip's state byte is not used.
    void setState(uint8_t value) override;
    // Once a frame after the physics: the angle into 0..65535 and the frame by it.
    void onTick() override;

    // Holds the centre inside the court (0..639 x 0..445 px), sending back an
    // eighth of a velocity that still points out, and places the sprite.
    void keepInCourt();
    // Rolls a ball that does not move vertically toward x; true (stopped
    // exactly on x) once within about 14.65 px.
    bool rollTo(int32_t x);
    // Where the match puts the ball's shadow, in window pixels.
    int16_t shadowX() const;
    int16_t shadowY() const;

    // The computer player: steers the head against the other head for one
    // frame at a level 0 (EasyRide) to 3 (Master) by setting its speed and
    // starting its jumps; the match's physics moves it. Draws from the
    // game's shared random seed.
    void computerPlay(GHead* head, GHead* otherHead, GGame* game, int8_t level);
};
