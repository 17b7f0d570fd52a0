// A sprite: one picture of the resource bank at a 24.8 fixed-point
// position, with what the dirty-rectangle pass remembers of its last frame.
#pragma once
#include <cstdint>

#include "engine/base.h"
#include "engine/rect.h"

// Which point of the picture x, y designate.
enum : uint8_t {
    ANCHOR_TOP_LEFT = 0,
    ANCHOR_CENTRE = 1,
    ANCHOR_TOP_RIGHT = 2,
    ANCHOR_BOTTOM_LEFT = 3,
    ANCHOR_BOTTOM_RIGHT = 4,
};

// How the picture is drawn; the values match the image kinds.
enum : uint8_t {
    DRAW_OPAQUE = 0,
    DRAW_KEYED = 1,
    DRAW_MASKED = 2,
    DRAW_FADED = 3,
    DRAW_IMAGE_KIND = 6,
    DRAW_LINE = 11,
    DRAW_SHADOW = 14,
};

// What the dirty-rectangle pass decided for the sprite this frame.
enum : uint8_t {
    REDRAW_NONE = 0,
    REDRAW_HIDE = 1,
    REDRAW_SHOW = 2,
    REDRAW_CHANGE = 3,
};

class OClip : public CBase {
public:
    uint8_t anchor = ANCHOR_TOP_LEFT;
    uint8_t state = 0;
    uint8_t visible = 0;
    uint8_t drawMode = DRAW_IMAGE_KIND;
    uint8_t subPixel = 0;  // 1: drawn at the exact position with the bilinear blitters
    uint8_t opacity = 0;
    int32_t frame = 0;  // 24.8: the whole part is the bank's image number
    int32_t x = 0;      // 24.8 window pixels
    int32_t y = 0;
    uint32_t colour = 0;  // line colour of a line sprite

    // Written only by the dirty-rectangle pass.
    uint8_t redraw = REDRAW_NONE;
    uint8_t wasVisible = 0;
    int32_t prevX = 0;
    int32_t prevY = 0;
    int32_t prevFrame = 0;
    uint8_t prevOpacity = 0;
    ORect bounds;
    ORect prevBounds;

    OClip() = default;
    ~OClip() override = default;

    virtual void setState(uint8_t value) { state = value; }
    // Per-frame update; nothing for a plain sprite.
    virtual void onTick() {}

    // The image number of the frame.
    int16_t image() const { return int16_t(frame >> 8); }
    // Sets frame and position from whole numbers.
    void place(int imageNumber, int px, int py) {
        frame = imageNumber * 256;
        x = px * 256;
        y = py * 256;
    }
    // The dirty-rectangle pass has drawn the sprite: its present becomes its past.
    void rememberDrawn() {
        prevFrame = frame;
        prevOpacity = opacity;
        wasVisible = visible;
        prevX = x;
        prevY = y;
        prevBounds = bounds;
    }
    // Orders the corners of a line sprite's bounds and records in anchor
    // which end the line starts from.
    void normaliseLine();
};
