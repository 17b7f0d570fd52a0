/*
 * Swaps each axis of a line sprite's bounds that runs backwards, then sets anchor from which axes
 * were swapped.
 */
#include "engine/clip.h"

#include <utility>

void OClip::normaliseLine() {
    bool columns = false, rows = false;
    if (bounds.right < bounds.left) {
        std::swap(bounds.left, bounds.right);
        columns = true;
    }
    if (bounds.bottom < bounds.top) {
        std::swap(bounds.top, bounds.bottom);
        rows = true;
    }
    // For bounds from (10, 10) to (2, 4), both axes swap, so the line starts at the lower right:
    // ANCHOR_BOTTOM_RIGHT.
    anchor = columns ? (rows ? ANCHOR_BOTTOM_RIGHT : ANCHOR_TOP_RIGHT) : (rows ? ANCHOR_BOTTOM_LEFT : ANCHOR_TOP_LEFT);
}
