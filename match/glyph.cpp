/*
 * Runs the glyph state machine and the control's hit box. setState ties visibility to the state,
 * and onTick counts a delay down to a wait state, then moves to the end state once the animation
 * hooks answer 0. A control's box is set on attach from its image size and anchor, and then moves
 * with the control.
 */
#include "match/glyph.h"

#include "engine/bank.h"
#include "engine/screen.h"

void GChar::setState(uint8_t value) {
    state = value;
    switch (value) {
    case GLYPH_SHOWN:
    case GLYPH_HIDING: visible = 1; break;
    case GLYPH_HIDDEN:
    case GLYPH_SHOWING:
    case GLYPH_SPACE: visible = 0; break;
    default: break;  // the wait states keep what they had
    }
}

void GChar::onTick() {
    switch (state) {
    case GLYPH_SHOWING:
    case GLYPH_HIDING: {
        // With delay 2 the ticks leave 1, then 0, then -1, so the glyph moves on at the third
        // tick; the clamp keeps a left of -129 out of the int8_t.
        const int left = delay - 1;
        delay = int8_t(left < -1 ? -1 : left);
        if (left < 0) setState(state == GLYPH_SHOWING ? GLYPH_SHOW_WAIT : GLYPH_HIDE_WAIT);
        break;
    }
    case GLYPH_SHOW_WAIT:
        if (!isAppearing()) setState(GLYPH_SHOWN);
        break;
    case GLYPH_HIDE_WAIT:
        if (!isDisappearing()) setState(GLYPH_HIDDEN);
        break;
    default: break;
    }
}

void GChar::attachTo(OEngine* engine, OResourceBank*) {
    if (engine && engine->clips) engine->clips->append(this);
}

GControl::GControl() {
    state = GLYPH_HIDDEN;
    opacity = 255;
}

void GControl::attachTo(OEngine* engine, OResourceBank* bank) {
    if (engine && engine->clips) engine->clips->append(this);
    // Without a bank the hit box keeps what it had, at first -1 on every side.
    if (!bank) return;
    // A missing image measures 0 x 0 and gives a box around the point.
    const int w = bank->width(image()), h = bank->height(image());
    // x and y are 24.8, so the shift gives whole pixels.
    const int px = x >> 8, py = y >> 8;
    switch (anchor) {
    case ANCHOR_TOP_LEFT: hitBox = ORect(px - 1, py - 1, px + w + 1, py + h + 1); break;
    // With the centre at pixel 100 and an image 20 wide, the box runs from 89 to 111.
    case ANCHOR_CENTRE: hitBox = ORect(px - w / 2 - 1, py - h / 2 - 1, px + w / 2 + 1, py + h / 2 + 1); break;
    case ANCHOR_TOP_RIGHT: hitBox = ORect(px - w - 1, py - 1, px + 1, py + h + 1); break;
    case ANCHOR_BOTTOM_LEFT: hitBox = ORect(px - 1, py - h - 1, px + w + 1, py + 1); break;
    case ANCHOR_BOTTOM_RIGHT: hitBox = ORect(px - w - 1, py - h - 1, px + 1, py + 1); break;
    default: break;
    }
}

void GControl::position(int16_t& px, int16_t& py) const {
    px = int16_t(x >> 8);
    py = int16_t(y >> 8);
}

void GControl::moveTo(int32_t newX, int32_t newY) {
    // The difference of two 24.8 positions may not fit in 32 bits.
    const int dx = int((int64_t(newX) - x) >> 8);
    const int dy = int((int64_t(newY) - y) >> 8);
    x = newX;
    y = newY;
    // Only the whole-pixel part moves the box, so a fractional move changes it by the floor of the
    // difference.
    hitBox = ORect(hitBox.left + dx, hitBox.top + dy, hitBox.right + dx, hitBox.bottom + dy);
}

void GControl::setEnabled(bool flag) {
    if (flag) {
        flags |= CONTROL_FLAG_ENABLED;
        opacity = 255;
    } else {
        flags &= uint8_t(~CONTROL_FLAG_ENABLED);
        opacity = 100;
    }
}

void GControl::setFlag40(bool flag) { flags = flag ? flags | CONTROL_FLAG_40 : flags & uint8_t(~CONTROL_FLAG_40); }

void GControl::setFlag20(bool flag) { flags = flag ? flags | CONTROL_FLAG_20 : flags & uint8_t(~CONTROL_FLAG_20); }

bool GControl::hitTest(int16_t px, int16_t py) const {
    return hitBox.left <= px && px <= hitBox.right && hitBox.top <= py && py <= hitBox.bottom;
}
