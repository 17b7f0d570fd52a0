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

namespace {

// How one coordinate of a placement mode is placed.
enum Place : uint8_t { KEEP, NEAR, FAR, MIDDLE };

struct Placement {
    Place x, y;
};

// Indexed by ALIGN_*: near is the left or top edge, far the right or bottom.
const Placement PLACEMENTS[] = {
    {NEAR, NEAR},      // ALIGN_TOP_LEFT
    {MIDDLE, MIDDLE},  // ALIGN_CENTRE
    {FAR, NEAR},       // ALIGN_TOP_RIGHT
    {NEAR, FAR},       // ALIGN_BOTTOM_LEFT
    {FAR, FAR},        // ALIGN_BOTTOM_RIGHT
    {KEEP, KEEP},      // ALIGN_JUSTIFY
    {MIDDLE, NEAR},    // ALIGN_TOP_CENTRE
    {MIDDLE, FAR},     // ALIGN_BOTTOM_CENTRE
    {NEAR, MIDDLE},    // ALIGN_LEFT_MIDDLE
    {FAR, MIDDLE},     // ALIGN_RIGHT_MIDDLE
    {KEEP, MIDDLE},    // ALIGN_CENTRE_VERTICAL
    {MIDDLE, KEEP},    // ALIGN_CENTRE_HORIZONTAL
    {NEAR, KEEP},      // ALIGN_LEFT
    {FAR, KEEP},       // ALIGN_RIGHT
    {KEEP, NEAR},      // ALIGN_TOP
    {KEEP, FAR},       // ALIGN_BOTTOM
};

// The new first coordinate of a span of the given size against the
// reference span lo..hi. With a margin of 0 the far rule leaves the span one
// pixel inside hi, not flush with it.
int placeSpan(Place place, int start, int size, int lo, int hi, int margin) {
    switch (place) {
    case NEAR: return margin >= 0 ? lo + margin : lo - size + margin;
    case FAR: return margin >= 0 ? hi - size - margin : hi - margin;
    case MIDDLE: return (lo + hi - size + 1) / 2;
    default: return start;
    }
}

}  // namespace

void ORect::align(const ORect& reference, uint8_t mode, int16_t margin) {
    if (mode >= sizeof PLACEMENTS / sizeof PLACEMENTS[0]) return;
    const int w = right - left + 1, h = bottom - top + 1;
    const int x = placeSpan(PLACEMENTS[mode].x, left, w, reference.left, reference.right, margin);
    const int y = placeSpan(PLACEMENTS[mode].y, top, h, reference.top, reference.bottom, margin);
    *this = ORect(x, y, x + w - 1, y + h - 1);
}
