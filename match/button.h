// A toolbar button of the game screen: the picture of its pressed look,
// shown over the beach picture (which holds the resting look) while the
// button is held.
#pragma once
#include <cstdint>

#include "engine/clip.h"

class OEngine;
class OResourceBank;

class GButton : public OClip {
public:
    GButton() = default;
    ~GButton() override = default;

    // Image and top-left position in whole pixels; the button starts hidden.
    void setup(int16_t frameNumber, int16_t px, int16_t py);
    // Appends the button to the screen's sprite list (dropped when full).
    void attachTo(OEngine* engine);
    // 0 and 1 hide the button, 2 shows it (pressed).
    void setState(uint8_t value) override;
    // True when the point lies on the button's picture; never for a negative
    // frame or a missing picture.
    bool hitTest(int16_t px, int16_t py, const OResourceBank* bank) const;
};
