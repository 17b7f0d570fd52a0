// The list box: its items, its selection and view, its input and drawing.
//
// Selecting item i moves the view by at most one page: when i lies above
// the view it moves up a page (not past the first item), then when i lies
// below it moves down a page (not past the last full page). So an item far
// below the view can end up selected but not yet shown.
#include "interface/list_box.h"

#include <algorithm>

#include "engine/colour.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "interface/drawing.h"
#include "interface/group_box.h"
#include "interface/theme.h"

namespace {

// An owned copy of the first n bytes of a text (all of it for n < 0).
char* copyOf(const char* text, int32_t n = -1) {
    if (!text) text = "";
    if (n < 0) n = textLength(text);
    char* copy = new char[n + 1];
    textCopyN(copy, text, n);
    return copy;
}

}  // namespace

IListBox* IListBox::create(const ITheme* theme, uint8_t captionCapacity, int16_t itemCapacity) {
    IListBox* list = makeControl<IListBox>(theme, captionCapacity);
    list->itemCapacity = std::max<int16_t>(itemCapacity, 0);
    list->items = new char*[list->itemCapacity]();
    list->scrollBar = IScrollBar::create(theme);
    return list;
}

IListBox::~IListBox() {
    freeItems();
    delete scrollBar;
    scrollBar = nullptr;
}

void IListBox::freeItems() {
    if (items) {
        for (int i = 0; i < itemCapacity; ++i) delete[] items[i];
        delete[] items;
    }
    items = nullptr;
}

int IListBox::visibleRows() const { return std::max(0, ((rect.bottom - rect.top) - 11) / ROW_PITCH); }

ORect IListBox::rowsArea() const {
    return ORect(rect.left + 10, rect.top + 12, scrolls() ? rect.right - 29 : rect.right - 10, rect.bottom);
}

void IListBox::setItems(const ORect& r, const char* caption, int16_t n, const char* const* strings) {
    setup(r, caption);
    if (n <= 0 || !strings) return;
    freeItems();
    items = new char*[n]();
    for (int i = 0; i < n; ++i) items[i] = copyOf(strings[i]);
    count = itemCapacity = n;
    selected = top = 0;
    const int rows = visibleRows();
    if (scrollBar)
        scrollBar->configure(ORect(rect.right - (BAR_WIDTH - 1), rect.top, rect.right, rect.bottom),
                             IScrollBar::SCROLL_VERTICAL | IScrollBar::SCROLL_ARROWS, 0, (n - rows) * 256, top * 256,
                             256);
}

void IListBox::addItems(const char* text) {
    if (!items || !text || count >= itemCapacity) return;
    const char* line = text;
    while (count < itemCapacity) {
        const int32_t length = textFindChar(line, '\n');
        items[count++] = copyOf(line, length);
        // The text's end, or a "\n" that ends its last line.
        if (line[length] == 0 || line[length + 1] == 0) break;
        line += length + 1;
    }
    const int rows = visibleRows();
    if (count > rows && scrollBar) scrollBar->setRange(0, (count - rows) * 256);
    dirty = 1;
}

void IListBox::clear() {
    freeItems();
    selected = itemCapacity = count = top = 0;
}

const char* IListBox::selectedText() const {
    if (!items || selected < 0 || selected >= count) return nullptr;
    return items[selected];
}

void IListBox::select(int index) {
    if (index < 0 || index >= count || index == selected) return;
    dirty = 1;
    const int rows = visibleRows();
    if (index < top) top = int16_t(std::max(0, top - rows));
    if (index >= top + rows) top = int16_t(std::min(top + rows, count - rows));
    selected = int16_t(index);
    if (rows < count && scrollBar) scrollBar->setValue(top * 256);
}

void IListBox::selectText(const char* text) {
    if (!items || !text) return;
    for (int i = 0; i < count; ++i) {
        if (items[i] && !textDiffers(items[i], text)) {
            select(i);
            return;
        }
    }
}

int IListBox::onKeyDown(uint32_t keysym) {
    if (state == CONTROL_DISABLED || state == CONTROL_HIDDEN) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_UP: select(selected - 1); return 1;
    case KEY_DOWN: select(selected + 1); return 1;
    default: return 0;
    }
}

void IListBox::followBar() {
    if (!scrollBar) return;
    top = int16_t(std::clamp(scrollBar->value / 256, 0, std::max(0, count - visibleRows())));
}

int IListBox::onPointerDown(int16_t x, int16_t y) {
    const ORect area = rowsArea();
    if (x >= area.left && x <= area.right) {
        for (int k = 0; k < visibleRows(); ++k) {
            if (y >= rect.top + 7 + ROW_PITCH * k && y <= rect.top + 24 + ROW_PITCH * k) {
                select(top + k);
                return 1;
            }
        }
    }
    if (scrolls() && scrollBar && scrollBar->onPointerDown(x, y)) {
        followBar();
        dirty = 1;
    }
    return 0;
}

int IListBox::onPointerUp(int16_t x, int16_t y) {
    if (scrolls() && scrollBar) {
        scrollBar->onPointerUp(x, y);
        dirty = 1;
        followBar();
    }
    return 1;
}

int IListBox::onPointerMove(int16_t x, int16_t y) {
    if (scrolls() && scrollBar) {
        scrollBar->onPointerMove(x, y);
        dirty = 1;
        followBar();
    }
    return 1;
}

void IListBox::setState(uint8_t value) {
    // A press released outside the list (the dialog lets it go without
    // telling the list) still ends a drag of the thumb.
    if (state == CONTROL_PRESSED && value == CONTROL_NORMAL && scrollBar && scrollBar->dragging)
        scrollBar->onPointerUp(0, 0);
    IControl::setState(value);
    if (value != CONTROL_FOCUSED && scrollBar) scrollBar->setState(value);
}

void IListBox::draw(OSurface* surface) {
    dirty = 0;
    if (!surface || !theme) return;
    surface->fillRect(background(), rect);
    if (state == CONTROL_HIDDEN || !items || count == 0) return;
    const bool disabled = state == CONTROL_DISABLED;
    const uint8_t look = disabled ? CONTROL_DISABLED : CONTROL_NORMAL;
    drawGroupBox(surface, theme, rect, theme->statePalette[look], text, look, colourSet);

    const int rows = visibleRows();
    if (rows > 0) {
        const ORect area = rowsArea();
        const int areaHeight = area.bottom - area.top + 1;
        const int y0 = area.top + (areaHeight - ROW_PITCH * rows) / rows;
        if (state == CONTROL_FOCUSED) {
            const int highlightTop = y0 + ROW_PITCH * (selected - top) - 4;
            // Only while the selected row lies inside the control.
            if (highlightTop >= rect.top && highlightTop + 16 <= rect.bottom) {
                const uint32_t colour = theme->stateColour[CONTROL_FOCUSED];
                fillMirroredGradient(surface, shadeColour(colour, 240), colour,
                                     ORect(area.left, highlightTop, area.right, highlightTop + 16));
            }
        }
        const int last = std::min(top + rows, int(count));
        for (int i = top; i < last; ++i) {
            const int y = y0 + ROW_PITCH * (i - top);
            const ORect clip = intersectionOf(ORect(area.left, y, area.right, y + 12), area);
            const uint8_t column = i == selected ? uint8_t(CONTROL_FOCUSED) : look;
            if (items[i]) theme->drawText(surface, items[i], area.left, y, column, colourSet, &clip);
        }
    }
    if (scrolls() && scrollBar) scrollBar->draw(surface);
}
