// The font rasteriser: a TrueType face of a Debian font package, rendered
// with FreeType, either antialiased for lettering or as crisp one-bit
// hinted glyphs for the dialog font.
#pragma once
#include <string>
#include <vector>

#include "tools/artwork/canvas.h"

struct FT_FaceRec_;

namespace art {

// A one-bit glyph: `ink` rows of `width` bytes (1 = ink), placed with its
// left column `left` pixels right of the pen and its top row `top` pixels
// above the baseline. `advance` is the hinted advance in whole pixels,
// `naturalAdvance` the outline's own before hinting.
struct MonoGlyph {
    int width = 0, height = 0, left = 0, top = 0, advance = 0;
    float naturalAdvance = 0;
    std::vector<uint8_t> ink;
    bool found = false;
};

// Text rendered as coverage: a white canvas whose alpha is the ink; the
// baseline lies `baseline` rows from its top.
struct Lettering {
    Canvas coverage;
    int baseline = 0;
};

class Font {
public:
    Font() = default;
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // False when the file cannot be read as a font.
    bool open(const std::string& path);
    // The em size in pixels.
    void setSize(float pixels);

    // The text (UTF-8), antialiased and kerned, `tracking` extra pixels
    // between letters; `margin` empty pixels around it.
    Lettering render(const std::string& text, int margin, float tracking = 0) const;
    // One character as a hinted one-bit glyph.
    MonoGlyph mono(char32_t c) const;
    // Ascender and descender of the face at the current size, in pixels
    // (the descender is positive below the baseline).
    int ascender() const;
    int descender() const;

private:
    FT_FaceRec_* face = nullptr;
};

// The code points of a UTF-8 string.
std::u32string decodeUtf8(const std::string& text);

}  // namespace art
