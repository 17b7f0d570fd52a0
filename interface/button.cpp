// The push button: the skin bevel in the state's palette and the text
// centred for an 11-pixel line. A text wider than the button starts left of
// it (it is not clipped).
#include "interface/standard_controls.h"

IButton* IButton::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IButton>(theme, capacity);
}

void IButton::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    theme->drawBevel(rect, state, surface);
    const int w = theme->textWidth(text);
    drawCaption(surface, rect.left + (rect.right - rect.left - w + 1) / 2,
                rect.top + 1 + (rect.bottom - rect.top - 11) / 2, state);
}
