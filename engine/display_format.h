// The display's pixel format, whether the game can draw on it, which of a
// screen's visuals the window takes, and the conversion of surface pixels
// into it.
//
// The surface holds three bytes a pixel (blue, green, red). A true-colour
// visual takes pixels of 2, 3 or 4 bytes in which each colour has a mask:
// each 8-bit channel is narrowed or widened to its mask's width (a wider
// channel repeats its top bits in the low ones, so 255 gives all ones) and
// placed at the mask's shift; the pixel is written whole, low byte first,
// its other bits 0. That covers depth 15 and 16 in 2 bytes, 24 in 3 or 4
// and 30 (10 bits a colour) in 4. Depth 24 in the surface's own byte order
// is copied; every other format goes through per-channel tables, the way
// chosen once per call. A visual that looks its colours up in colour maps
// (a palette, or DirectColor, whose maps the game never fills: its window
// would stay black), and a pixel size or masks that no pixel can be written
// with, cannot be drawn on (verdict). The window takes the root visual when
// it can be drawn on, else a TrueColor visual of the screen that can
// (chooseVisual), each visual judged by its class, depth, pixel size and
// masks alone (OVisualFormat), and only the chosen one gets its tables
// (ODisplayFormat): a server may list hundreds of visuals. A screen with
// none is refused, and create stops the game with the one line that says
// why (refusalLine). Nothing here talks to X, so the rules and the
// conversion are tested with made-up formats.
#pragma once
#include <cstddef>
#include <cstdint>

// What verdict says of a format.
enum DisplayVerdict : int {
    DISPLAY_DRAWABLE = 0,
    DISPLAY_DEPTH_8,        // a palette display of depth 8, with its own message
    DISPLAY_PALETTE,        // a visual class that looks its pixels up in a colour map
    DISPLAY_DIRECT_COLOUR,  // DirectColor: each colour of the pixel looked up in a colour map
    DISPLAY_UNKNOWN_CLASS,  // a visual class X does not define
    DISPLAY_PIXEL_SIZE,     // pixels other than 2, 3 or 4 bytes
    DISPLAY_MASK_EMPTY,     // a colour has no bits
    DISPLAY_MASK_SPLIT,     // a mask that is not one run of bits
    DISPLAY_MASK_WIDE,      // a mask with bits beyond the pixel
    DISPLAY_MASKS_OVERLAP,  // two colours share bits
};

// What a screen says of one of its visuals, and all that decides whether
// the game can draw on it: its class, depth, pixel size and colour masks.
// The choice of the window's visual looks at these alone.
struct OVisualFormat {
    // Visual classes, numbered as X numbers them: the first four look their
    // pixels up in a colour map; TrueColor holds the colours in the pixel;
    // DirectColor holds in the pixel one index for each colour, looked up
    // in that colour's map.
    enum : int32_t {
        VISUAL_STATIC_GRAY = 0,
        VISUAL_GRAY_SCALE = 1,
        VISUAL_STATIC_COLOUR = 2,
        VISUAL_PSEUDO_COLOUR = 3,
        VISUAL_TRUE_COLOUR = 4,
        VISUAL_DIRECT_COLOUR = 5,
    };

    int32_t depth = 0;          // depth of the visual
    int32_t bytesPerPixel = 0;  // of a client image at that depth
    int32_t visualClass = VISUAL_TRUE_COLOUR;
    uint32_t redMask = 0, greenMask = 0, blueMask = 0;

    // Whether the game can draw on a display of this format, and if not why.
    int verdict() const;
    // The one line (newline included) that refuses this format, cut to
    // size; empty when the format is drawable.
    void refusalLine(char* line, size_t size) const;
};

// The format of the visual the window uses, with what the conversion needs:
// each mask's width and shift, and the channel tables.
struct ODisplayFormat : OVisualFormat {
    int32_t redWidth = 0, greenWidth = 0, blueWidth = 0;  // set bits of each mask
    int32_t redShift = 0, greenShift = 0, blueShift = 0;  // lowest bit of each mask
    // A pixel is the sum of one entry of each table, indexed by the 8-bit
    // channel value: the 16-bit tables for 2-byte pixels, the 32-bit ones
    // for the others.
    uint16_t redTable[256] = {}, greenTable[256] = {}, blueTable[256] = {};
    uint32_t redTable32[256] = {}, greenTable32[256] = {}, blueTable32[256] = {};

    ODisplayFormat() = default;
    // The visual's format with its masks measured and its tables built.
    explicit ODisplayFormat(const OVisualFormat& visual);

    // Stores the masks with their widths, shifts and tables (0xF800: width
    // 5, shift 11; 0x3FF00000: width 10, shift 20).
    void setMasks(uint32_t red, uint32_t green, uint32_t blue);
};

// The index of the visual the window takes among a screen's visuals, given
// their formats and the index of the root visual (-1 when it is not
// listed): the root visual when it can be drawn on; else a TrueColor visual
// that can, of the root's depth where there is one, else of the greatest
// depth, the first listed of those; else the root visual (the first listed
// when it is not listed), which is then refused. -1 for an empty list.
int chooseVisual(const OVisualFormat* visuals, int count, int root);

// What convertRect did with the rectangle.
enum : int {
    CONVERT_DONE = 0,  // the image holds the converted pixels
    CONVERT_NONE = 1,  // the format is not drawable (verdict); the image is as it was
};

// Converts the inclusive rectangle of the surface pixels into the image
// memory (same coordinates, imagePitch bytes a row); the rectangle must lie
// inside both.
int convertRect(const ODisplayFormat& format, const uint8_t* surfacePixels, int surfacePitch,
                uint8_t* image, int imagePitch, int left, int top, int right, int bottom);
