// The styled label: its text laid out in the rectangle by its text style.
#include "interface/standard_controls.h"

IFormattedLabel* IFormattedLabel::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IFormattedLabel>(theme, capacity);
}

void IFormattedLabel::setStyle(const ITextStyle& newStyle) {
    style = newStyle;
    dirty = 1;
}

void IFormattedLabel::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state != CONTROL_HIDDEN && text) theme->drawStyledText(surface, text, rect, style, CONTROL_NORMAL, colourSet);
}
