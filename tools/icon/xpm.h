// Reading XPM text (the array form the X library takes) into RGBA pixels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // red, green, blue, alpha; rows top to bottom
};

// Reads the lines of an XPM array: the values line ("<width> <height>
// <colours> <characters a pixel>"), one line a colour, one line a row. A
// colour's "c" value is "#RRGGBB", or "None" for the transparent one
// (alpha 0); every other colour is opaque. As the X library does, it reads
// exactly as many lines as the values line announces. Returns "" on
// success, else what is wrong, and then `out` is left empty.
std::string readXpm(const char* const* lines, RgbaPicture& out);
