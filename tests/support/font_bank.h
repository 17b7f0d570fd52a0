// A small synthetic skin and font for the theme's tests.
//
// Images 0-11 are paletted skin pieces, 4 x 3 pixels, opaque, whose
// indices tell the piece and the pixel apart (skinIndex). Images 12-267 are
// the glyphs and inline pictures: solid black blocks (all ink) whose sizes
// vary with the image number (widths 2-6, height 6), so that drawn text
// shows each glyph as a block of its own width, one pixel apart. "W"
// (image 66) is 9 x 11.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/bank.h"
#include "engine/image.h"
#include "support/fixtures.h"

namespace test {

enum { SKIN_WIDTH = 4, SKIN_HEIGHT = 3, FONT_LAST_IMAGE = 267 };

inline int glyphWidth(int image) { return image == 66 ? 9 : 2 + image % 5; }
inline int glyphHeight(int image) { return image == 66 ? 11 : 6; }
// The image of byte c, as the font numbers them.
inline int glyphImageOf(uint8_t c) { return 12 + uint8_t(c - 33); }

// The palette index of pixel (x, y) of skin piece n: distinct for every
// pixel of every piece, never 0 or 255.
inline uint8_t skinIndex(int n, int x, int y) { return uint8_t(1 + n * 20 + y * SKIN_WIDTH + x); }

inline OImage* makeSkinPiece(int n) {
    OImage* image = makeImage(IMAGE_PALETTED, SKIN_WIDTH, SKIN_HEIGHT, 0, 0);
    for (int y = 0; y < SKIN_HEIGHT; ++y)
        for (int x = 0; x < SKIN_WIDTH; ++x) image->pixels->data[y * SKIN_WIDTH + x] = skinIndex(n, x, y);
    return image;
}

// The bank with images 0 to last (the whole font by default).
inline std::unique_ptr<OResourceBank> makeFontBank(int last = FONT_LAST_IMAGE) {
    auto bank = std::make_unique<OResourceBank>();
    for (int n = 0; n <= last; ++n)
        bank->addImage(n < 12 ? makeSkinPiece(n) : makeImage(IMAGE_OPAQUE, glyphWidth(n), glyphHeight(n), 0x000000));
    return bank;
}

}  // namespace test
