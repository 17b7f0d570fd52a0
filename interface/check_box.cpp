// The check box: drawn like the radio button, one pixel higher.
#include "interface/standard_controls.h"

ICheckBox* ICheckBox::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<ICheckBox>(theme, capacity);
}

void ICheckBox::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = checked == 0 ? 1 : 0;
}

void ICheckBox::draw(OSurface* surface) {
    drawMarked(surface, skin(checked ? SKIN_CHECK_ON : SKIN_CHECK_OFF), 0);
}
