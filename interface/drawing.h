// The toolkit's own drawing routines beside the surface's blitters: glyph
// ink in one colour, three colour gradients, and paletted skin images.
//
// Like the blitters they write through the surface's lock pointer (nothing
// is drawn while it is unlocked), clip to the surface, and never read
// outside an image's buffers: an image without enough data draws nothing.
// Colours are 0xRRGGBB.
#pragma once
#include <cstdint>

#include "engine/image.h"
#include "engine/rect.h"
#include "engine/surface.h"

// Paints the black pixels of a 24-bit glyph image placed at (x, y) in the
// colour; with a clip, only the part of the placement inside it.
void paintGlyphMask(OSurface* surface, const OImage* glyph, int x, int y, uint32_t colour,
                    const ORect* clip = nullptr);

// Rows from a (top row) toward b.
void fillVerticalGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect);
// Columns from a (left column) toward b.
void fillHorizontalGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect);
// Rows from a at the top toward b at the middle row and back toward a.
void fillMirroredGradient(OSurface* surface, uint32_t a, uint32_t b, const ORect& rect);

// Draws an 8-bit paletted image placed at (x, y), each index looked up in
// the 256-colour palette and blended through the image's mask.
void drawPalettedImage(OSurface* surface, const OImage* image, int x, int y, const uint32_t* palette,
                       const ORect* clip = nullptr);
