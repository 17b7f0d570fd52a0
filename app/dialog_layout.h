// Small layout helpers shared by the game's own dialogs.
#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/rect.h"
#include "engine/text.h"
#include "engine/window.h"

// A rectangle of w x h pixels at the origin, ready to be aligned (inclusive:
// right = w - 1, bottom = h - 1).
inline ORect sizedRect(int w, int h) { return ORect(0, 0, w - 1, h - 1); }

// The reference a dialog centres itself in: 0, 0, window width, window
// height (right and bottom are the sizes themselves).
inline ORect windowArea(const OWindow* window) {
    return window ? ORect(0, 0, window->width, window->height) : ORect(0, 0, 640, 480);
}

// The text capacity of a control that shows the text: its length, which an
// 8-bit capacity holds up to 255 characters.
inline uint8_t capacityFor(const char* text) { return uint8_t(std::min(textLength(text), int32_t(255))); }
