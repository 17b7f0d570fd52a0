// The decoration ship: it crosses the horizon again and again, rightward
// first, then leftward, alternating, drawn at sub-pixel positions so that
// its slow speed (a quarter or an eighth of a pixel a frame) looks smooth.
#pragma once
#include <cstdint>

#include "engine/clip.h"

class OResourceBank;
struct IResources;

enum : int16_t {
    FRAME_SHIP_LEFTWARD = 403,
    FRAME_SHIP_RIGHTWARD = 404,
};

class GShip : public OClip {
public:
    int32_t speed = 0;  // 24.8 pixels a frame; 0 before the first crossing
    IResources* resources = nullptr;
    OResourceBank* bank = nullptr;

    GShip();
    ~GShip() override = default;

    // Once a frame: moves the ship; once it has left the screen the next
    // crossing starts.
    void onTick() override;

    // Stores both and starts the next crossing, in the other direction from
    // the last one; visible when the effects are on.
    void reset(IResources* resources, OResourceBank* bank);
};
