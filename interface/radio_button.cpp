// The radio button: its on or off skin image and its text, on a highlight
// band while focused or pressed.
#include "interface/standard_controls.h"

IRadioButton* IRadioButton::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IRadioButton>(theme, capacity);
}

void IRadioButton::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = 1;
}

void IRadioButton::draw(OSurface* surface) {
    drawMarked(surface, skin(checked ? SKIN_RADIO_ON : SKIN_RADIO_OFF), 1);
}
