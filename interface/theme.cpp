// The theme's colours and its bitmap-font text drawing.
//
// Bytes are read unsigned, so the French letters (128-255) find their
// glyphs at 12 + (c - 33) like every other byte. Every image number goes
// through the bank's checked look-up.
#include "interface/theme.h"

#include <algorithm>

#include "engine/colour.h"
#include "engine/text.h"
#include "engine/align.h"
#include "interface/control_state.h"
#include "interface/drawing.h"

namespace {

struct StateLook {
    uint8_t state;
    uint32_t colour;
    void (*ramp)(uint32_t colour, uint32_t* table);
    int textBrightness;  // of the state's colour; 204 of 0x666666 is 0xCCCCCC
};

// In the order the theme is built: normal, focused, pressed, disabled.
const StateLook LOOKS[] = {
    {CONTROL_NORMAL, 0x4040FF, makeColourRamp, 128},
    {CONTROL_FOCUSED, 0x40FF40, makeColourRamp, 64},
    {CONTROL_PRESSED, 0x40FF40, makeDarkRamp, 32},
    {CONTROL_DISABLED, 0x666666, makeLightRamp, 204},
};

const uint8_t* bytesOf(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// Room an image takes in plain text: its width and the 1-pixel gap.
int advanceOf(const OImage* image) { return image ? image->width + 1 : 0; }

int16_t toInt16(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

// The picture code "^" followed by three digits. The scan keeps a flag set
// by a "^" with at least three characters after it; the next digit starts
// the number (non-digits in between are drawn as glyphs). Reads at most the
// three characters that are left before the terminator.
struct PictureScan {
    bool pending = false;

    // The picture number when a code ends at text[i]; sets `used` to the
    // characters it took.
    bool take(const char* text, int i, int length, int& number, int& used) {
        const uint8_t c = uint8_t(text[i]);
        if (pending && isDigit(c)) {
            char digits[4];
            textCopyN(digits, text + i, 3);
            number = parseInt(digits);
            used = std::min(3, length - i);
            pending = false;
            return true;
        }
        return false;
    }
    // True when the byte at i opens a picture code.
    bool opens(const char* text, int i, int length) {
        if (text[i] == '^' && i <= length - 4) {
            pending = true;
            return true;
        }
        return false;
    }
};

// A box in whole ints, so that long texts never wrap a 16-bit position.
struct Box {
    int x1, y1, x2, y2;
};

}  // namespace

ITheme::ITheme(const OResourceBank* b) : bank(b) {
    backgroundColour = 0xFFFFFF;
    for (const StateLook& look : LOOKS) {
        stateColour[look.state] = look.colour;
        look.ramp(look.colour, statePalette[look.state]);
        // The ramps fill 0-254; a skin pixel of index 255 takes the top shade.
        statePalette[look.state][255] = statePalette[look.state][254];
    }
    for (const StateLook& look : LOOKS) textColour[0][look.state] = shadeColour(look.colour, look.textBrightness);
}

const OImage* ITheme::glyph(uint8_t c) const {
    return bank ? bank->image(IMAGE_FIRST_GLYPH + uint8_t(c - 33)) : nullptr;
}

const OImage* ITheme::picture(int n) const {
    return bank && n >= 0 ? bank->image(IMAGE_FIRST_GLYPH + n) : nullptr;
}

const uint32_t* ITheme::palette(int state) const {
    return state >= 0 && state < STATE_COUNT ? statePalette[state] : nullptr;
}

bool ITheme::textColourOf(int set, int state, uint32_t& colour) const {
    if (set < 0 || set >= COLOUR_SET_COUNT || state < 0 || state >= STATE_COUNT) return false;
    colour = textColour[set][state];
    return true;
}

void ITheme::drawText(OSurface* surface, const char* text, int x, int y, uint8_t state, int set,
                      const ORect* clip) const {
    uint32_t colour;
    if (!surface || !text || !textColourOf(set, state, colour)) return;
    const int length = textLength(text);
    const int lineStep = (bank ? bank->height(IMAGE_FIRST_GLYPH) : 0) + 1;
    const int blank = 3 * (bank ? bank->width(IMAGE_FIRST_GLYPH) : 0);
    PictureScan scan;
    int cx = x, cy = y;
    for (int i = 0; i < length;) {
        const uint8_t c = bytesOf(text)[i];
        int number = 0, used = 1;
        if (c == '\n') {
            cy += lineStep;
            cx = x;
        } else if (c == ' ') {
            cx += blank;
        } else if (scan.take(text, i, length, number, used)) {
            // Pictures are not clipped.
            const OImage* image = picture(number);
            paintGlyphMask(surface, image, cx, cy, colour);
            cx += advanceOf(image);
        } else if (!scan.opens(text, i, length)) {
            if (clip && (cx >= clip->right || cy >= clip->bottom)) return;
            const OImage* image = glyph(c);
            paintGlyphMask(surface, image, cx, cy, colour);
            cx += advanceOf(image);
        }
        i += used;
    }
}

int16_t ITheme::textWidth(const char* text) const {
    if (!text) return 0;
    const int length = textLength(text);
    const int blank = 3 * (bank ? bank->width(IMAGE_FIRST_GLYPH) : 0);
    PictureScan scan;
    int width = 0;
    for (int i = 0; i < length;) {
        const uint8_t c = bytesOf(text)[i];
        int number = 0, used = 1;
        if (c == ' ')
            width += blank;
        else if (scan.take(text, i, length, number, used))
            width += advanceOf(picture(number));
        else if (!scan.opens(text, i, length))
            width += advanceOf(glyph(c));  // a new line too
        i += used;
    }
    return toInt16(width);
}

ORect ITheme::charBox(int n, int m) const {
    return ORect(0, 0, n * textWidth("W"), m * 13);
}

void ITheme::drawBevel(const ORect& r, int state, OSurface* surface) const {
    const uint32_t* p = palette(state);
    if (!p || !surface || !surface->lockedPixels || !bank) return;
    const OImage* topLeft = bank->image(IMAGE_BEVEL_TOP_LEFT);
    const OImage* topRight = bank->image(IMAGE_BEVEL_TOP_RIGHT);
    const OImage* bottomLeft = bank->image(IMAGE_BEVEL_BOTTOM_LEFT);
    const OImage* bottomRight = bank->image(IMAGE_BEVEL_BOTTOM_RIGHT);
    if (!topLeft || !topRight || !bottomLeft || !bottomRight) return;
    const int x1 = r.left, y1 = r.top, x2 = r.right, y2 = r.bottom;
    const int w = bottomRight->width, h = bottomRight->height;
    drawPalettedImage(surface, topLeft, x1, y1, p);
    drawPalettedImage(surface, topRight, x2 - topRight->width + 1, y1, p);
    drawPalettedImage(surface, bottomLeft, x1, y2 - bottomLeft->height + 1, p);
    drawPalettedImage(surface, bottomRight, x2 - w + 1, y2 - h + 1, p);
    // The bands and the inside stretch the corners' edge pixels, read back
    // from the surface.
    for (int i = 0; i < h; ++i) {
        surface->drawLine(x1 + w, y1 + i, x2 - w, y1 + i, surface->colourAt(x1 + w - 1, y1 + i));
        surface->drawLine(x1 + w, y2 - i, x2 - w, y2 - i, surface->colourAt(x1 + w - 1, y2 - i));
    }
    for (int j = 0; j < w; ++j) {
        surface->drawLine(x1 + j, y1 + h, x1 + j, y2 - h, surface->colourAt(x1 + j, y1 + h - 1));
        surface->drawLine(x2 - j, y1 + h, x2 - j, y2 - h, surface->colourAt(x2 - j, y1 + h - 1));
    }
    surface->fillRect(surface->colourAt(x2 - w + 1, y2 - h + 1), ORect(x1 + w, y1 + h, x2 - w, y2 - h));
}

int ITheme::blankWidth(const ITextStyle& style) const {
    if (style.spaceWidth >= 0) return style.spaceWidth;
    return 3 * (bank ? bank->width(IMAGE_FIRST_GLYPH) : 0);
}

int ITheme::styledAdvance(uint8_t c, const ITextStyle& style) const {
    const OImage* image = glyph(c);
    if (!image) return 0;
    int size = style.vertical ? image->height : image->width;
    if (style.fixedWidth && bank)
        size = style.vertical ? bank->height(IMAGE_GLYPH_W) : bank->width(IMAGE_GLYPH_W);
    return style.spacing + 1 + size;
}

int16_t ITheme::styledTextWidth(const char* text, const ITextStyle& style) const {
    if (!text) return 0;
    int length = 0;
    for (const uint8_t* c = bytesOf(text); *c; ++c)
        length += *c == ' ' ? blankWidth(style) + style.spacing : styledAdvance(*c, style);
    return toInt16(length);
}

// Justified: the room the glyphs leave is shared among the blanks (all of
// it to a single blank). Divisions truncate toward zero.
int ITheme::blankAdvance(const char* text, const ITextStyle& style, int length, int room) const {
    int advance = blankWidth(style) + style.spacing;
    if (style.alignment != ALIGN_JUSTIFY) return advance;
    const int blanks = countSpaces(text);
    const int spare = room - (length - advance * blanks);
    return (blanks > 1 ? spare / blanks : spare) + style.spacing;
}

void ITheme::drawStyledText(OSurface* surface, const char* text, const ORect& rect, const ITextStyle& style,
                            uint8_t state, int set) const {
    uint32_t colour;
    if (!surface || !text || !textColourOf(set, state, colour)) return;
    if (style.vertical)
        drawVertical(surface, text, rect, style, colour);
    else
        drawHorizontal(surface, text, rect, style, colour);
}

void ITheme::drawHorizontal(OSurface* surface, const char* text, const ORect& r, const ITextStyle& style,
                            uint32_t colour) const {
    const int length = styledTextWidth(text, style);
    const int lineHeight = (bank ? bank->height(IMAGE_GLYPH_W) : 0) + 1;
    const int cellWidth = bank ? bank->width(IMAGE_GLYPH_W) : 0;
    Box d{r.left, r.top, r.right, r.bottom};
    switch (style.alignment) {
    case ALIGN_TOP_LEFT: d = Box{r.left, r.top, r.left + length, r.top + lineHeight}; break;
    case ALIGN_CENTRE: {
        const int mx = (r.left + r.right) / 2;
        d = Box{mx - length / 2, r.top, mx + length / 2, r.top};
        break;
    }
    case ALIGN_TOP_RIGHT: d = Box{r.right - length, r.top, r.right, r.top + lineHeight}; break;
    case ALIGN_BOTTOM_LEFT: d = Box{r.left, r.bottom - lineHeight, r.left + length, r.bottom}; break;
    case ALIGN_BOTTOM_RIGHT: d = Box{r.right - length, r.bottom - lineHeight, r.right, r.bottom}; break;
    default: break;  // justified and anything else: the whole rectangle
    }
    const int blank = blankAdvance(text, style, length, r.right - r.left);
    int x = d.x1;
    for (const uint8_t* c = bytesOf(text); *c && x < d.x2; ++c) {
        if (*c == ' ') {
            x += blank;
            continue;
        }
        const OImage* image = glyph(*c);
        if (!image) continue;
        const int offset = style.fixedWidth ? (cellWidth - image->width) / 2 : 0;
        paintGlyphMask(surface, image, x + offset, d.y1, colour);
        x += style.spacing + 1 + (style.fixedWidth ? cellWidth : image->width);
    }
}

// The vertical layout: one column, characters running down. A blank takes
// the same room when drawn as when measured, and justification shares the
// spare height among the blanks as the horizontal layout shares the width.
void ITheme::drawVertical(OSurface* surface, const char* text, const ORect& r, const ITextStyle& style,
                          uint32_t colour) const {
    const int length = styledTextWidth(text, style);
    const int column = (bank ? bank->height(IMAGE_GLYPH_W) : 0) + 1;
    const int cellHeight = bank ? bank->height(IMAGE_GLYPH_W) : 0;
    Box d{r.left, r.top, r.right, r.bottom};
    switch (style.alignment) {
    case ALIGN_TOP_LEFT: d = Box{r.left, r.top, r.left + column, r.top + length}; break;
    case ALIGN_CENTRE: {
        const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
        d = Box{cx - column / 2, cy - length / 2, cx + column / 2, cy + length / 2};
        break;
    }
    case ALIGN_TOP_RIGHT: d = Box{r.right - column, r.top, r.right, r.top + length}; break;
    case ALIGN_BOTTOM_LEFT: d = Box{r.left, r.bottom - length, r.left + column, r.bottom}; break;
    case ALIGN_BOTTOM_RIGHT: d = Box{r.right - column, r.bottom - length, r.right, r.bottom}; break;
    default: break;
    }
    const int blank = blankAdvance(text, style, length, r.bottom - r.top);
    int y = d.y1;
    for (const uint8_t* c = bytesOf(text); *c; ++c) {
        if (*c == ' ') {
            y += blank;
            continue;
        }
        const OImage* image = glyph(*c);
        if (!image) continue;
        int x = d.x1;
        if (style.alignment == ALIGN_CENTRE)
            x = d.x1 + (column - image->width) / 2;
        else if (style.alignment == ALIGN_TOP_RIGHT || style.alignment == ALIGN_BOTTOM_RIGHT)
            x = d.x2 - (column - image->width);
        paintGlyphMask(surface, image, x, y, colour);
        y += style.spacing + 1 + (style.fixedWidth ? cellHeight : image->height);
    }
}

int countSpaces(const char* text) {
    int n = 0;
    for (; text && *text; ++text) n += *text == ' ';
    return n;
}
