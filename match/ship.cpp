#include "match/ship.h"

#include "engine/bank.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// The two crossings: where each starts (24.8) and how fast it goes.
enum : int32_t {
    LEFTWARD_START_X = 640 * 256,
    LEFTWARD_Y = 167 * 256,
    LEFTWARD_SPEED = -32,  // an eighth of a pixel a frame
    RIGHTWARD_Y = 210 * 256,
    RIGHTWARD_SPEED = 64,  // a quarter of a pixel a frame
};

}  // namespace

GShip::GShip() { subPixel = 1; }

void GShip::reset(IResources* r, OResourceBank* b) {
    resources = r;
    bank = b;
    const GSettings* settings = resources ? resources->settings : nullptr;
    visible = settings && settings->effects == 1 ? 1 : 0;
    if (speed > 0) {
        frame = FRAME_SHIP_LEFTWARD * 256;
        x = LEFTWARD_START_X;
        y = LEFTWARD_Y;
        speed = LEFTWARD_SPEED;
    } else {
        // Just off the left edge.
        frame = FRAME_SHIP_RIGHTWARD * 256;
        x = -(bank ? bank->width(FRAME_SHIP_RIGHTWARD) : 0) * 256;
        y = RIGHTWARD_Y;
        speed = RIGHTWARD_SPEED;
    }
}

void GShip::onTick() {
    const int64_t w = int64_t(bank ? bank->width(frame >> 8) : 0) * 256;
    // A rightward ship goes on one image width past the right edge.
    if ((speed < 0 && x + w < 0) || (speed > 0 && x - w > 640 * 256)) {
        reset(resources, bank);
        return;
    }
    x = int32_t(int64_t(x) + speed);
}
