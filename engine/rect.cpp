#include "engine/rect.h"

#include <algorithm>

ORect unionOf(const ORect& a, const ORect& b) {
    return ORect(std::min(a.left, b.left), std::min(a.top, b.top),
                 std::max(a.right, b.right), std::max(a.bottom, b.bottom));
}

ORect intersectionOf(const ORect& a, const ORect& b) {
    return ORect(std::max(a.left, b.left), std::max(a.top, b.top),
                 std::min(a.right, b.right), std::min(a.bottom, b.bottom));
}

void ORectList::add(const ORect& rect) {
    ORect r = rect;
    bool merged = true;
    while (merged && count > 0) {
        merged = false;
        int i = 0;
        while (i < count) {
            if (items[i].overlaps(r)) {
                // Merge, and fill the freed slot with the last rectangle,
                // which is then tested at the same index.
                r = unionOf(r, items[i]);
                items[i] = items[count - 1];
                --count;
                merged = true;
            } else {
                ++i;
            }
        }
    }
    append(r);
}

void ORectList::addTouching(const ORect& rect) {
    ORect r(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1);
    int i = 0;
    while (i < count) {
        if (items[i].overlaps(r)) {
            r = unionOf(r, items[i]);
            items[i] = items[count - 1];
            --count;
        } else {
            ++i;
        }
    }
    append(r);
}

ORect ORectList::bounds() const {
    ORect b = items[0];
    for (int i = 1; i < count; ++i) b = unionOf(b, items[i]);
    return b;
}
