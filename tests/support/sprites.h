// Fixtures of the match's sprite tests: a bank with the game's 432-image
// numbering made of small images of known sizes, a shared record with a
// fixed seed, and one frame of the match's physics for a lone head.
#pragma once
#include <cstdint>

#include "engine/bank.h"
#include "match/head.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/fixtures.h"

namespace test {

enum { BANK_IMAGES = 432, SHIP_LEFTWARD_WIDTH = 100, SHIP_RIGHTWARD_WIDTH = 90 };

// Head image `offset` of either side measures (40 + offset) x (30 + offset / 2).
inline int headImageWidth(int offset) { return 40 + offset; }
inline int headImageHeight(int offset) { return 30 + offset / 2; }

// Every image is 4 x 4 except the heads (sizes above), the ball (39 x 39) and
// the ships (100 and 90 px wide).
inline void fillSpriteBank(OResourceBank& bank, int count = BANK_IMAGES) {
    for (int n = 0; n < count; ++n) {
        int w = 4, h = 4;
        if (n >= FRAME_HEAD_LEFT && n < int(FRAME_HEAD_RIGHT) + HEAD_IMAGE_COUNT) {
            const int offset = (n - FRAME_HEAD_LEFT) % HEAD_IMAGE_COUNT;
            w = headImageWidth(offset);
            h = headImageHeight(offset);
        } else if (n >= 236 && n <= 239) {
            w = h = 39;
        } else if (n == 403) {
            w = SHIP_LEFTWARD_WIDTH, h = 30;
        } else if (n == 404) {
            w = SHIP_RIGHTWARD_WIDTH, h = 30;
        }
        bank.addImage(makeImage(IMAGE_OPAQUE, w, h));
    }
}

// A shared record made by hand: the settings and a fixed seed.
struct SpriteResources {
    GSettings settings;
    IResources resources;
    explicit SpriteResources(uint32_t seed = 12345) {
        resources.settings = &settings;
        resources.result.settings = &settings;
        resources.randomSeed = seed;
    }
};

// 16.16 from whole and fractional pixels.
constexpr int32_t px(double pixels) { return int32_t(pixels * 65536); }

// One frame of the match for a lone head, as the match runs it: the jump
// boost, the frame's start position, four physics sub-steps (gravity, the
// sand and the rise back to rest), then the head's own tick.
inline void headFrame(GHead& head) {
    if (head.jumpHold != 0) {
        head.jumpHold = int16_t((head.jumpHold + 1) % 12);
        head.vy += 130 * head.jumpHold;
    }
    head.frameStartX = head.worldX;
    head.frameStartY = head.worldY;
    for (int i = 0; i < 4; ++i) {
        if (head.worldY > head.restHeight) {
            head.vy -= 60;
        } else {
            if (head.vy == 0)
                head.worldY += 11915;
            else if (head.vy > 0 || (head.worldY >> 15) > 44)
                head.vy -= 60;
            else
                head.vy = 0;
            if (head.worldY > head.restHeight) head.worldY = head.restHeight;
        }
        head.worldX += 12 * head.vx;
        head.worldY += 12 * head.vy;
    }
    head.onTick();
}

}  // namespace test
