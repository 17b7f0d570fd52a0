// The menu background: drawn in every state, with no text.
#include "engine/colour.h"
#include "interface/drawing.h"
#include "interface/standard_controls.h"

IMenuFrame* IMenuFrame::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IMenuFrame>(theme, capacity);
}

void IMenuFrame::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    const uint32_t base = theme->stateColour[CONTROL_NORMAL];
    surface->fillRect(background(), rect);
    drawOutline(rect, shadeColour(base, 96), surface);
    // A 7-pixel band down the left side, fading into the background.
    fillHorizontalGradient(surface, shadeColour(base, 204), background(),
                           ORect(rect.left + 1, rect.top + 1, rect.left + 7, rect.bottom - 1));
}
