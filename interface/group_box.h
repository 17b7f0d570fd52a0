// The group box look shared by the frame control and the list box: the
// four skin corners through a palette, joined by edges whose colours are
// read back from the corners just drawn, and an optional caption on the
// top edge that reaches 5 pixels above the rectangle.
#pragma once
#include <cstdint>

#include "engine/rect.h"
#include "engine/surface.h"

class ITheme;

// Draws the box into the locked surface; the caption (when not empty) in
// text-colour column `column` of colour set `set`.
void drawGroupBox(OSurface* surface, const ITheme* theme, const ORect& rect, const uint32_t* palette,
                  const char* caption, uint8_t column, int set);
