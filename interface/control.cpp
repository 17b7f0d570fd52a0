// The control base: text buffer, state and checked flag with the redraw
// flag, and the drawing helpers the standard controls share.
#include "interface/control.h"

#include "engine/colour.h"
#include "engine/text.h"
#include "interface/drawing.h"
#include "interface/theme.h"

IControl* IControl::create(const ITheme* theme, uint8_t capacity) {
    return makeControl<IControl>(theme, capacity);
}

IControl::~IControl() {
    delete[] text;
    text = nullptr;
}

void IControl::draw(OSurface* surface) {
    (void)surface;
    dirty = 0;
}

void IControl::setState(uint8_t value) {
    // dirty is worked out before the store, because it compares against the old state.
    dirty = value != state;
    state = value;
}

void IControl::setChecked(uint8_t value) {
    dirty = value != checked;
    checked = value;
}

void IControl::init(const ITheme* t, uint8_t capacity) {
    theme = t;
    // With no buffer, setText and drawCaption later do nothing for this control.
    if (capacity == 0) {
        text = nullptr;
        textCapacity = 0;
        return;
    }
    // Started empty, so that a control drawn before its first text shows none.
    text = new char[capacity + 1];
    text[0] = 0;
    textCapacity = capacity;
}

void IControl::setup(const ORect& r, const char* newText) {
    rect = r;
    if (newText) setText(newText);
    setState(CONTROL_NORMAL);
}

void IControl::setText(const char* newText) {
    if (!text || !newText) return;
    // The buffer never grows: a longer text is refused.
    if (textLength(newText) > textCapacity) return;
    textCopy(text, newText);
    dirty = 1;
}

void IControl::drawOutline(const ORect& r, uint32_t colour, OSurface* surface) const {
    if (!surface) return;
    // Each edge is clipped to the control's own rect, so an outline on a larger r shows only the
    // part inside the control.
    surface->drawLineClipped(r.left, r.top, r.right, r.top, colour, rect);
    surface->drawLineClipped(r.left, r.bottom, r.right, r.bottom, colour, rect);
    surface->drawLineClipped(r.left, r.top, r.left, r.bottom, colour, rect);
    surface->drawLineClipped(r.right, r.top, r.right, r.bottom, colour, rect);
}

bool IControl::hits(int x, int y) const {
    // Disabled and hidden controls never take pointer input, even under the pointer.
    return state != CONTROL_DISABLED && state != CONTROL_HIDDEN && rect.contains(x, y);
}

uint32_t IControl::background() const { return theme ? theme->backgroundColour : 0xFFFFFF; }

void IControl::drawCaption(OSurface* surface, int x, int y, uint8_t column) const {
    if (theme && text) theme->drawText(surface, text, x, y, column, colourSet);
}

void IControl::drawHighlight(OSurface* surface) const {
    // A state past the theme's STATE_COUNT has no colour to index, so nothing is drawn.
    if (!theme || state >= ITheme::STATE_COUNT) return;
    const uint32_t colour = theme->stateColour[state];
    fillMirroredGradient(surface, shadeColour(colour, 240), colour, rect);
}

const OImage* IControl::skin(int n) const { return theme && theme->bank ? theme->bank->image(n) : nullptr; }

void IControl::drawMarked(OSurface* surface, const OImage* mark, int dy) {
    dirty = 0;
    // dirty is cleared before the early return, so a control without surface or theme is not
    // redrawn each tick.
    if (!surface || !theme) return;
    if (state == CONTROL_FOCUSED || state == CONTROL_PRESSED)
        drawHighlight(surface);
    else
        surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN) return;
    // Without a mark image, w and h are 0, so the caption starts 6 pixels from the left edge.
    const int w = mark ? mark->width : 0, h = mark ? mark->height : 0;
    // The mark is centred vertically. For example, top 0, bottom 20 and h 12 give y = dy + 4,
    // drawn in the state's palette.
    drawPalettedImage(surface, mark, rect.left + 2, rect.top + dy + (rect.bottom - rect.top - h) / 2,
                      theme->statePalette[state]);
    // The caption starts 4 pixels past the mark and is centred for an 11-pixel line. With top 0
    // and bottom 20, (20 - 11) / 2 = 4, so y = dy + 4.
    drawCaption(surface, rect.left + w + 6, rect.top + dy + (rect.bottom - rect.top - 11) / 2, state);
}
