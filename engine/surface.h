// The 24-bit drawing surface and its blitters.
//
// Every routine writes through lockedPixels, so a drawing pass locks the
// surface first (lockedPixels = pixelMemory) and unlocks it after; with the
// surface unlocked the routines draw nothing. Everything is clipped to the
// surface, and all arithmetic is integer.
#pragma once
#include <cstdint>

#include "engine/image.h"
#include "engine/rect.h"

class OSurface : public OImage {
public:
    uint8_t* pixelMemory = nullptr;  // pitch x (height + 1) bytes, owned
    uint8_t* lockedPixels = nullptr;
    int32_t pitch = 0;
    // Whether the alpha and shadow blitters, whole-pixel and sub-pixel, take
    // eight pixels at a time with the processor's vector instructions, where
    // it has them (the plain rows give the same pixels; tests switch).
    static bool vectorBlits;

    static OSurface* create(int width, int height, int bitsPerPixel);
    OSurface() = default;
    OSurface(int width, int height);
    ~OSurface();

    void lock() { lockedPixels = pixelMemory; }
    void unlock() { lockedPixels = nullptr; }
    // The pixel at (x, y): blue, green, red (the surface must be locked).
    uint8_t* pixelAt(int x, int y) const { return lockedPixels + y * pitch + x * 3; }
    // The colour 0xRRGGBB at (x, y) of pixel memory, or 0 outside.
    uint32_t colourAt(int x, int y) const;

    // Fills the inclusive rectangle, clipped to the surface.
    void fillRect(uint32_t colour, const ORect& r);
    // Fills every pixel.
    void fill(uint32_t colour);

    // Image blitters: (x, y) is where the image's top-left pixel goes; a
    // limit restricts drawing to that rectangle of the surface.
    void drawOpaque(const OImage* image, int x, int y, const ORect* limit = nullptr);
    void drawKeyed(const OImage* image, int x, int y, const ORect* limit = nullptr);
    void drawAlpha(const OImage* image, int x, int y, const ORect* limit = nullptr);
    void drawAlphaFaded(const OImage* image, int x, int y, int opacity, const ORect* limit = nullptr);
    void drawShadow(const OImage* image, int x, int y, const ORect* limit = nullptr);
    // Bilinear variants for sprites at sub-pixel positions; they cover one
    // column and one row less than the image.
    void drawAlphaSub(const OImage* image, int x, int y, int fx, int fy, const ORect* limit = nullptr);
    void drawAlphaFadedSub(const OImage* image, int x, int y, int fx, int fy, int opacity,
                           const ORect* limit = nullptr);
    void drawShadowSub(const OImage* image, int x, int y, int fx, int fy, const ORect* limit = nullptr);

    // A horizontal or vertical line, both ends included; any other line
    // draws nothing.
    void drawLine(int x1, int y1, int x2, int y2, uint32_t colour);
    // The same, limited to the rectangle.
    void drawLineClipped(int x1, int y1, int x2, int y2, uint32_t colour, const ORect& limit);
};
