// The grid layout of dialogs: control i sits in row i / columns, column
// i mod columns. The rows share the height the controls leave (the gap G
// below each row); horizontally the controls are packed (mode 0), put in
// equal cells (mode 1) or in columns as wide as their widest member (mode 2).
#include <algorithm>

#include "interface/dialog.h"

namespace {

int widthOf(const IControl* c) { return c->rect.right - c->rect.left + 1; }
int heightOf(const IControl* c) { return c->rect.bottom - c->rect.top + 1; }

void moveTo(IControl* c, int x, int y) {
    const int w = widthOf(c), h = heightOf(c);
    c->rect = ORect(x, y, x + w - 1, y + h - 1);
}

}  // namespace

void IInterface::layoutGrid(IControlList* list, const ORect& area, uint8_t rows, uint8_t columns, uint8_t mode,
                            int16_t margin) {
    // Every layout divides by both counts.
    if (!list || rows == 0 || columns == 0 || mode > 2) return;
    const int count = std::min<int>(list->count, rows * columns);
    const int areaWidth = area.right - area.left + 1, areaHeight = area.bottom - area.top + 1;

    int rowHeight[256] = {};
    int used = 0;  // the rows that hold controls
    for (int i = 0; i < count; ++i) {
        const int r = i / columns;
        rowHeight[r] = std::max(rowHeight[r], heightOf(list->items[i]));
        used = r + 1;
    }
    int heights = 0;
    for (int r = 0; r < used; ++r) heights += rowHeight[r] + margin;
    const int gap = (areaHeight - heights - 2 * margin) / rows;

    // Mode 1: the cell width in 1/256 pixel, rounded once to a whole step so
    // that fractions do not pile up along a row.
    const int64_t cell = int64_t(areaWidth - 2 * margin) * 65536 / (columns * 256);
    const int cellStep = int((cell + 128) >> 8);
    // Mode 2: each column as wide as its widest member, plus the margin once
    // for each row.
    int columnWidth[256] = {};
    for (int c = 0; c < columns; ++c) {
        columnWidth[c] = c < list->count ? widthOf(list->items[c]) : 0;
        for (int r = 0; r < rows; ++r) {
            const int i = r * columns + c;
            if (i < list->count) columnWidth[c] = std::max(columnWidth[c], widthOf(list->items[i])) + margin;
        }
    }

    int x = area.left + margin, y = area.top + margin;
    for (int i = 0; i < count; ++i) {
        const int r = i / columns, c = i % columns;
        IControl* control = list->items[i];
        moveTo(control, x, y);
        if (mode == 0)
            x += widthOf(control) + margin;
        else if (mode == 1)
            x += cellStep;
        else
            x += columnWidth[c];
        if (c == columns - 1 || i == count - 1) {
            x = area.left + margin;
            y += rowHeight[r] + gap + (mode == 2 ? 0 : margin);
        }
    }
}
