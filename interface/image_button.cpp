// The skin button's picture row and the animated switch.
#include "interface/image_button.h"

#include <algorithm>

namespace {

constexpr uint8_t DISABLED_ALPHA = 100;

}  // namespace

ISkinButton* ISkinButton::create(const ITheme* theme) { return makeControl<ISkinButton>(theme, 0); }

void ISkinButton::setState(uint8_t value) {
    if (value == CONTROL_DISABLED) {
        alpha = DISABLED_ALPHA;
    } else {
        alpha = 255;
        if (value == CONTROL_FOCUSED && state == CONTROL_PRESSED) frame = frameCount ? uint8_t((frame + 1) % frameCount) : 0;
    }
    dirty = value != state;
    state = value;
}

int ISkinButton::setFrame(int n) {
    if (frameCount == 0) {
        frame = 0;
        return n;
    }
    // Floor division, so that a negative n still picks a picture of the row.
    const int rows = n >= 0 ? n / frameCount : -((-n + frameCount - 1) / frameCount);
    frame = uint8_t(n - rows * frameCount);
    return rows;
}

void ISkinButton::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED) drawHighlight(surface);
    if (state == CONTROL_HIDDEN) return;
    if (state == CONTROL_DISABLED) alpha = DISABLED_ALPHA;
    if (image >= 0) drawPicture(surface, image + frame * frameStride);
}

IAnimatedButton* IAnimatedButton::create(const ITheme* theme) { return makeControl<IAnimatedButton>(theme, 0); }

void IAnimatedButton::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = checked ? 0 : 1;
}

void IAnimatedButton::onTick() {
    if (!checked) return;
    // In 64 bits, so that no speed overflows; a run past either end of the
    // row starts again at the first picture.
    const int64_t next = int64_t(position) + speed;
    position = next > int64_t(frameSpan) * 256 || next < 0 ? 0 : int32_t(next);
}

void IAnimatedButton::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme || state == CONTROL_HIDDEN) return;
    surface->fillRect(background(), rect);
    const int picture = image + (position >> 8);
    if (picture >= 0) drawPicture(surface, picture);
}
