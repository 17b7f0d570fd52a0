// Placement modes: where a rectangle goes against a reference rectangle
// (ORect::align), and how a line of text sits in its box (the text layouts
// use 0-5).
#pragma once
#include <cstdint>

enum : uint8_t {
    ALIGN_TOP_LEFT = 0,
    ALIGN_CENTRE = 1,
    ALIGN_TOP_RIGHT = 2,
    ALIGN_BOTTOM_LEFT = 3,
    ALIGN_BOTTOM_RIGHT = 4,
    ALIGN_JUSTIFY = 5,
    ALIGN_TOP_CENTRE = 6,
    ALIGN_BOTTOM_CENTRE = 7,
    ALIGN_LEFT_MIDDLE = 8,
    ALIGN_RIGHT_MIDDLE = 9,
    ALIGN_CENTRE_VERTICAL = 10,
    ALIGN_CENTRE_HORIZONTAL = 11,
    ALIGN_LEFT = 12,
    ALIGN_RIGHT = 13,
    ALIGN_TOP = 14,
    ALIGN_BOTTOM = 15,
};
