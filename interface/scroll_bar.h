// The scroll bar: a track with a draggable thumb showing a value between a
// minimum and a maximum, optionally with an arrow button at each end. The
// list box keeps one along its right edge.
//
// The value changes by an arrow press or a press on the track before or
// after the thumb (one step), by dragging the thumb, and by holding Up or
// Down (one step a frame, from the frame after the press). Every operation
// of the bar keeps it within minimum..maximum (configure stores what it is
// given). Geometry is worked out from the rectangle, the range and the
// value at every draw and pointer event; nothing is cached.
//
// Layout (W, H the bar's size, s = min(W, H) an arrow button's size): the
// thumb is s long and 2 pixels narrower than the bar; with arrows the track
// reaches 2 pixels under each button, which is drawn over it.
#pragma once
#include <cstdint>

#include "interface/control.h"

class IScrollBar : public IControl {
public:
    // The flag byte, kept in the base's `extra`: bits 0-1 are configuration,
    // bits 2-5 are cleared at every key or pointer press and release.
    enum : uint8_t {
        SCROLL_VERTICAL = 1,
        SCROLL_ARROWS = 2,
        SCROLL_TRACK_PRESSED = 4,
        SCROLL_THUMB_HELD = 8,
        SCROLL_FIRST_HELD = 16,   // up or left arrow
        SCROLL_SECOND_HELD = 32,  // down or right arrow
        SCROLL_HELD_BITS = 4 | 8 | 16 | 32,
    };
    // Glyph images of the arrows.
    enum : int { ARROW_UP = 113, ARROW_DOWN = 118, ARROW_LEFT = 122, ARROW_RIGHT = 125 };

    int32_t minimum = 0;
    int32_t maximum = 256;
    int32_t step = 25;    // one tenth of the default range
    int32_t value = 128;  // the middle of the default range
    int32_t repeatKey = 0;  // KEY_UP or KEY_DOWN while held, else 0
    uint8_t dragging = 0;   // 1 while the pointer holds the thumb

    // A hidden bar over the default range 0..256.
    static IScrollBar* create(const ITheme* theme);

    uint8_t flags() const { return extra; }
    // Places and shows the bar and stores the flags and the numbers as given.
    void configure(const ORect& r, uint8_t flags, int32_t minimum, int32_t maximum, int32_t value, int32_t step);
    // Stores v limited to the range and returns it; marks the bar dirty.
    int32_t setValue(int32_t v);
    // Stores the range and brings the value into it; marks the bar dirty.
    void setRange(int32_t newMinimum, int32_t newMaximum);
    // step = f/256 of the range, for 0 <= f <= 256; other f change nothing.
    void setStepFraction(int32_t f);

    // Track, buttons with their arrows, thumb.
    void draw(OSurface* surface) override;
    // One step a frame while Up or Down is held.
    void onTick() override;
    // Up and Down start the auto-repeat (1); other keys are not taken (0).
    int onKeyDown(uint32_t keysym) override;
    // Ends the auto-repeat; 0.
    int onKeyUp(uint32_t keysym) override;
    // Thumb: starts a drag. Arrow button or track: one step. 0 while
    // disabled or hidden, else 1.
    int onPointerDown(int16_t x, int16_t y) override;
    // Ends a drag; 0 while disabled or hidden, else 1.
    int onPointerUp(int16_t x, int16_t y) override;
    // While dragging, the value follows the pointer along the track.
    int onPointerMove(int16_t x, int16_t y) override;

    // The parts, in window pixels.
    ORect thumbRect() const;
    ORect trackRect() const;
    // The first (up or left) and second (down or right) arrow buttons;
    // meaningful only with SCROLL_ARROWS.
    ORect firstButton() const;
    ORect secondButton() const;

private:
    bool vertical() const { return (extra & SCROLL_VERTICAL) != 0; }
    bool arrows() const { return (extra & SCROLL_ARROWS) != 0; }
    bool takesInput() const { return state != CONTROL_DISABLED && state != CONTROL_HIDDEN; }
    int32_t limited(int64_t v) const;
    void stepDown() { value = limited(int64_t(value) - step); }
    void stepUp() { value = limited(int64_t(value) + step); }
    int barWidth() const { return rect.right - rect.left + 1; }
    int barHeight() const { return rect.bottom - rect.top + 1; }
    int buttonSize() const;
    // The track's length less the buttons: the room the thumb moves in plus its length.
    int travel() const;
};
