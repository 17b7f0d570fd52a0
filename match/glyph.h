// Sprite letters of the game screen. A GChar is one glyph whose state byte
// says whether it is shown, hidden, on its way in or out after a delay, or a
// blank of its text. A GControl is a glyph-like sprite with a hit box in
// screen pixels, the base of the sprite text.
#pragma once
#include <cstdint>

#include "engine/clip.h"
#include "engine/rect.h"

class OEngine;
class OResourceBank;

// Glyph states, kept in the sprite's state byte.
enum : uint8_t {
    GLYPH_SHOWN = 0,      // visible
    GLYPH_HIDDEN = 1,     // invisible
    GLYPH_SHOWING = 2,    // invisible, counting delay frames, then GLYPH_SHOW_WAIT
    GLYPH_SHOW_WAIT = 3,  // becomes GLYPH_SHOWN once isAppearing answers 0
    GLYPH_HIDING = 4,     // visible, counting delay frames, then GLYPH_HIDE_WAIT
    GLYPH_HIDE_WAIT = 5,  // becomes GLYPH_HIDDEN once isDisappearing answers 0
    GLYPH_SPACE = 6,      // a blank of the text: never drawn
};

class GChar : public OClip {
public:
    int8_t delay = 0;  // frames left before a delayed show or hide goes on

    GChar() { opacity = 255; }
    ~GChar() override = default;

    // Stores the state and sets the visibility that goes with it.
    void setState(uint8_t value) override;
    // Counts a delay down and moves a waiting glyph on to its end state.
    void onTick() override;
    // Appends the glyph to the screen's sprite list (dropped when full).
    virtual void attachTo(OEngine* engine, OResourceBank* bank);
    // Hooks for animated glyphs: 1 while the glyph is still coming in / going out.
    virtual int isAppearing() { return 0; }
    virtual int isDisappearing() { return 0; }
};

// Flag bits of a GControl.
enum : uint8_t {
    CONTROL_FLAG_TEXT = 0x01,     // a sprite text
    CONTROL_FLAG_ENABLED = 0x10,  // reacts and is drawn at full opacity
    CONTROL_FLAG_20 = 0x20,       // kept for setFlag20
    CONTROL_FLAG_40 = 0x40,       // kept for setFlag40
};

class GControl : public GChar {
public:
    uint8_t flags = CONTROL_FLAG_ENABLED;
    ORect hitBox{-1, -1, -1, -1};  // inclusive screen pixels

    GControl();
    ~GControl() override = default;

    // Appends to the screen's sprite list when a screen is given; with a
    // bank, sets the hit box around the current image, one pixel wider on
    // every side.
    void attachTo(OEngine* engine, OResourceBank* bank) override;
    // Both answer hitTest.
    virtual bool onPointerDown(int16_t px, int16_t py) { return hitTest(px, py); }
    virtual bool onPointerUp(int16_t px, int16_t py) { return hitTest(px, py); }
    // Queries a subclass may answer; 0 here.
    virtual int reservedQueryA() const { return 0; }
    virtual int reservedQueryB() const { return 0; }
    // The whole-pixel position.
    virtual void position(int16_t& px, int16_t& py) const;
    // Moves to a 24.8 position; the hit box follows by the whole-pixel difference.
    virtual void moveTo(int32_t newX, int32_t newY);
    // On: enabled, full opacity; off: disabled, opacity 100.
    virtual void setEnabled(bool flag);
    virtual void setFlag40(bool flag);
    virtual void setFlag20(bool flag);
    // True when the point lies inside the hit box (edges included).
    virtual bool hitTest(int16_t px, int16_t py) const;
};
