/*
 * Plans which areas of the surface a present sends. planPresent clips each rectangle with
 * clipForPresent and keeps up to PRESENT_MAX_AREAS of them along with their bounding box. It then
 * merges pairs through mergeBestPair while merging lowers costOf, which charges each area its
 * pixels plus PRESENT_REQUEST_PIXELS.
 */
#include "engine/present_areas.h"

#include <algorithm>

namespace {

// Edges are inclusive, hence the +1; the product is 64-bit because two int16 spans can exceed an
// int.
int64_t pixelsOf(const ORect& r) { return int64_t(r.right - r.left + 1) * (r.bottom - r.top + 1); }

int64_t costOf(const OPresentAreas& a) { return a.pixels() + int64_t(a.count) * PRESENT_REQUEST_PIXELS; }

// Merges the pair of areas whose merging saves the most; false when no
// merging saves anything.
bool mergeBestPair(OPresentAreas& a) {
    int64_t bestSaving = 0;
    int bestI = -1, bestJ = -1;
    for (int i = 0; i < a.count; ++i)
        for (int j = i + 1; j < a.count; ++j) {
            const int64_t apart = pixelsOf(a.items[i]) + pixelsOf(a.items[j]) + PRESENT_REQUEST_PIXELS;
            // Two adjacent 10x10 areas: apart 100+100+2048=2248, merged 20x10=200, saving 2048; a
            // union larger than 2248 pixels saves nothing.
            const int64_t saving = apart - pixelsOf(unionOf(a.items[i], a.items[j]));
            if (saving > bestSaving) {
                bestSaving = saving;
                bestI = i;
                bestJ = j;
            }
        }
    if (bestI < 0) return false;
    a.items[bestI] = unionOf(a.items[bestI], a.items[bestJ]);
    // The last area fills the freed slot; since bestJ > bestI, the merged area keeps its index.
    a.items[bestJ] = a.items[--a.count];
    return true;
}

}  // namespace

ORect OPresentAreas::bounds() const {
    ORect b = items[0];
    for (int i = 1; i < count; ++i) b = unionOf(b, items[i]);
    return b;
}

int64_t OPresentAreas::pixels() const {
    int64_t total = 0;
    for (int i = 0; i < count; ++i) total += pixelsOf(items[i]);
    return total;
}

bool clipForPresent(const ORect& r, int width, int height, ORect& clipped) {
    const int left = std::max<int>(r.left, 0), right = std::min<int>(r.right + 1, width - 1);
    const int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom + 1, height - 1);
    if (left > right || top > bottom) return false;
    clipped = ORect(left, top, right, bottom);
    return true;
}

void planPresent(const ORect* rects, int count, int width, int height, OPresentAreas& areas) {
    areas.count = 0;
    bool tooMany = false;
    ORect all;  // the bounding box of everything inside
    for (int i = 0; i < count; ++i) {
        ORect clipped;
        if (!clipForPresent(rects[i], width, height, clipped)) continue;
        all = areas.count == 0 ? clipped : unionOf(all, clipped);
        if (areas.count < PRESENT_MAX_AREAS) areas.items[areas.count++] = clipped;
        else tooMany = true;
    }
    if (areas.count == 0) return;
    if (!tooMany) {
        // Each pass removes one area; merging is skipped when areas were dropped, since the box
        // replaces them anyway.
        while (areas.count > 1 && mergeBestPair(areas)) {
        }
    }
    // Never worse than the bounding box alone.
    if (tooMany || costOf(areas) > pixelsOf(all) + PRESENT_REQUEST_PIXELS) {
        areas.items[0] = all;
        areas.count = 1;
    }
}
