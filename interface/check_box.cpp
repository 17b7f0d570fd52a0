// The check box: drawn like the radio button, one pixel higher.
#include "interface/drawing.h"
#include "interface/standard_controls.h"

ICheckBox* ICheckBox::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<ICheckBox>(theme, capacity);
}

void ICheckBox::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = checked == 0 ? 1 : 0;
}

void ICheckBox::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED)
        drawHighlight(surface);
    else
        surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    const OImage* image = skin(checked ? SKIN_CHECK_ON : SKIN_CHECK_OFF);
    const int w = image ? image->width : 0, h = image ? image->height : 0;
    drawPalettedImage(surface, image, rect.left + 2, rect.top + (rect.bottom - rect.top - h) / 2,
                      theme->statePalette[state]);
    drawCaption(surface, rect.left + w + 6, rect.top + (rect.bottom - rect.top - 11) / 2, state);
}
