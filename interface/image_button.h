// Two image buttons over the picture control: one that steps through a row
// of pictures each time it is activated, one that plays an animation while
// it is switched on. Both centre their picture in the rectangle and draw it
// by its kind, a faded one at the control's opacity.
#pragma once
#include <cstdint>

#include "interface/standard_controls.h"

// Picture k of the row is bank image `image` + k x `frameStride`; an
// activation (press then release on it, or Space down then up) moves to the
// next picture, wrapping after the last. A count of 0 behaves as one picture.
class ISkinButton : public IImageControl {
public:
    uint8_t frameCount = 0;
    uint8_t frame = 0;
    int16_t frameStride = 1;

    static ISkinButton* create(const ITheme* theme);
    // Disabled: opacity 100. Otherwise opacity 255, and focused straight
    // after pressed (an activation) advances the picture. dirty tells
    // whether the state changed.
    void setState(uint8_t value) override;
    // Shows picture n mod frameCount; returns how many whole rows n spans.
    int setFrame(int n);
    // Background, the highlight while focused or pressed, then the picture.
    void draw(OSurface* surface) override;
};

// A switch: each press turns it on or off; while on, the picture runs
// from `image` + 0 to `image` + `frameSpan`, `speed` pictures a frame (8.8
// fixed point), and starts again.
class IAnimatedButton : public IImageControl {
public:
    uint8_t frameSpan = 0;
    int32_t speed = 0;     // pictures a frame, 8.8 fixed point
    int32_t position = 0;  // the picture shown, 8.8 fixed point

    static IAnimatedButton* create(const ITheme* theme);
    // Stores the state; a press flips the switch. Leaves dirty alone.
    void setState(uint8_t value) override;
    // Moves the animation on while switched on.
    void onTick() override;
    // A running switch redraws every frame.
    uint8_t needsRedraw() const override { return isChecked(); }
    // Background and the current picture; a hidden switch draws nothing at all.
    void draw(OSurface* surface) override;
};
