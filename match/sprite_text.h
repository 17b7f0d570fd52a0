// Sprite text: a line of glyph sprites (GString) laid out by a font
// (GFont). A string owns a fixed set of glyphs made at creation; each text
// hides them all and shows as many as it needs, so nothing is allocated
// while the game runs. Only the glyphs are drawn, never the string itself.
//
// A glyph's image is the font's firstFrame + a glyph index: in charMode 0
// the index comes from the glyph table (letters, digits, a few signs), in
// charMode 255 from the digit map, in any other mode it is 0.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "match/glyph.h"

class OResourceBank;

// How a font's glyphs are chosen and placed.
struct GFont {
    int16_t firstFrame = 0;    // image of glyph 0
    int8_t blankWidth = 5;     // advance of a blank, before the letter spacing
    int8_t letterSpacing = 0;  // added to every advance
    uint8_t alignment = 0;     // 0 top-left, 1 centre, 2 top-right, 3 bottom-left, 4 bottom-right, 5 justify
    int32_t vertical = 0;      // 1: glyphs stacked top to bottom
    int32_t fixedWidth = 0;    // 1: every glyph advances by the cell of glyph 22 (W)
    OResourceBank* bank = nullptr;
};

// Glyphs with a meaning of their own in a font.
enum : int {
    GLYPH_INDEX_W = 22,       // the cell of a fixed-width font
    GLYPH_INDEX_ZERO = 26,    // its height is the line height
    GLYPH_INDEX_HYPHEN = 36,  // also shown for characters the table lacks
};

// The glyph index of a character: folds a-z to A-Z and looks the code up
// in the glyph table (mode 0), the digit map (mode 255), or gives 0.
int glyphIndex(uint8_t charMode, uint8_t c);

class GString : public GControl {
public:
    uint8_t charMode = 0;            // 0 glyph table, 255 digit map, else glyph 0
    int16_t width = 0;               // pixel width of the last text
    uint8_t glyphCount = 0;          // glyphs used by the current text
    OClipList* glyphs = nullptr;     // owned GChar sprites
    GFont* font = nullptr;           // the font of the last text
    uint32_t* seedPointer = nullptr; // random seed for show and hide delays

    // A hidden string with capacity glyphs (at most 255).
    static GString* create(uint8_t charMode, int capacity);
    GString() { flags |= CONTROL_FLAG_TEXT; }
    // Deletes every glyph, then the list.
    ~GString() override;
    GString(const GString&) = delete;
    GString& operator=(const GString&) = delete;

    // Stores the mode and makes the capacity glyphs.
    void init(uint8_t charMode, int capacity);

    // Passes the state to every glyph of the text except blanks; a delayed
    // show or hide gives each a random delay under 30 frames.
    void setState(uint8_t value) override;
    // Follows the glyphs through a delayed show or hide, then ticks them.
    void onTick() override;
    // Appends every glyph to the screen's sprite list, as never drawn.
    void attachTo(OEngine* engine, OResourceBank* bank) override;
    // Moves the string, its hit box and the glyphs of its text.
    void moveTo(int32_t newX, int32_t newY) override;
    // As a control; the glyphs keep their opacity.
    void setEnabled(bool flag) override;

    // Every glyph hidden, no text.
    virtual void clear();
    // Shows the text (up to the capacity) in the font at the string's position.
    virtual void setText(const char* text, GFont* font);
    // Shows the number in decimal, a minus sign first when negative.
    virtual void setNumber(int32_t number, GFont* font);

    GChar* glyph(int i) const { return static_cast<GChar*>(glyphs->items[i]); }

private:
    void layOut(int textWidth, int blanks);
};
