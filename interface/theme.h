// The look shared by every control: a base colour, a 256-colour palette and
// a text colour per control state, the controls' background, and the bank
// whose first images are the skin pieces and whose next are the glyphs of
// the bitmap font. Its text operations draw and measure in that font.
//
// Bank images: 0-3 group-box corners, 4-7 button bevel corners (top-left,
// top-right, bottom-left, bottom-right), 8-9 check box, 10-11 radio button,
// then byte c's glyph at 12 + ((c - 33) mod 256) ("!" is 12, "W" 66) and
// inline picture n, written "^" and three digits, at 12 + n.
//
// Units: a blank is 3 x the width of "!", glyphs are 1 pixel apart, a line
// of plain text is the height of "!" plus 1. A missing image draws nothing
// and takes no room, so a text naming a picture the bank lacks is safe.
#pragma once
#include <cstdint>

#include "engine/bank.h"
#include "engine/rect.h"
#include "engine/surface.h"

// How a styled text is laid out in its rectangle.
struct ITextStyle {
    int8_t spaceWidth = -1;  // width of a blank; -1: 3 x the width of "!"
    int8_t spacing = 0;      // extra pixels after every character, blanks too
    uint8_t alignment = 0;   // ALIGN_* 0-5
    int32_t vertical = 0;    // characters run downwards
    int32_t fixedWidth = 0;  // every character takes the cell of "W"
};

class ITheme {
public:
    enum { STATE_COUNT = 4, COLOUR_SET_COUNT = 5, PALETTE_SIZE = 256 };
    enum : int {
        IMAGE_BEVEL_TOP_LEFT = 4,
        IMAGE_BEVEL_TOP_RIGHT = 5,
        IMAGE_BEVEL_BOTTOM_LEFT = 6,
        IMAGE_BEVEL_BOTTOM_RIGHT = 7,
        IMAGE_FIRST_GLYPH = 12,  // the glyph of "!" and inline picture 0
        IMAGE_GLYPH_W = 66,
    };

    uint32_t stateColour[STATE_COUNT] = {};
    uint32_t statePalette[STATE_COUNT][PALETTE_SIZE] = {};
    uint32_t backgroundColour = 0xFFFFFF;
    uint32_t textColour[COLOUR_SET_COUNT][STATE_COUNT] = {};
    const OResourceBank* bank = nullptr;  // not owned

    // The theme's colours and palettes over the bank.
    explicit ITheme(const OResourceBank* bank);

    // Byte c's glyph, or none when the bank lacks it.
    const OImage* glyph(uint8_t c) const;
    // Inline picture n, or none.
    const OImage* picture(int n) const;
    // The palette of a state 0-3, or none.
    const uint32_t* palette(int state) const;
    // The text colour of a set and a state, false for values outside the table.
    bool textColourOf(int set, int state, uint32_t& colour) const;

    // Draws a text with its first glyph's top-left corner at (x, y): new
    // lines return to x one line lower, "^nnn" paints picture nnn. With a
    // clip, drawing stops at the first glyph starting at or beyond the
    // clip's right or bottom edge. The surface must be locked.
    void drawText(OSurface* surface, const char* text, int x, int y, uint8_t state, int set,
                  const ORect* clip = nullptr) const;
    // The width of a one-line text as drawText lays it out (a new line
    // counts as a glyph).
    int16_t textWidth(const char* text) const;
    // (0, 0, n x cell of "W", m x 13): room for n characters on m lines.
    ORect charBox(int n, int m) const;
    // Draws a button bevel filling the rectangle in the state's palette,
    // stretching the four corner pieces' edges. The surface must be locked.
    void drawBevel(const ORect& rect, int state, OSurface* surface) const;
    // The length of a text under the style along its direction of writing.
    int16_t styledTextWidth(const char* text, const ITextStyle& style) const;
    // Draws a text placed in the rectangle by the style. The surface must be locked.
    void drawStyledText(OSurface* surface, const char* text, const ORect& rect, const ITextStyle& style,
                        uint8_t state, int set) const;

private:
    int blankWidth(const ITextStyle& style) const;
    // Room a byte takes along the writing direction, 0 when its glyph is missing.
    int styledAdvance(uint8_t c, const ITextStyle& style) const;
    // The blank advance of a styled text, spread over the blanks when justified.
    int blankAdvance(const char* text, const ITextStyle& style, int length, int room) const;
    void drawHorizontal(OSurface* surface, const char* text, const ORect& rect, const ITextStyle& style,
                        uint32_t colour) const;
    void drawVertical(OSurface* surface, const char* text, const ORect& rect, const ITextStyle& style,
                      uint32_t colour) const;
};

// The number of blanks in a text.
int countSpaces(const char* text);
