// The text viewer: a paged, word-wrapping text built from a column of
// styled labels, one a row. It is disabled by its own setup (it takes no
// focus) and changes pages only by showPage.
//
// The text is cut into lines at every "\n" (an unterminated last line
// counts too). A line beginning with "#>", "#~" or "#<" takes one row
// without wrapping, the tag left out, aligned right, centred or left; any
// other line beginning with "#" takes one row as it is. Other lines wrap
// into rows: every row of a line but the last is justified, the last is
// left-aligned. Rows are the height of "!" plus 1; a page holds as many
// rows as the rectangle shows, at most 50 pages (the rest is not reached).
#pragma once
#include <cstdint>

#include "interface/dialog.h"
#include "interface/standard_controls.h"
#include "interface/theme.h"

class ITextViewer : public IControl {
public:
    enum { MAX_PAGES = 50, MAX_ROW_CAPACITY = 254, MAX_LINE = 32767 };

    // Where a page begins.
    struct IPageStart {
        int16_t offset = 0;  // in the line
        int16_t line = 0;
    };

    int16_t rowCapacity = 0;  // characters a row shows
    int16_t lineCount = 0;
    int16_t lastRow = -1;     // the last row filled
    char** lines = nullptr;   // lineCount owned texts, without their "\n"
    int32_t atEnd = 0;        // 1 once the page shown reaches past the last line
    IPageStart pageStarts[MAX_PAGES];
    IControlList* rows = nullptr;  // owned IFormattedLabel rows
    ITextStyle style;
    int16_t pageCount = 0;  // pages in pageStarts
    // The page shown is the base's `extra` byte.

    // A viewer of `rowCount` rows of up to `rowCapacity` characters (at most 254).
    static ITextViewer* create(const ITheme* theme, int16_t rowCount, int16_t rowCapacity);
    // Deletes the rows, their list, the lines and their array.
    ~ITextViewer() override;

    // Places the viewer (disabled), takes the text's lines, builds the page
    // table and shows the page.
    void setup(const char* text, const ORect& r, int page);
    // Replaces the lines by those of the text; marks the viewer dirty.
    void setLines(const char* text);
    // Fills the rows from the page's start; a page beyond the last shows the last.
    void showPage(int page);
    uint8_t pageShown() const { return extra; }
    // The length of the first row of a text in a row `width` pixels wide:
    // up to the last blank before the running width reaches width - 3, or
    // the whole text when it stays below; a first word wider than the row
    // takes the row alone. At least 1 for a text that is not empty.
    int32_t wordBreak(const char* text, int width) const;
    // Stores the state and passes it to every row; dirty tells whether it changed.
    void setState(uint8_t value) override;
    // Background, then each shown row in its place.
    void draw(OSurface* surface) override;

    // Rows the rectangle shows (never more than there are row labels).
    int shownRows() const;

private:
    struct Cursor {
        int line = 0, offset = 0;
    };
    struct Row {
        const char* text = "";
        int length = 0;
        uint8_t alignment = 0;
    };

    int rowHeight() const;
    void freeLines();
    // Takes one row at the cursor and moves it on; false past the last line.
    bool nextRow(Cursor& cursor, Row& row) const;
    void buildPages();
};
