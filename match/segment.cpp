#include "match/segment.h"

#include <algorithm>

#include "match/court.h"

namespace {

// 16.16 to whole pixels, rounding down and up.
int64_t floorPixels(int64_t v) { return v >> 16; }
int64_t ceilPixels(int64_t v) { return (v + 0xFFFF) >> 16; }

int16_t toInt16(int64_t v) { return int16_t(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX)); }

}  // namespace

void GSegment::setEndpoints(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) {
    x1 = fromX;
    y1 = fromY;
    x2 = toX;
    y2 = toY;
    // The difference of two 16.16 values may not fit in 32 bits; rounded to
    // whole pixels it always does.
    const int64_t wholeX = (int64_t(x2) - x1 + 0x8000) >> 16;
    const int64_t wholeY = (int64_t(y2) - y1 + 0x8000) >> 16;
    dx = int32_t(wholeX);
    dy = int32_t(wholeY);
    // Up to 2^33 for the longest possible segment: saturated, it stays
    // positive and divides the same way the court's short ones do.
    const int64_t squared = wholeX * wholeX + wholeY * wholeY;
    lengthSquared = int32_t(std::min<int64_t>(squared, INT32_MAX));
}

void GSegment::computeScreenBox() {
    const int64_t left = floorPixels(std::min(x1, x2));
    const int64_t right = ceilPixels(std::max(x1, x2));
    // The higher endpoint is nearer the top of the window.
    const int64_t top = CEILING_PIXELS - ceilPixels(std::max(y1, y2));
    const int64_t bottom = CEILING_PIXELS - floorPixels(std::min(y1, y2));
    screenBox = ORect(toInt16(left), toInt16(top), toInt16(right), toInt16(bottom));
}
