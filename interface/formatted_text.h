// The formatted text control: a long text with inline markup, broken into
// lines by the width of the bitmap font and into pages that its dialog
// turns. It takes no input and is never focused.
//
// Units: u is the width of the glyph of "!" (bank image 12); a glyph
// advances by its width plus 1, a blank by 3u, a tab by 12u. A line is 12
// pixels high, or a taller picture's height plus 1.
//
// Markup:
//   "\n"            ends the line
//   " "             word gap (stretched on justified lines); a line may break after it
//   "\t", "#t"      tab of 12u; a line may break after it
//   "#~" "#-" "#<" "#>"   alignment centred, justified, left, right (for the whole line)
//   "#cd"           the default text colour again ("c" and "d" in either case)
//   "#c(RRGGBB)"    text colour from the hexadecimal digits (low 24 bits)
//   "#Pn", "#pn"    bank picture n drawn by its kind; a line may break after it
//   "^NNN"          glyph image NNN + 12 in the text colour; a line may break before it
//   "##"            a literal "#"
//   "#!"            page break
//   "#" + other     the "#" is dropped
// Alignment and colour run on until the next change; the text starts
// justified in the theme's default text colour.
#pragma once
#include <cstdint>

#include "interface/control.h"

// One measured line.
struct ITextLine {
    int32_t width = 0;   // pixels, with the 1-pixel gap after the last glyph
    int32_t height = 12;
    int32_t blanks = 0;  // word gaps on the line
    int32_t next = 0;    // where the next line starts; past the text's end after its last line
    uint8_t endsWithNewline = 0;
    uint8_t endsPage = 0;  // ended by "#!"
};

class IText : public IControl {
public:
    enum { LINE_HEIGHT = 12, MEASURE_LIMIT = 16383 };

    uint32_t page = 0;       // the page shown
    uint32_t pageCount = 0;
    uint32_t* pageStarts = nullptr;  // pageCount + 1 offsets: page n starts at entry n
    char* content = nullptr;         // owned copy of the text

    // A control without a text buffer, on no page.
    static IText* create(const ITheme* theme);
    // Frees the text and the page table.
    ~IText() override;

    // Places the control (disabled: it is never focused), copies the text,
    // paginates it for the rectangle and shows `firstPage`.
    void setup(const char* text, const ORect& r, uint32_t firstPage);
    // Shows page n when it exists (1, marked dirty), else 0 and no change.
    int setPage(uint32_t n);
    int nextPage() { return setPage(page + 1); }
    int prevPage() { return page == 0 ? 0 : setPage(page - 1); }
    // The width of the first line of a text with no width limit to speak of:
    // only "\n", "#!" or the end of the text ends it.
    int32_t measureWidth(const char* text) const;
    // Measures the content's line starting at `from` inside the control's
    // width; the alignment is read and updated.
    void breakLine(int32_t from, ITextLine& line, uint8_t& alignment) const;
    // Recounts the pages and their starts for the rectangle and the text.
    void paginate();
    // Fills the rectangle with the background and draws the current page.
    void draw(OSurface* surface) override;

private:
    int32_t contentLength = 0;  // of the copy, so that measuring a line never counts the whole text

    // Runs the page breaking; records the starts when given room for them.
    uint32_t countPages(uint32_t* starts) const;
};
