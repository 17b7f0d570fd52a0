// The radio button: its on or off skin image and its text, on a highlight
// band while focused or pressed.
#include "interface/drawing.h"
#include "interface/standard_controls.h"

IRadioButton* IRadioButton::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IRadioButton>(theme, capacity);
}

void IRadioButton::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = 1;
}

void IRadioButton::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED)
        drawHighlight(surface);
    else
        surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    const OImage* image = skin(checked ? SKIN_RADIO_ON : SKIN_RADIO_OFF);
    const int w = image ? image->width : 0, h = image ? image->height : 0;
    drawPalettedImage(surface, image, rect.left + 2, rect.top + 1 + (rect.bottom - rect.top - h) / 2,
                      theme->statePalette[state]);
    drawCaption(surface, rect.left + w + 6, rect.top + 1 + (rect.bottom - rect.top - 11) / 2, state);
}
