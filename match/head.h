// A player: a big head that walks, jumps, stretches, cheers and sulks.
//
// The match's physics moves the head in the 16.16 world (pixels, y up,
// sand at 0, ceiling at 445; screen y = 445 - world y) through worldX,
// worldY, vx and vy. Once a frame, after the physics, onTick turns that
// state into an animation frame (updateAnimation) and a sprite position
// whose image hot spot lies on the head's centre (placeSprite).
//
// Each side has 57 images from its base; the same offsets serve both.
#pragma once
#include <cstdint>

#include "engine/clip.h"
#include "match/court.h"

class OResourceBank;
struct IResources;

enum : int16_t {
    FRAME_HEAD_LEFT = 240,
    FRAME_HEAD_RIGHT = 297,
};

// Images of a head as offsets from its side's base.
enum : int16_t {
    HEAD_STANDING = 0,
    HEAD_WALK_FIRST = 1,
    HEAD_WALK_LENGTH = 8,
    HEAD_FALL_FIRST = 10,  // first half falling, second half landing
    HEAD_FALL_LENGTH = 11,
    HEAD_IDLE_FIRST = 21,
    HEAD_IDLE_LENGTH = 9,
    HEAD_STRETCH_FIRST = 31,
    HEAD_STRETCH_LENGTH = 9,
    HEAD_STRETCHED = 40,  // also the rising image
    HEAD_CHEER_FIRST = 41,
    HEAD_CHEER_LENGTH = 7,
    HEAD_SAD_FIRST = 49,
    HEAD_SAD_LENGTH = 7,
    HEAD_IMAGE_COUNT = 57,
};

// A head's speeds (16.16 pixels, added 12 times a sub-step): its walk, with
// the keys, to a spot and at most for a computer player before its
// handicap, and the lift that starts a jump.
enum : int32_t { WALK_SPEED = 10000, JUMP_SPEED = 5000 };

// What the match tells a head to do (GHead::setState).
enum : uint8_t {
    ACTION_IDLE = 0,   // idle loop
    ACTION_JUMP = 1,   // jumps whenever it stands; stretches high up
    ACTION_CHEER = 2,  // cheer loop once on the ground
    ACTION_SAD = 3,    // sad loop once on the ground
    ACTION_WALK = 4,   // walked by the match; standing still shows the standing image
    ACTION_RESET = 5,  // standing image, then idle
};

// The running animation (3, 4 and 5 are never used).
enum : uint8_t {
    HEAD_ANIM_IDLE = 0,        // idle loop at 85/256 image a frame, or the standing image held
    HEAD_ANIM_WALK = 1,        // walk cycle moved by the distance walked
    HEAD_ANIM_FALL = 2,        // falling, held before the middle, then landing
    HEAD_ANIM_RISE = 6,        // the rising image
    HEAD_ANIM_STRETCH = 7,     // stretching up, one image a frame
    HEAD_ANIM_STRETCHED = 8,   // the stretched image held
    HEAD_ANIM_CHEER = 9,       // cheer loop, a quarter image a frame
    HEAD_ANIM_SAD = 10,        // sad loop, a quarter image a frame
};

class GHead : public OClip {
public:
    int16_t jumpHold = 0;  // jump boost counter: 0 none, a jump start sets 1
    int32_t vx = 0;        // 16.16 velocity; the physics adds 12 x it a sub-step
    int32_t vy = 0;
    int32_t worldX = 0;  // 16.16 centre of the head
    int32_t worldY = 0;
    int32_t frameStartX = 0;  // position at the start of the frame, copied by the match
    int32_t frameStartY = 0;
    int32_t animX = 0;  // position at the latest walk or air animation update
    int32_t animY = 0;
    int32_t spinTerm = 0;  // spin the head gives the ball, kept by the physics
    int32_t score = 0;
    IResources* resources = nullptr;  // the random seed
    OResourceBank* bank = nullptr;    // image sizes for placement
    uint8_t side = 0;                 // 1 left head, 0 right head
    uint8_t action = ACTION_IDLE;
    int32_t restHeight = HEAD_REST_HEIGHT;  // centre of a standing head
    int16_t animFirst = 0;   // first image of the animation
    int16_t animLength = 0;  // images in it; it ends at image animFirst + animLength
    uint8_t animMode = HEAD_ANIM_IDLE;

    GHead();
    ~GHead() override = default;

    // Sets the action, with the animation it starts (ACTION_*).
    void setState(uint8_t value) override;
    // Once a frame after the physics: a jump when told to jump and standing,
    // then the animation and the sprite position.
    void onTick() override;

    // Advances the animation by one frame; draws one random value.
    void updateAnimation();
    // Sprite position from the world position and the image's hot spot.
    void placeSprite();
    // On the sand or sunk into it: not above its rest height.
    bool stands() const { return worldY <= restHeight; }
    // Starts a jump: the lift and a full boost, which the match adds frame
    // by frame while jumpHold runs.
    void startJump() {
        vy = JUMP_SPEED;
        jumpHold = 1;
    }
    // Walks toward x at full speed; true (stopped exactly on x) once within
    // about 4.88 px.
    bool walkTo(int32_t x);
    // Where the match puts the head's shadow, in window pixels.
    int16_t shadowX() const;
    int16_t shadowY() const;

    // The first of the side's 57 images.
    int16_t baseFrame() const { return side ? FRAME_HEAD_LEFT : FRAME_HEAD_RIGHT; }
};
