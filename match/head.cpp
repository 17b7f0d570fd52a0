#include "match/head.h"

#include "engine/bank.h"
#include "match/court.h"
#include "match/random.h"
#include "match/resources.h"

namespace {

// Frames are 24.8: the whole part is the image.
int32_t frameOf(int32_t image) { return image * 256; }
int32_t imageOf(int64_t frame) { return int32_t(frame >> 8); }

// The cheer and sad loops, started on the ground by their actions.
struct GroundLoop {
    uint8_t action;
    int16_t first;  // offset from the side's base
    int16_t length;
    uint8_t mode;
};
const GroundLoop kGroundLoops[] = {
    {ACTION_CHEER, HEAD_CHEER_FIRST, HEAD_CHEER_LENGTH, HEAD_ANIM_CHEER},
    {ACTION_SAD, HEAD_SAD_FIRST, HEAD_SAD_LENGTH, HEAD_ANIM_SAD},
};

const GroundLoop* groundLoopOf(uint8_t action) {
    for (const GroundLoop& loop : kGroundLoops)
        if (loop.action == action) return &loop;
    return nullptr;
}

// Hot spots of the images that are not centred: the pixel of the image, from
// its top-left corner, that lies on the head's centre. Indexed by the step,
// the image's place in its animation.
enum { FALL_STEPS = HEAD_FALL_LENGTH, STRETCH_STEPS = HEAD_STRETCH_LENGTH + 1 };
struct HotSpots {
    int8_t fallX[FALL_STEPS];
    int8_t fallY[FALL_STEPS];
    int8_t stretchX[STRETCH_STEPS];
    int8_t stretchY[STRETCH_STEPS];
    int8_t riseX;
    int8_t riseY;
};
const HotSpots kHotSpots[2] = {
    {  // left head
        {30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30},
        {30, 30, 31, 33, 31, 32, 30, 30, 30, 30, 31},
        {48, 40, 38, 37, 39, 42, 47, 54, 57, 53},
        {36, 38, 43, 48, 52, 54, 55, 53, 44, 39},
        53,
        39,
    },
    {  // right head
        {56, 56, 57, 57, 56, 56, 57, 57, 56, 56, 56},
        {30, 30, 31, 31, 30, 32, 30, 30, 30, 30, 30},
        {47, 56, 59, 58, 57, 54, 48, 42, 40, 43},
        {36, 39, 44, 48, 52, 54, 56, 50, 43, 39},
        43,
        39,
    },
};

// A step read from the frame, kept inside a table of the given size
// whatever the frame and the animation hold.
int stepIn(int64_t step, int size) {
    if (step < 0) return 0;
    if (step >= size) return size - 1;
    return int(step);
}

// Modes in which an airborne head follows its flight (rise, fall, stretch).
bool followsFlight(uint8_t mode) {
    return mode == HEAD_ANIM_IDLE || mode == HEAD_ANIM_WALK || mode == HEAD_ANIM_FALL ||
           mode == HEAD_ANIM_RISE || mode == HEAD_ANIM_STRETCHED;
}

void startAnimation(GHead& head, int32_t first, int16_t length, uint8_t mode) {
    head.animFirst = int16_t(first);
    head.animLength = length;
    head.frame = frameOf(head.animFirst);
    head.animMode = mode;
}

int32_t animationEnd(const GHead& head) { return int32_t(head.animFirst) + head.animLength; }

// Paces of the animations, in 1/256 image a frame.
enum { PACE_IDLE = 85, PACE_LOOP = 64, PACE_FALLING = 32, PACE_ONE = 256 };

}  // namespace

GHead::GHead() { visible = 1; }

void GHead::setState(uint8_t value) {
    const int16_t base = baseFrame();
    if (value != action) {
        action = value;
        animMode = HEAD_ANIM_IDLE;
    }
    if (value == ACTION_IDLE) {
        startAnimation(*this, base + HEAD_IDLE_FIRST, HEAD_IDLE_LENGTH, HEAD_ANIM_IDLE);
    } else if (value == ACTION_RESET) {
        startAnimation(*this, base + HEAD_STANDING, 0, HEAD_ANIM_IDLE);
        action = ACTION_IDLE;
        vx = 0;
    } else if (const GroundLoop* loop = groundLoopOf(value)) {
        // In the air the head keeps its flight; it cheers or sulks once landed.
        if (!stands()) return;
        startAnimation(*this, base + loop->first, loop->length, loop->mode);
        vx = 0;
    }
}

void GHead::onTick() {
    if (action == ACTION_JUMP && stands()) startJump();
    updateAnimation();
    placeSprite();
}

void GHead::updateAnimation() {
    const int32_t base = baseFrame();
    const int32_t standing = base + HEAD_STANDING;
    // Differences of world positions can pass 32 bits when a field holds
    // anything; the frame arithmetic is done wide and stored once in range.
    const int64_t moved = int64_t(worldX) - frameStartX;
    const int64_t walked = int64_t(worldX) - animX;

    // One draw of the shared generator every frame, used or not.
    const int32_t r = resources ? nextRandom(resources->randomSeed) % 201 : 200;

    switch (animMode) {
    case HEAD_ANIM_RISE:
        if (imageOf(frame) != base + HEAD_STRETCHED) {
            frame = frameOf(base + HEAD_STRETCHED);
            animFirst = int16_t(base + HEAD_STRETCH_FIRST);
        }
        break;
    case HEAD_ANIM_CHEER:
    case HEAD_ANIM_SAD: {
        const int64_t next = int64_t(frame) + PACE_LOOP;
        frame = imageOf(next) >= animationEnd(*this) ? frameOf(animFirst) : int32_t(next);
        break;
    }
    case HEAD_ANIM_STRETCH:
        if (frame < frameOf(animFirst)) {
            frame = frameOf(animFirst);
        } else {
            const int64_t next = int64_t(frame) + PACE_ONE;
            if (imageOf(next) < animationEnd(*this)) {
                frame = int32_t(next);
                break;
            }
            frame = frameOf(animationEnd(*this));  // the stretched image
        }
        animMode = HEAD_ANIM_STRETCHED;
        break;
    case HEAD_ANIM_FALL: {
        if (imageOf(frame) == standing) {
            animMode = HEAD_ANIM_IDLE;
            break;
        }
        if (imageOf(frame) >= animationEnd(*this)) {
            frame = frameOf(standing);
            break;
        }
        // Slow while falling (none while rising), one image a frame once landed.
        int32_t whole = vy >> 16;
        if (whole < 0) whole = -whole;
        const int64_t step = vy == 0 ? int64_t(PACE_ONE) : int64_t(whole) * PACE_FALLING;
        int64_t next = int64_t(frame) + step;
        const int32_t middle = int32_t(animFirst) + animLength / 2;
        if (vy < 0 && imageOf(next) >= middle) next = frameOf(middle - 1);
        if (imageOf(next) >= animationEnd(*this)) {
            frame = frameOf(standing);
            return;
        }
        frame = int32_t(next);
        break;
    }
    default:
        break;
    }

    if (!stands() || animMode == HEAD_ANIM_FALL) {
        if (followsFlight(animMode)) {
            if (vy > 0) {
                if (imageOf(frame) != base + HEAD_STRETCHED) {
                    frame = frameOf(standing);
                    animFirst = int16_t(standing);
                }
                animMode = HEAD_ANIM_RISE;
                animLength = 0;
            } else if (vy < 0 && animMode != HEAD_ANIM_FALL) {
                startAnimation(*this, base + HEAD_FALL_FIRST, HEAD_FALL_LENGTH, HEAD_ANIM_FALL);
            } else if ((r <= 9 || action == ACTION_JUMP) && int64_t(worldY) >= 6 * int64_t(restHeight) &&
                       animMode != HEAD_ANIM_STRETCH) {
                startAnimation(*this, base + HEAD_STRETCH_FIRST, HEAD_STRETCH_LENGTH, HEAD_ANIM_STRETCH);
            }
        }
        animX = worldX;
        animY = worldY;
        return;
    }

    if (moved != 0) {
        // The walk cycle runs forward toward the net and backward away from it,
        // by the whole pixels walked since the last walk update.
        animFirst = int16_t(base + HEAD_WALK_FIRST);
        animLength = HEAD_WALK_LENGTH;
        int64_t pixels = walked >> 16;
        if (pixels < 0) pixels = -pixels;
        const int64_t step = 5 * ((pixels * 65536) / 10208);
        const int64_t low = frameOf(base + HEAD_WALK_FIRST);
        const int64_t high = frameOf(base + HEAD_WALK_FIRST + HEAD_WALK_LENGTH);
        const bool towardNet = side ? moved > 0 : moved < 0;
        const int64_t next = towardNet ? int64_t(frame) + step : int64_t(frame) - step;
        if (next > low && next < high)
            frame = int32_t(next);
        else
            frame = towardNet ? int32_t(low) : frameOf(base + HEAD_WALK_FIRST + HEAD_WALK_LENGTH - 1);
        animX = worldX;
        animY = worldY;
        animMode = HEAD_ANIM_WALK;
        return;
    }

    if (action == ACTION_WALK) {
        if (animMode != HEAD_ANIM_CHEER && animMode != HEAD_ANIM_SAD)
            startAnimation(*this, standing, 0, HEAD_ANIM_IDLE);
        return;
    }
    if (const GroundLoop* loop = groundLoopOf(action)) {
        animFirst = int16_t(base + loop->first);
        animMode = loop->mode;
        animLength = loop->length;
        if (imageOf(frame) < animFirst || imageOf(frame) >= animationEnd(*this)) frame = frameOf(animFirst);
        return;
    }
    if (action == ACTION_JUMP) return;

    if (animMode != HEAD_ANIM_IDLE) {
        // Whatever ran, it runs out at the idle pace, then the idle loop starts.
        const int64_t next = int64_t(frame) + PACE_IDLE;
        if (imageOf(next) >= animationEnd(*this))
            startAnimation(*this, base + HEAD_IDLE_FIRST, HEAD_IDLE_LENGTH, HEAD_ANIM_IDLE);
        else
            frame = int32_t(next);
        return;
    }
    // Images 21-30 belong to the idle loop; anything else but the standing
    // image starts the loop afresh.
    const int32_t shown = imageOf(frame);
    const bool inLoop = shown >= base + HEAD_IDLE_FIRST && shown <= base + HEAD_IDLE_FIRST + HEAD_IDLE_LENGTH;
    if (!inLoop && shown != standing) setState(ACTION_IDLE);
    // After ACTION_RESET the loop is empty, so the standing image stays.
    const int64_t next = int64_t(frame) + PACE_IDLE;
    frame = imageOf(next) >= animationEnd(*this) ? frameOf(animFirst) : int32_t(next);
    animMode = HEAD_ANIM_IDLE;
}

void GHead::placeSprite() {
    const int32_t image = imageOf(frame);
    const int32_t w = bank ? bank->width(image) : 0;
    const int32_t h = bank ? bank->height(image) : 0;
    const int32_t px = worldX >> 16;
    const int32_t py = screenRow(worldY);
    const HotSpots& spots = kHotSpots[side ? 0 : 1];
    const int64_t step = (int64_t(frame) - int64_t(animFirst) * 256) >> 8;

    int32_t left = px - w / 2;
    int32_t top = py - h / 2;
    if (image != baseFrame() + HEAD_STANDING) {
        if (animMode == HEAD_ANIM_FALL) {
            const int s = stepIn(step, FALL_STEPS);
            left = px - spots.fallX[s];
            top = py - spots.fallY[s];
        } else if (animMode == HEAD_ANIM_STRETCH) {
            const int s = stepIn(step, STRETCH_STEPS);
            left = px - spots.stretchX[s];
            top = py - spots.stretchY[s];
        } else if (animMode == HEAD_ANIM_RISE) {
            left = px - spots.riseX;
            top = py - spots.riseY;
        } else if (animMode == HEAD_ANIM_SAD) {
            top = screenRow(0) + 1 - h;  // the image's bottom row on the sand line, whatever its height
        }
    }
    x = left * 256;
    y = top * 256;
}

bool GHead::walkTo(int32_t target) {
    const int64_t d = (int64_t(target) - worldX) >> 5;
    if (d > WALK_SPEED) {
        vx = WALK_SPEED;
        return false;
    }
    if (d < -WALK_SPEED) {
        vx = -WALK_SPEED;
        return false;
    }
    vx = 0;
    worldX = target;
    return true;
}

// A quarter of the height above standing, in whole pixels, moves the shadow
// right and up.
int16_t GHead::shadowX() const {
    const int64_t h = (int64_t(worldY) - restHeight) >> 18;
    return int16_t((worldX >> 16) + 45 + 3 * h);
}

int16_t GHead::shadowY() const {
    const int64_t h = (int64_t(worldY) - restHeight) >> 18;
    return int16_t(screenRow(restHeight) - h);
}
