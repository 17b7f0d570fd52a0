// The menu entry: its text, on a highlight band while focused or pressed,
// or a separator line.
#include "interface/standard_controls.h"

IMenuItem* IMenuItem::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IMenuItem>(theme, capacity);
}

bool IMenuItem::isSeparator() const { return text && text[0] == '-'; }

void IMenuItem::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED)
        drawHighlight(surface);
    else
        surface->fillRect(background(), rect);
    if (isSeparator())
        surface->drawLineClipped(rect.left + 2, rect.top + 8, rect.right, rect.top + 8,
                                 theme->stateColour[CONTROL_NORMAL], rect);
    else
        drawCaption(surface, rect.left + 2, rect.top + 3, state);
}
