// The dialog font: one glyph image for every byte 33-126 and 128-255 of
// code page 850 (the French letters among them), all 12 rows high with one
// baseline. The toolkit paints a glyph's pure black pixels in the text
// colour and ignores every other pixel, so glyphs are crisp one-bit
// FreeType renderings, black on white. Bytes 134, 139, 143 and 146 hold
// the scroll bar's arrows (up, down, left, right) instead of their letters.
#include <algorithm>
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

constexpr int GLYPH_HEIGHT = 12;
constexpr int BASELINE = 10;  // rows 0-9 above the baseline, 10-11 for descenders
constexpr float EM = 11;     // pixels

// Code page 850, bytes 128-255.
constexpr char32_t CP850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x002D /* soft hyphen shown as "-" */,
    0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2,
    0x25A0, 0x00A0,
};

// A glyph image: `width` columns of white with the black ink.
struct Glyph {
    int width;
    std::vector<uint8_t> ink;  // GLYPH_HEIGHT x width, 1 = ink
};

Picture glyphPicture(const Glyph& g) {
    Picture p{KIND_OPAQUE, g.width, GLYPH_HEIGHT, std::vector<uint8_t>(size_t(g.width * GLYPH_HEIGHT) * 3, 0xFF), {}};
    for (size_t i = 0; i < g.ink.size(); ++i)
        if (g.ink[i]) p.pixels[i * 3] = p.pixels[i * 3 + 1] = p.pixels[i * 3 + 2] = 0;
    return p;
}

// The advance a glyph keeps. At this size hinting squeezes "W" two pixels
// below its outline's advance (9 against 10.9), narrower than "m", with its
// ink touching both neighbours. The toolkit sizes dialogs in widths of "W"
// and sets fixed-width text in its cell, so a W that narrow crowds every
// label those sizes were made for. A glyph that hinting squeezes by more
// than a pixel gets its outline's advance back; the hinted ink stays.
int keptAdvance(const MonoGlyph& m) {
    const int natural = int(std::lround(m.naturalAdvance));
    return natural - m.advance > 1 ? natural : m.advance;
}

// The rendered character in its cell: as wide as its advance less the one
// pixel the toolkit adds after every glyph, wider when its ink needs it.
Glyph fromFont(const Font& font, char32_t c, bool tight) {
    const MonoGlyph m = font.mono(c);
    int inkLeft = m.width, inkRight = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.ink[size_t(y * m.width + x)]) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    // Room given back by keptAdvance is shared out on either side of the ink.
    const int advance = keptAdvance(m);
    int offset = std::max(m.left, 0) + (advance - m.advance) / 2, width = std::max(advance - 1, 1);
    if (tight && inkRight >= 0) {  // the ink alone
        offset = -inkLeft;
        width = inkRight - inkLeft + 1;
    }
    if (inkRight >= 0) width = std::max(width, offset + inkRight + 1);
    Glyph g{width, std::vector<uint8_t>(size_t(width * GLYPH_HEIGHT), 0)};
    // A capital's accent that would stand above the cell comes down by
    // dropping the blank rows between it and the letter.
    int drop = std::max(0, m.top - BASELINE);
    std::vector<int> shift(size_t(std::max(m.height, 0)), 0);
    bool inked = false;
    for (int y = 0, dropped = 0; y < m.height; ++y) {
        bool blank = true;
        for (int x = 0; x < m.width; ++x) blank = blank && !m.ink[size_t(y * m.width + x)];
        if (blank && inked && drop > 0) {
            --drop;
            ++dropped;
        }
        inked = inked || !blank;
        shift[size_t(y)] = dropped;
    }
    // Ink below the cell (an underscore, a long bar) moves up into it.
    int lastInk = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x)
            if (m.ink[size_t(y * m.width + x)]) lastInk = y;
    const int raise = std::max(0, BASELINE - m.top + lastInk - (GLYPH_HEIGHT - 1));
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            // Rows above a dropped one move down by the rows dropped below them.
            const int below = shift.empty() ? 0 : shift.back() - shift[size_t(y)];
            const int gx = x + offset, gy = BASELINE - m.top + y + below - raise;
            if (!m.ink[size_t(y * m.width + x)] || gx < 0 || gx >= width || gy < 0 || gy >= GLYPH_HEIGHT) continue;
            g.ink[size_t(gy * width + gx)] = 1;
        }
    return g;
}

// A solid triangle pointing up, down, left or right, centred in its cell.
Glyph arrow(int direction) {
    const bool vertical = direction < 2;
    Glyph g{vertical ? 9 : 5, {}};
    g.ink.assign(size_t(g.width * GLYPH_HEIGHT), 0);
    for (int i = 0; i < 5; ++i) {      // distance from the tip
        for (int j = -i; j <= i; ++j) {  // across the arrow
            int x, y;
            if (vertical) {
                x = 4 + j;
                y = direction == 0 ? 3 + i : 7 - i;
            } else {
                x = direction == 2 ? i : 4 - i;
                y = 5 + j;
            }
            g.ink[size_t(y * g.width + x)] = 1;
        }
    }
    return g;
}

}  // namespace

void drawDialogFont(Artwork& a) {
    Font& font = a.fonts.sans;
    font.setSize(EM);
    for (int c = 33; c <= 255; ++c) {
        if (c == 127) {
            a.set(IMG_GLYPHS + 94, glyphPicture(fromFont(font, 0x2302, false)));
            continue;
        }
        const char32_t code = c < 128 ? char32_t(c) : CP850[c - 128];
        // "!" is the toolkit's unit: a blank is three of its widths.
        a.set(IMG_GLYPHS + (c - 33), glyphPicture(fromFont(font, code, c == '!')));
    }
    const int arrows[4] = {113, 118, 122, 125};  // up, down, left, right
    for (int d = 0; d < 4; ++d) a.set(arrows[d], glyphPicture(arrow(d)));
}

}  // namespace art
