// The scroll bar's geometry, input and drawing.
//
// Thumb position: with L the track's length (less both buttons with
// arrows) and T the thumb's length, the thumb's near edge lies
// ((L - T) x 65536 / range x (value - minimum) >> 8) / 256 pixels into the
// track, in 64 bits so that no range or bar size overflows. A range that
// is empty or reversed keeps the thumb at the track's start, and a value
// that configure left outside the range keeps it at the nearer end, so the
// thumb never leaves the bar.
#include "interface/scroll_bar.h"

#include <algorithm>

#include "engine/platform.h"
#include "interface/drawing.h"
#include "interface/theme.h"

IScrollBar* IScrollBar::create(const ITheme* theme) { return makeControl<IScrollBar>(theme, 0); }

void IScrollBar::configure(const ORect& r, uint8_t newFlags, int32_t newMinimum, int32_t newMaximum,
                           int32_t newValue, int32_t newStep) {
    rect = r;
    setState(CONTROL_NORMAL);
    extra = newFlags;
    minimum = newMinimum;
    maximum = newMaximum;
    value = newValue;
    step = newStep;
}

int32_t IScrollBar::limited(int64_t v) const {
    v = std::min<int64_t>(v, maximum);
    v = std::max<int64_t>(v, minimum);
    return int32_t(v);
}

int32_t IScrollBar::setValue(int32_t v) {
    value = limited(v);
    dirty = 1;
    return value;
}

void IScrollBar::setRange(int32_t newMinimum, int32_t newMaximum) {
    minimum = newMinimum;
    maximum = newMaximum;
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    dirty = 1;
}

void IScrollBar::setStepFraction(int32_t f) {
    if (f < 0 || f > 256) return;
    const int64_t fraction = int64_t(f) * (int64_t(maximum) - minimum) >> 8;
    step = int32_t(std::clamp<int64_t>(fraction, INT32_MIN, INT32_MAX));
}

int IScrollBar::buttonSize() const { return std::min(barWidth(), barHeight()); }

int IScrollBar::travel() const {
    const int length = vertical() ? barHeight() : barWidth();
    return arrows() ? length - 2 * buttonSize() : length;
}

ORect IScrollBar::thumbRect() const {
    const int s = buttonSize();
    const int room = travel() - s;  // L - T: the thumb's length is s both ways
    const int64_t range = int64_t(maximum) - minimum;
    int64_t offset = 0;  // in 1/256 pixel
    if (range > 0 && room > 0) {
        const int64_t perUnit = int64_t(room) * 65536 / range;
        const int64_t along = int64_t(value) - minimum;
        // A range wider than room x 65536 would make the step per unit 0 and
        // pin the thumb to the start: such ranges take the exact quotient.
        offset = perUnit > 0 ? perUnit * along >> 8 : int64_t(room) * 256 * along / range;
        offset = std::clamp<int64_t>(offset, 0, int64_t(room) * 256);
    }
    const int lead = arrows() ? s : 0;
    if (vertical()) {
        const int y = int((int64_t(rect.top) * 256 + offset) >> 8) + lead;
        return ORect(rect.left + 1, y, rect.right - 1, y + s - 1);
    }
    const int x = int((int64_t(rect.left) * 256 + offset) >> 8) + lead;
    return ORect(x, rect.top + 1, x + s - 1, rect.bottom - 1);
}

ORect IScrollBar::trackRect() const {
    if (!arrows()) return rect;
    const int s = buttonSize();
    if (vertical()) return ORect(rect.left, rect.top + s - 3, rect.right, rect.bottom - s + 3);
    return ORect(rect.left + s - 3, rect.top, rect.right - s + 3, rect.bottom);
}

ORect IScrollBar::firstButton() const {
    const int s = buttonSize();
    if (vertical()) return ORect(rect.left, rect.top, rect.right, rect.top + s - 2);
    return ORect(rect.left, rect.top, rect.left + s - 2, rect.bottom);
}

ORect IScrollBar::secondButton() const {
    const int s = buttonSize();
    if (vertical()) return ORect(rect.left, rect.bottom - s + 2, rect.right, rect.bottom);
    return ORect(rect.right - s + 2, rect.top, rect.right, rect.bottom);
}

int IScrollBar::onPointerDown(int16_t x, int16_t y) {
    if (!takesInput()) return 0;
    extra &= uint8_t(~SCROLL_HELD_BITS);
    const ORect thumb = thumbRect();
    if (thumb.contains(x, y)) {
        extra |= SCROLL_THUMB_HELD;
        dragging = 1;
        return 1;
    }
    if (!trackRect().contains(x, y)) {
        if (arrows() && firstButton().contains(x, y)) {
            stepDown();
            extra |= SCROLL_FIRST_HELD;
        } else if (arrows() && secondButton().contains(x, y)) {
            stepUp();
            extra |= SCROLL_SECOND_HELD;
        }
        dirty = 1;
        return 1;
    }
    repeatKey = 0;
    extra |= SCROLL_TRACK_PRESSED;
    const int along = vertical() ? y : x;
    const int nearEnd = vertical() ? thumb.top : thumb.left;
    const int farEnd = vertical() ? thumb.bottom : thumb.right;
    // A press level with the thumb but beside it pages nowhere.
    if (along > farEnd) {
        stepUp();
        dirty = 1;
    } else if (along < nearEnd) {
        stepDown();
        dirty = 1;
    }
    return 1;
}

int IScrollBar::onPointerMove(int16_t x, int16_t y) {
    if (!takesInput()) return 0;
    if (!dragging) return 1;
    const int span = travel();
    if (span <= 0) return 1;  // no track to slide along
    const ORect track = trackRect();
    const int offset = vertical() ? y - track.top : x - track.left;
    // Counted from the minimum, so that a range not starting at 0 drags too.
    value = limited(int64_t(minimum) + (int64_t(maximum) - minimum) * offset / span);
    dirty = 1;
    return 1;
}

int IScrollBar::onPointerUp(int16_t x, int16_t y) {
    (void)x, (void)y;
    if (!takesInput()) return 0;
    extra &= uint8_t(~SCROLL_HELD_BITS);
    dragging = 0;
    dirty = 1;
    return 1;
}

int IScrollBar::onKeyDown(uint32_t keysym) {
    if (!takesInput()) return 0;
    extra &= uint8_t(~SCROLL_HELD_BITS);
    repeatKey = 0;
    // The same two keys serve a horizontal bar; Left and Right stay the dialog's.
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_UP:
        extra |= SCROLL_FIRST_HELD;
        repeatKey = KEY_UP;
        return 1;
    case KEY_DOWN:
        extra |= SCROLL_SECOND_HELD;
        repeatKey = KEY_DOWN;
        return 1;
    default: return 0;
    }
}

int IScrollBar::onKeyUp(uint32_t keysym) {
    (void)keysym;
    // A release always ends the repeat, even one that reaches a bar
    // disabled while the key was held.
    extra &= uint8_t(~SCROLL_HELD_BITS);
    repeatKey = 0;
    return 0;
}

void IScrollBar::onTick() {
    if (!takesInput()) return;
    if (repeatKey == KEY_UP) {
        stepDown();
        dirty = 1;
    } else if (repeatKey == KEY_DOWN) {
        stepUp();
        dirty = 1;
    }
}

void IScrollBar::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    const bool disabled = state == CONTROL_DISABLED;
    uint32_t ink = 0;
    theme->textColourOf(colourSet, disabled ? CONTROL_DISABLED : CONTROL_NORMAL, ink);

    const ORect track = trackRect();
    if ((extra & SCROLL_TRACK_PRESSED) || state == CONTROL_FOCUSED)
        surface->fillRect(theme->stateColour[CONTROL_PRESSED], intersectionOf(track, rect));
    drawOutline(track, ink, surface);

    if (arrows()) {
        const OResourceBank* bank = theme->bank;
        const struct {
            ORect box;
            uint8_t held;
            int glyph;
        } buttons[] = {
            {firstButton(), SCROLL_FIRST_HELD, vertical() ? ARROW_UP : ARROW_LEFT},
            {secondButton(), SCROLL_SECOND_HELD, vertical() ? ARROW_DOWN : ARROW_RIGHT},
        };
        for (const auto& button : buttons) {
            const int look = disabled ? CONTROL_DISABLED : (extra & button.held) ? CONTROL_PRESSED : CONTROL_NORMAL;
            theme->drawBevel(button.box, look, surface);
            const OImage* arrow = bank ? bank->image(button.glyph) : nullptr;
            if (!arrow) continue;
            const int bw = button.box.right - button.box.left + 1, bh = button.box.bottom - button.box.top + 1;
            paintGlyphMask(surface, arrow, button.box.left + 1 + (bw - arrow->width - 1) / 2,
                           button.box.top + 1 + (bh - arrow->height - 1) / 2, ink);
        }
    }
    const int thumbLook = disabled ? CONTROL_DISABLED : (extra & SCROLL_THUMB_HELD) ? CONTROL_PRESSED : CONTROL_NORMAL;
    theme->drawBevel(thumbRect(), thumbLook, surface);
}
