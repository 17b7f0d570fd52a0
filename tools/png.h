// PNG files of a drawing surface, for the preview tools.
#pragma once
#include <string>

class OSurface;

// Writes the whole surface as an 8-bit RGB PNG (stored deflate blocks);
// false when the file cannot be written.
bool writePng(const std::string& path, OSurface& s);
// Writes a part of the surface enlarged `k` times, pixel by pixel.
bool writeZoom(const std::string& path, OSurface& s, int x0, int y0, int w, int h, int k);
