// Only what the game's own XPM text uses is understood: a colour named by
// anything but "#RRGGBB" or "None" is refused, so that a changed icon can
// never turn into a different picture than the window shows without a word.
#include "tools/icon/xpm.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>

namespace {

// The largest picture read: far above any icon, and small enough that the
// sizes multiply without overflow.
constexpr int MAX_SIDE = 1024;
constexpr int MAX_CHARS = 4;

// The "c" value of a colour line's text after its key, or "" when there is none.
std::string colourValue(const char* text) {
    std::istringstream words(text);
    std::string word, value;
    bool inColour = false;
    while (words >> word) {
        if (word == "c" || word == "m" || word == "g" || word == "g4" || word == "s") {
            if (inColour) break;
            inColour = word == "c";
        } else if (inColour) {
            value += value.empty() ? word : " " + word;
        }
    }
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" as an opaque pixel, "None" as a transparent one.
bool parseColour(const std::string& value, uint32_t& rgba) {
    if (strcasecmp(value.c_str(), "None") == 0) {
        rgba = 0;
        return true;
    }
    if (value.size() != 7 || value[0] != '#') return false;
    uint32_t rgb = 0;
    for (size_t i = 1; i < 7; ++i) {
        const int d = hexDigit(value[i]);
        if (d < 0) return false;
        rgb = rgb << 4 | uint32_t(d);
    }
    rgba = rgb << 8 | 0xFF;
    return true;
}

std::string fail(RgbaPicture& out, const std::string& message) {
    out = RgbaPicture();
    return message;
}

}  // namespace

std::string readXpm(const char* const* lines, RgbaPicture& out) {
    out = RgbaPicture();
    int width = 0, height = 0, colours = 0, chars = 0;
    if (!lines || !lines[0] || sscanf(lines[0], "%d %d %d %d", &width, &height, &colours, &chars) != 4)
        return fail(out, "the values line is not \"<width> <height> <colours> <characters a pixel>\"");
    if (width < 1 || width > MAX_SIDE || height < 1 || height > MAX_SIDE)
        return fail(out, "a size of " + std::to_string(width) + "x" + std::to_string(height) +
                             " (each side from 1 to " + std::to_string(MAX_SIDE) + ")");
    if (colours < 1 || chars < 1 || chars > MAX_CHARS)
        return fail(out, "a count of colours or of characters a pixel that cannot be read");

    std::map<std::string, uint32_t> table;
    for (int n = 1; n <= colours; ++n) {
        const char* line = lines[n];
        if (!line || strlen(line) < size_t(chars))
            return fail(out, "colour line " + std::to_string(n) + " is missing or too short");
        const std::string key(line, size_t(chars));
        const std::string value = colourValue(line + chars);
        uint32_t rgba = 0;
        if (!parseColour(value, rgba))
            return fail(out, "colour \"" + key + "\" is \"" + value + "\" (use #RRGGBB or None)");
        if (!table.emplace(key, rgba).second) return fail(out, "colour \"" + key + "\" is given twice");
    }

    out.width = width;
    out.height = height;
    out.pixels.resize(size_t(width) * size_t(height) * 4);
    uint8_t* p = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        const char* row = lines[1 + colours + y];
        if (!row || strlen(row) != size_t(width) * size_t(chars))
            return fail(out, "row " + std::to_string(y) + " is missing or not " + std::to_string(width) +
                                 " pixels long");
        for (int x = 0; x < width; ++x, p += 4) {
            const auto found = table.find(std::string(row + x * chars, size_t(chars)));
            if (found == table.end())
                return fail(out, "row " + std::to_string(y) + " has a pixel of no colour at " +
                                     std::to_string(x));
            const uint32_t c = found->second;
            p[0] = uint8_t(c >> 24), p[1] = uint8_t(c >> 16), p[2] = uint8_t(c >> 8), p[3] = uint8_t(c);
        }
    }
    return "";
}
