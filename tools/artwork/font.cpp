/*
 * Wraps one FreeType face, which can be drawn two ways: as antialiased, kerned text in a coverage
 * canvas, or as one hinted one-bit glyph per character. A single FreeType library is made on first
 * use and shared by every Font. The face must have been opened and sized before render, mono,
 * ascender or descender are called, since they use it unchecked. render walks the text twice:
 * first it places each glyph's bitmap along the pen, then it sizes the canvas to hold them all and
 * writes their coverage.
 */
#include "tools/artwork/font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace art {

namespace {

// One FreeType library for the whole run.
FT_Library library() {
    // Made once; if FreeType cannot start, this stays null and every open returns false.
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l)) l = nullptr;
        return l;
    }();
    return lib;
}

}  // namespace

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte sets how many continuation bytes follow. Example: "é" is C3 A9, so extra
        // is 1 and cp is 0x03, then 0x03 << 6 | 0x29 = 0xE9.
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
        ++i;
        for (; extra > 0 && i < text.size(); --extra, ++i) cp = cp << 6 | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

Font::~Font() {
    if (face) FT_Done_Face(face);
}

bool Font::open(const std::string& path) {
    if (!library()) return false;
    // A Font can be reopened, so any face it already holds is released first.
    if (face) FT_Done_Face(face);
    face = nullptr;
    return FT_New_Face(library(), path.c_str(), 0, &face) == 0;
}

// The size is given in 26.6 fixed point at 72 dpi, so points equal pixels. For example, 11 px
// becomes 704.
void Font::setSize(float pixels) { FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(pixels * 64)), 72, 72); }

int Font::ascender() const { return int(face->size->metrics.ascender >> 6); }
// FreeType's descender is negative below the baseline, so it is negated here.
int Font::descender() const { return int(-face->size->metrics.descender >> 6); }

Lettering Font::render(const std::string& text, int margin, float tracking) const {
    // First pass: the extent of the ink; second pass: the coverage.
    struct Placed {
        int x, y;  // top-left of the bitmap, baseline at y 0
        int w, h;
        std::vector<uint8_t> bits;
    };
    std::vector<Placed> glyphs;
    float pen = 0;
    FT_UInt previous = 0;
    for (char32_t c : decodeUtf8(text)) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        if (previous && index && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, previous, index, FT_KERNING_UNFITTED, &k);
            pen += float(k.x) / 64.f;
        }
        // A glyph that fails to load or render is skipped, and it leaves previous unchanged for
        // kerning.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
            continue;
        const FT_Bitmap& b = face->glyph->bitmap;
        Placed p{int(std::lround(pen)) + face->glyph->bitmap_left, -face->glyph->bitmap_top, int(b.width), int(b.rows),
                 {}};
        for (unsigned row = 0; row < b.rows; ++row)
            for (unsigned col = 0; col < b.width; ++col) p.bits.push_back(b.buffer[row * unsigned(b.pitch) + col]);
        glyphs.push_back(std::move(p));
        pen += float(face->glyph->advance.x) / 64.f + tracking;
        previous = index;
    }
    // The box starts as the pen's line, ascender to descender, so even blank text gets a
    // full-height canvas.
    int left = 0, top = -ascender(), right = int(std::ceil(pen)), bottom = descender();
    for (const Placed& p : glyphs) {
        left = std::min(left, p.x);
        top = std::min(top, p.y);
        right = std::max(right, p.x + p.w);
        bottom = std::max(bottom, p.y + p.h);
    }
    Lettering out{Canvas(right - left + 2 * margin, bottom - top + 2 * margin), margin - top};
    for (const Placed& p : glyphs)
        for (int row = 0; row < p.h; ++row)
            for (int col = 0; col < p.w; ++col) {
                const float a = float(p.bits[size_t(row * p.w + col)]) / 255.f;
                if (a <= 0) continue;
                const int x = p.x + col - left + margin, y = p.y + row - top + margin;
                float* px = out.coverage.at(x, y);
                const float sum = std::min(1.f, px[3] + a);  // overlapping glyphs add up
                // All four channels equal the coverage, which is white in premultiplied form.
                px[0] = px[1] = px[2] = px[3] = sum;
            }
    return out;
}

MonoGlyph Font::mono(char32_t c) const {
    MonoGlyph g;
    const FT_UInt index = FT_Get_Char_Index(face, c);
    g.found = index != 0;
    // found is set before loading, so a missing character still renders glyph 0 but reports false.
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO)) return g;
    const FT_Bitmap& b = face->glyph->bitmap;
    g.width = int(b.width);
    g.height = int(b.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // The 26.6 advance is rounded to the nearest pixel. linearHoriAdvance is 16.16 and unhinted.
    g.advance = int((face->glyph->advance.x + 32) >> 6);
    g.naturalAdvance = float(face->glyph->linearHoriAdvance) / 65536.f;
    for (unsigned row = 0; row < b.rows; ++row)
        for (unsigned col = 0; col < b.width; ++col)
            g.ink.push_back((b.buffer[row * unsigned(b.pitch) + col / 8] >> (7 - col % 8)) & 1);
    return g;
}

}  // namespace art
