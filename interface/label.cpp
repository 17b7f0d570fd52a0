// The label: its text at the top-left corner, in the normal colour in every
// shown state.
#include "interface/standard_controls.h"

ILabel* ILabel::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<ILabel>(theme, capacity);
}

void ILabel::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state != CONTROL_HIDDEN) drawCaption(surface, rect.left, rect.top, CONTROL_NORMAL);
}
