// PNG files of the build-time tools: looks at a drawing surface for the
// preview tools, and the window icon's file for the desktop.
#pragma once
#include <cstdint>
#include <string>

class OSurface;

// Writes the whole surface as an 8-bit RGB PNG (stored deflate blocks);
// false when the file cannot be written.
bool writePng(const std::string& path, OSurface& s);
// Writes a part of the surface enlarged `k` times, pixel by pixel.
bool writeZoom(const std::string& path, OSurface& s, int x0, int y0, int w, int h, int k);
// Writes `width` x `height` pixels of four bytes each (red, green, blue,
// alpha; rows top to bottom) as an 8-bit RGBA PNG; false when the file
// cannot be written.
bool writePngRgba(const std::string& path, int width, int height, const uint8_t* rgba);
