// One image of the archive as the game reads it, and the ways a canvas
// becomes one: opaque, masked, shadow or paletted.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/artwork/canvas.h"

namespace art {

enum : uint8_t {
    KIND_OPAQUE = 0,
    KIND_MASKED = 2,
    KIND_PALETTED = 12,
    KIND_SHADOW = 14,
};

struct Picture {
    uint8_t kind = KIND_OPAQUE;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // blue, green, red a pixel; palette indices for kind 12; none for shadows
    std::vector<uint8_t> mask;    // kinds 2, 12, 14: 0 opaque .. 255 transparent
};

// The canvas laid over black, three bytes a pixel.
Picture opaquePicture(const Canvas& c);
// Colours and a mask from the canvas' alpha. The colours of transparent
// pixels are spread from their neighbours, so that the bilinear blitters,
// which average neighbouring samples, never pull in a dark fringe.
Picture maskedPicture(const Canvas& c);
// A shadow: the canvas' alpha is how dark the ground becomes.
Picture shadowPicture(const Canvas& c);
// A paletted skin image: the red channel (0..1) is the brightness index
// 0..254 of the theme's ramps, the alpha the mask.
Picture palettedPicture(const Canvas& c);
// The canvas with a fully transparent one-pixel border on every side, as
// sprites drawn at sub-pixel positions need.
Canvas bordered(const Canvas& c);

// The mask byte of an opacity: the share of what lies below that is kept,
// in 256ths, 255 meaning untouched.
uint8_t maskByte(float alpha);

}  // namespace art
