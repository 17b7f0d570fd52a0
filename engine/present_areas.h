// Which areas of the surface a present sends.
//
// Each rectangle asked for is widened by one pixel to the right and below
// and clipped to the surface. Areas that overlap or lie close together are
// then merged wherever one larger area costs less to convert and send than
// the two apart: every area sent costs its pixels plus a fixed overhead for
// the request, counted as PRESENT_REQUEST_PIXELS pixels. The result never
// costs more than the bounding box of everything asked for.
#pragma once
#include <cstdint>

#include "engine/rect.h"

// Most areas one present sends; more rectangles than this are sent as
// their bounding box.
constexpr int PRESENT_MAX_AREAS = 64;
// What one more request costs, in pixels converted and sent.
constexpr int PRESENT_REQUEST_PIXELS = 2048;

struct OPresentAreas {
    ORect items[PRESENT_MAX_AREAS];
    int count = 0;

    // The bounding box of the areas (count must be above 0).
    ORect bounds() const;
    // Pixels of all areas together.
    int64_t pixels() const;
};

// The rectangle widened by one pixel right and down and clipped to a
// surface of the size; false when nothing of it lies inside.
bool clipForPresent(const ORect& r, int width, int height, ORect& clipped);

// The areas that send the rectangles to a surface of the size; none when
// every rectangle lies outside.
void planPresent(const ORect* rects, int count, int width, int height, OPresentAreas& areas);
