// The text entry field's editing rules and drawing.
//
// The caret counter runs 10, 9, ..., -10, then 11 (a period of 22 frames,
// 660 ms): the caret shows during the ten negative values. Nothing clears
// redrawPending: from the first edit, cursor move or caret wrap on, the
// dialog redraws the field every frame, which is what makes it blink.
#include "interface/edit.h"

#include <cstring>

#include "engine/colour.h"
#include "engine/platform.h"
#include "engine/text.h"

IEdit* IEdit::create(const ITheme* theme, uint8_t capacity) { return makeControl<IEdit>(theme, capacity); }

// Every character from 33 to 122 starts out accepted.
IEdit::IEdit() { memset(allowedChars, 1, sizeof allowedChars); }

void IEdit::setup(const ORect& r, const char* newText) {
    IControl::setup(r, newText);
    setState(CONTROL_NORMAL);
}

void IEdit::cursorToEnd() {
    // Sets the cursor just past the last character; a field without a buffer keeps its cursor.
    if (text) extra = uint8_t(textLength(text));
}

void IEdit::clear() {
    if (!text) return;
    text[0] = 0;
    extra = 0;
}

void IEdit::setAllowedChars(const char* chars) {
    // Everything is refused first, so only the listed characters come back; a null string leaves
    // every character refused.
    memset(allowedChars, 0, sizeof allowedChars);
    for (const uint8_t* c = reinterpret_cast<const uint8_t*>(chars); c && *c; ++c)
        if (*c >= FIRST_CHAR && *c <= LAST_CHAR) allowedChars[*c - FIRST_CHAR] = 1;
}

int IEdit::isAllowedChar(int c) const { return c >= FIRST_CHAR && c <= LAST_CHAR && allowedChars[c - FIRST_CHAR]; }

int IEdit::charWidth(char c) const {
    const char one[2] = {c, 0};
    // Without a theme every width is 0, so no width check can refuse a character.
    return theme ? theme->textWidth(one) : 0;
}

int IEdit::widthOfFirst(int n) const {
    int width = 0;
    for (int i = 0; i < n && text && text[i]; ++i) width += charWidth(text[i]);
    return width;
}

// For example, a rectangle from x 10 to 110 leaves a room of 95 pixels.
int IEdit::room() const { return rect.right - rect.left - 5; }

int IEdit::onChar(int8_t c) {
    // The blank comes through onKeyDown; bytes above 127 arrive negative.
    if (c < FIRST_CHAR || c > LAST_CHAR) return 0;
    if (!text) return 0;
    // A refused character or a full text is still reported as consumed, and since this comes
    // before the next step, it leaves replace mode on and the text intact.
    if (!isAllowedChar(c) || textLength(text) >= textCapacity) return 1;
    if (replaceOnType) {
        text[0] = 0;
        extra = 0;
        replaceOnType = 0;
    }
    // Example: a room of 95, a text 90 wide and a character 6 wide give 96, so the character is
    // refused and 0 returned.
    if (theme && theme->textWidth(text) + charWidth(char(c)) >= room()) return 0;
    // The character goes in at the cursor, and the cursor then moves past it.
    textInsertChar(text, char(c), extra);
    ++extra;
    redrawPending = 1;
    return 1;
}

int IEdit::onKeyDown(uint32_t keysym) {
    if (!text) return 0;
    // The length before replace mode empties the text decides what fits.
    const int length = textLength(text);
    const uint32_t code = keyCodeFromKeysym(keysym);
    // Space, Delete and any other key empty the text here, while the length read above still holds
    // the old count.
    if (replaceOnType && code != KEY_LEFT && code != KEY_RIGHT && code != KEY_BACKSPACE) {
        text[0] = 0;
        extra = 0;
    }
    switch (code) {
    case KEY_LEFT:
        if (extra > 0) --extra;
        redrawPending = 1;
        break;
    case KEY_RIGHT:
        if (extra < length) ++extra;
        redrawPending = 1;
        break;
    case KEY_SPACE:
        // Returning here skips the end of replace mode, and the 0 leaves the key to the dialog.
        if (theme && theme->textWidth(text) + charWidth(' ') >= room()) return 0;
        if (extra <= length && length < textCapacity) {
            textInsertChar(text, ' ', extra);
            ++extra;
            redrawPending = 1;
        }
        break;
    case KEY_BACKSPACE:
        // The cursor steps back first, so the character to its left is the one removed.
        if (extra > 0) {
            --extra;
            textDeleteChars(text, extra, 1);
            redrawPending = 1;
        }
        break;
    case KEY_DELETE:
        // The character at the cursor is removed and the cursor stays put.
        if (extra < length) {
            textDeleteChars(text, extra, 1);
            redrawPending = 1;
        }
        break;
    default: break;
    }
    // An emptied text leaves the cursor past nothing.
    if (extra > textLength(text)) extra = uint8_t(textLength(text));
    // Any key, even one that kept the text, ends replace mode.
    replaceOnType = 0;
    return 1;
}

int IEdit::onPointerDown(int16_t x, int16_t y) {
    (void)y;
    // The 5-pixel margin is where draw starts the text.
    int edge = rect.left + 5;
    int count = 0;
    // Example: with left 10 and characters 6 wide, x = 25 gives edges 21 (count 1) and then 27,
    // which passes x, so the cursor goes to 1.
    for (int i = 0; text && text[i]; ++i) {
        edge += charWidth(text[i]);
        if (edge > x) break;
        count = i + 1;
    }
    extra = uint8_t(count);
    replaceOnType = 0;
    return 1;
}

void IEdit::onTick() {
    if (!text || state != CONTROL_FOCUSED) return;
    // On wrap the counter jumps to 11 and sets the redraw flag that keeps the field redrawn.
    if (caretCounter - 1 < CARET_LOW) {
        caretCounter = CARET_WRAP;
        redrawPending = 1;
    } else {
        --caretCounter;
    }
}

void IEdit::draw(OSurface* surface) {
    if (!surface || !theme) return;
    surface->fillRect(theme->backgroundColour, rect);
    // A hidden field, or one whose state lies beyond the theme's colour table, shows only its
    // background.
    if (state == CONTROL_HIDDEN || state >= ITheme::STATE_COUNT) return;
    // Centres a 12-pixel line: top 20 and bottom 40 give a y of 24.
    const int ty = (rect.top + rect.bottom - 12) / 2;
    if (text) theme->drawText(surface, text, rect.left + 5, ty, state == CONTROL_DISABLED ? CONTROL_DISABLED : CONTROL_NORMAL,
                              colourSet, &rect);
    const uint32_t outline = shadeColour(theme->stateColour[state], 96);
    drawOutline(rect, outline, surface);
    if (state == CONTROL_FOCUSED && caretCounter < 0) {
        // The caret runs from 2 pixels above the text to 14 below its top, clipped to the field.
        const int cx = rect.left + 5 + widthOfFirst(extra);
        surface->drawLineClipped(cx, ty - 2, cx, ty + 14, outline, rect);
    }
}
