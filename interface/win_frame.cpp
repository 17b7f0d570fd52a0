// The title bar: drawn in full in every state, hidden included, with the
// title always in the normal colour.
#include "engine/colour.h"
#include "interface/drawing.h"
#include "interface/standard_controls.h"

IWinFrame* IWinFrame::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IWinFrame>(theme, capacity);
}

void IWinFrame::draw(OSurface* surface) {
    if (surface && theme) {
        const uint32_t base = theme->stateColour[CONTROL_NORMAL];
        surface->fillRect(background(), rect);
        drawOutline(rect, shadeColour(base, 96), surface);
        // The band under the title: 17 rows fading into the background.
        fillVerticalGradient(surface, shadeColour(base, 204), background(),
                             ORect(rect.left + 1, rect.top + 1, rect.right - 1, rect.top + 17));
        drawCaption(surface, rect.left + 4, rect.top + 3, CONTROL_NORMAL);
    }
    dirty = 0;
}
