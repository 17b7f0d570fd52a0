// The colour swatch's selection and look.
#include "interface/colour_swatch.h"

#include "interface/theme.h"

IRectControl* IRectControl::create(const ITheme* theme) { return makeControl<IRectControl>(theme, 0); }

// Only a press changes the selection, and it only ever sets checked; clearing it is left to the
// dialog's radio-group handling. Unlike the base, dirty is not touched here.
void IRectControl::setState(uint8_t value) {
    state = value;
    if (value == CONTROL_PRESSED) checked = 1;
}

void IRectControl::draw(OSurface* surface) {
    if (surface && theme) {
        surface->fillRect(background(), rect);
        if (state != CONTROL_HIDDEN) {
            if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED)
                drawOutline(rect, theme->stateColour[state], surface);
            // The inner patch sits one pixel inside, which leaves the outer ring for the focus
            // colour. For example, a rect of 10..30 gives a patch of 11..29 and a selection
            // outline of 12..28.
            const ORect inner(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1);
            surface->fillRect(colour, inner);
            drawOutline(inner, 0x000000, surface);
            if (checked) drawOutline(ORect(rect.left + 2, rect.top + 2, rect.right - 2, rect.bottom - 2), 0x000000, surface);
        }
    }
    // dirty is cleared even when nothing could be drawn.
    dirty = 0;
}
