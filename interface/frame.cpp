// The group box: four skin corners in the normal palette, joined by edges
// whose colours are read back from the corners just drawn, so the edges
// continue the corner art whatever it is.
#include "engine/text.h"
#include "interface/drawing.h"
#include "interface/group_box.h"
#include "interface/standard_controls.h"

IFrame* IFrame::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IFrame>(theme, capacity);
}

// Clears dirty before anything else, so a frame with no surface or theme is not redrawn again. A
// hidden frame is only filled with the background. Otherwise the box is always drawn with the
// normal palette and normal text colour, whatever the frame's state.
void IFrame::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    drawGroupBox(surface, theme, rect, theme->statePalette[CONTROL_NORMAL], text, CONTROL_NORMAL, colourSet);
}

void drawGroupBox(OSurface* surface, const ITheme* theme, const ORect& rect, const uint32_t* palette,
                  const char* caption, uint8_t column, int set) {
    if (!surface || !theme) return;
    const OResourceBank* bank = theme->bank;
    auto image = [bank](int n) { return bank ? bank->image(n) : nullptr; };
    auto widthOf = [bank](int n) { return bank ? bank->width(n) : 0; };
    auto heightOf = [bank](int n) { return bank ? bank->height(n) : 0; };
    // With no bank, every corner measures 0 and all four edges run the full side.
    const int w0 = widthOf(SKIN_FRAME_TOP_LEFT), h0 = heightOf(SKIN_FRAME_TOP_LEFT);
    const int w1 = widthOf(SKIN_FRAME_TOP_RIGHT), h1 = heightOf(SKIN_FRAME_TOP_RIGHT);
    const int w2 = widthOf(SKIN_FRAME_BOTTOM_LEFT), h2 = heightOf(SKIN_FRAME_BOTTOM_LEFT);
    const int w3 = widthOf(SKIN_FRAME_BOTTOM_RIGHT), h3 = heightOf(SKIN_FRAME_BOTTOM_RIGHT);
    const int x1 = rect.left, y1 = rect.top, x2 = rect.right, y2 = rect.bottom;

    // The corners must be drawn before the edges, because each edge takes its colour from a corner
    // pixel already on the surface.
    drawPalettedImage(surface, image(SKIN_FRAME_TOP_LEFT), x1, y1, palette);
    surface->drawLine(x1 + w0, y1, x2 - w0, y1, surface->colourAt(x1 + w0 - 1, y1));
    surface->drawLine(x1, y1 + h0, x1, y2 - h0, surface->colourAt(x1, y1 + h0 - 1));
    // Places the corner so its last column lands on x2, since the rectangle includes its right
    // edge. For example, x2 = 100 and w1 = 8 give columns 93 to 100.
    drawPalettedImage(surface, image(SKIN_FRAME_TOP_RIGHT), x2 - w1 + 1, y1, palette);
    surface->drawLine(x2, y1 + h1, x2, y2 - h1, surface->colourAt(x2, y1 + h1 - 1));
    drawPalettedImage(surface, image(SKIN_FRAME_BOTTOM_LEFT), x1, y2 - h2 + 1, palette);
    surface->drawLine(x1 + w2, y2, x2 - w2, y2, surface->colourAt(x1 + w2 - 1, y2));
    drawPalettedImage(surface, image(SKIN_FRAME_BOTTOM_RIGHT), x2 - w3 + 1, y2 - h3 + 1, palette);

    // A null or empty caption leaves the top edge unbroken.
    if (!caption || textLength(caption) == 0) return;
    // The caption interrupts the top edge.
    const int left = x1 + w3 + 2, top = y1 - 5;
    // The background patch hides the top edge behind the text. It is 3 pixels wider than the text,
    // and the text starts 2 pixels in.
    surface->fillRect(theme->backgroundColour, ORect(left, top, left + theme->textWidth(caption) + 3, top + 11));
    theme->drawText(surface, caption, left + 2, top, column, set);
}
