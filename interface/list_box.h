// The list box: a framed box with an optional caption on its top edge,
// rows of text 17 pixels apart, one selected item (highlighted while the
// control has the focus), and a vertical scroll bar at the right edge when
// there are more items than visible rows.
//
// Geometry: visible rows = ((y2 - y1) - 11) / 17. The rows area runs from
// x1 + 10 to x2 - 29 with a scroll bar (x2 - 10 without) and from y1 + 12
// down to y2. The bar counts in 8.8 fixed point: its value is top x 256,
// its step 256 (one row).
#pragma once
#include <cstdint>

#include "interface/control.h"
#include "interface/scroll_bar.h"

class IListBox : public IControl {
public:
    enum { ROW_PITCH = 17, BAR_WIDTH = 20 };

    int16_t selected = 0;      // the selected item
    int16_t itemCapacity = 0;  // item slots
    int16_t count = 0;         // items
    int16_t top = 0;           // the first visible item
    char** items = nullptr;    // itemCapacity owned texts
    IScrollBar* scrollBar = nullptr;  // owned

    // A list with `itemCapacity` empty slots and a caption of the capacity.
    static IListBox* create(const ITheme* theme, uint8_t captionCapacity, int16_t itemCapacity);
    // Frees the items, the array and the scroll bar.
    ~IListBox() override;

    // Places and shows the list with its caption; unless n is 0 or there
    // are no strings, the items become copies of the n strings (the first
    // selected and shown) and the scroll bar is configured for them.
    void setItems(const ORect& r, const char* caption, int16_t n, const char* const* strings);
    // Appends the lines of a text (separated by "\n"; a final "\n" ends the
    // last line) while free slots remain.
    void addItems(const char* text);
    // Frees every item and the array; items come back only by setItems.
    void clear();
    int16_t selectedIndex() const { return selected; }
    // The selected item's text, or none.
    const char* selectedText() const;
    // Selects item i; the view follows by at most one page.
    void select(int index);
    // Selects the first item equal to the text.
    void selectText(const char* text);
    // Rows that fit the rectangle (0 for a box lower than one row).
    int visibleRows() const;

    void draw(OSurface* surface) override;
    // Up and Down move the selection (1, also at either end); other keys 0.
    int onKeyDown(uint32_t keysym) override;
    // A press on a row selects it (1); elsewhere it goes to the scroll bar (0).
    int onPointerDown(int16_t x, int16_t y) override;
    int onPointerUp(int16_t x, int16_t y) override;
    int onPointerMove(int16_t x, int16_t y) override;
    // Stores the state; every state but the focus goes to the scroll bar too.
    void setState(uint8_t value) override;

    // The horizontal span and vertical extent of the rows.
    ORect rowsArea() const;

private:
    bool scrolls() const { return count > visibleRows(); }
    void freeItems();
    // The view follows the scroll bar after pointer input.
    void followBar();
};
