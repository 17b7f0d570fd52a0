// A look at the generated pictures as the game composes them: reads the
// archive through the resource bank, draws with the engine's own blitters
// and writes PNG files.
//
// Usage: artwork_preview <data directory> <output directory>
// writes scene.png (a match on the beach), title.png, heads.png (every
// head frame placed at its hot spot, marked in red) and sheet.png (ball,
// HUD, banners, skin through the theme's ramps and the dialog font).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/bank.h"
#include "engine/colour.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "tools/png.h"

namespace {

// Created in `main` before any drawing; every helper below reads sizes and images through it.
OResourceBank* bank;

// Draws image n by its kind at (x, y); sub-pixel fractions when given.
void draw(OSurface& s, int n, int x, int y, int fx = -1, int fy = -1) {
    // An image the bank does not return draws nothing.
    const OImage* i = bank->image(n);
    if (!i) return;
    // With fractions, only two paths exist: shadows use the sub-pixel shadow blitter and every
    // other kind the sub-pixel alpha one, both one pixel right and down of (x, y).
    if (fx >= 0) {
        if (i->kind == IMAGE_SHADOW) s.drawShadowSub(i, x + 1, y + 1, fx, fy);
        else s.drawAlphaSub(i, x + 1, y + 1, fx, fy);
        return;
    }
    switch (i->kind) {
        case IMAGE_OPAQUE: s.drawOpaque(i, x, y); break;
        case IMAGE_MASKED: s.drawAlpha(i, x, y); break;
        case IMAGE_SHADOW: s.drawShadow(i, x, y); break;
        // Kinds other than these three draw nothing on the whole-pixel path.
        default: break;
    }
}

// Integer halves: an image 15 wide at x = 100 starts at 93.
void drawCentred(OSurface& s, int n, int x, int y) { draw(s, n, x - bank->width(n) / 2, y - bank->height(n) / 2); }

// The bitmap font painted in one colour, as the toolkit does.
int text(OSurface& s, const char* t, int x, int y, uint32_t colour) {
    const int x0 = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(t); *p; ++p) {
        if (*p == ' ') {
            // A space advances three times the width of image 12, the first glyph, and draws
            // nothing.
            x += 3 * bank->width(12);
            continue;
        }
        if (*p == '\n') {
            // A newline moves down one glyph height plus a pixel and back to the starting column.
            y += bank->height(12) + 1;
            x = x0;
            continue;
        }
        // Glyphs start at image 12 for '!' (33), so 'A' (65) is image 44; the & 255 keeps the
        // offset within 0..255 for every byte.
        const OImage* g = bank->image(12 + ((*p - 33) & 255));
        if (!g) continue;
        for (int r = 0; r < g->height; ++r)
            for (int c = 0; c < g->width; ++c) {
                const uint8_t* q = g->pixelData() + (r * g->width + c) * 3;
                // Only pure black glyph pixels are painted; any other value is left as background.
                if (q[0] || q[1] || q[2]) continue;
                uint8_t* d = s.pixelAt(x + c, y + r);
                // `colour` is 0xRRGGBB; its low byte goes to surface byte 0, blue.
                d[0] = uint8_t(colour);
                d[1] = uint8_t(colour >> 8);
                d[2] = uint8_t(colour >> 16);
            }
        x += g->width + 1;
    }
    // Returns the pen position after the last glyph of the last line.
    return x;
}

void paletted(OSurface& s, int n, int x, int y, const uint32_t* palette) {
    const OImage* i = bank->image(n);
    if (!i) return;
    for (int r = 0; r < i->height; ++r)
        for (int c = 0; c < i->width; ++c) {
            const int m = i->maskData()[r * i->width + c];
            // Mask 255 leaves the pixel untouched; 0 paints the palette colour fully.
            if (m == 255) continue;
            // Each pixel's index picks one of the palette's entries, so the palette must have 256
            // of them.
            const uint32_t col = palette[i->indexData()[r * i->width + c]];
            uint8_t* d = s.pixelAt(x + c, y + r);
            const int ch[3] = {int(col & 255), int((col >> 8) & 255), int(col >> 16)};
            // The mask weights the old pixel: m = 128, palette 200 and surface 100 give 200 + (128
            // × -100 >> 8) = 150.
            for (int k = 0; k < 3; ++k) d[k] = uint8_t(ch[k] + ((m * (d[k] - ch[k])) >> 8));
        }
}

// A button bevel as the theme stretches it.
void bevel(OSurface& s, int x1, int y1, int x2, int y2, const uint32_t* palette) {
    // The edge thickness comes from image 7, the bottom-right corner, for all four sides.
    const int w = bank->width(7), h = bank->height(7);
    // Corners 4 to 7 are painted first because the edges and the centre below read their colours
    // back from the surface.
    paletted(s, 4, x1, y1, palette);
    paletted(s, 5, x2 - bank->width(5) + 1, y1, palette);
    paletted(s, 6, x1, y2 - bank->height(6) + 1, palette);
    paletted(s, 7, x2 - w + 1, y2 - h + 1, palette);
    for (int i = 0; i < h; ++i) {
        // Each top and bottom row repeats the colour of the adjacent corner's pixel in its last
        // column.
        s.drawLine(x1 + w, y1 + i, x2 - w, y1 + i, s.colourAt(x1 + w - 1, y1 + i));
        s.drawLine(x1 + w, y2 - i, x2 - w, y2 - i, s.colourAt(x1 + w - 1, y2 - i));
    }
    for (int j = 0; j < w; ++j) {
        // Each left and right column repeats the colour of the top corner's pixel in its bottom
        // row.
        s.drawLine(x1 + j, y1 + h, x1 + j, y2 - h, s.colourAt(x1 + j, y1 + h - 1));
        s.drawLine(x2 - j, y1 + h, x2 - j, y2 - h, s.colourAt(x2 - j, y1 + h - 1));
    }
    // The centre takes the colour of the bottom-right corner's first pixel.
    s.fillRect(s.colourAt(x2 - w + 1, y2 - h + 1), ORect(x1 + w, y1 + h, x2 - w, y2 - h));
}

// For the head frames 10 to 20, indexed [team][0 for x, 1 for y][frame − 10]: amounts subtracted
// from the centre to give the top-left corner.
const int FALL[2][2][11] = {
    {{30, 29, 29, 29, 30, 29, 30, 29, 30, 29, 30}, {30, 30, 31, 33, 31, 32, 30, 30, 30, 30, 31}},
    {{56, 56, 57, 57, 56, 56, 57, 57, 56, 56, 56}, {30, 30, 31, 31, 30, 32, 30, 30, 30, 30, 30}},
};
// The same for frames 31 to 39, indexed by frame − 31.
const int STRETCH[2][2][10] = {
    {{48, 40, 38, 37, 39, 42, 47, 54, 57, 53}, {36, 38, 43, 48, 52, 54, 55, 53, 44, 39}},
    {{47, 56, 59, 58, 57, 54, 48, 42, 40, 43}, {36, 39, 44, 48, 52, 54, 56, 50, 43, 39}},
};

// A head frame placed as the game places it, centre at screen (x, y).
void head(OSurface& s, int side, int offset, int x, int y) {
    // Side 1 uses frames from image 240 and table row 0; side 0 uses frames from 297 and row 1.
    const int n = (side ? 240 : 297) + offset, t = side ? 0 : 1;
    const int w = bank->width(n), h = bank->height(n);
    if (offset >= 10 && offset <= 20) draw(s, n, x - FALL[t][0][offset - 10], y - FALL[t][1][offset - 10]);
    else if (offset >= 31 && offset <= 39) draw(s, n, x - STRETCH[t][0][offset - 31], y - STRETCH[t][1][offset - 31]);
    else if (offset >= 49 && offset <= 55) draw(s, n, x - w / 2, 446 - h + (y - 415));
    else draw(s, n, x - w / 2, y - h / 2);
}

void beach(OSurface& s, int first) {
    // Sixteen 160 × 120 tiles, row-major from image `first`, fill the 640 × 480 surface.
    for (int i = 0; i < 16; ++i) draw(s, first + i, (i % 4) * 160, (i / 4) * 120);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: %s <data directory> <output directory>\n", argv[0]);
        return 2;
    }
    // The data directory is kept with a trailing slash.
    snprintf(dataDirectory, sizeof dataDirectory, "%s/", argv[1]);
    bank = OResourceBank::create("640x480");
    const std::string out = argv[2];
    // One surface serves every picture; each section draws over what the previous one left.
    OSurface* s = OSurface::create(640, 480, 24);

    // The match.
    s->lock();
    beach(*s, 370);
    draw(*s, 404, 150, 210, 100, 0);  // the near ship, behind the left island
    draw(*s, 403, 520, 167, 0, 0);    // the far one on the horizon
    draw(*s, 405, 123, 188);
    draw(*s, 406, 382, 202);
    draw(*s, 399, 320, 238);
    // headY is 415, the row the head and frame-placement offsets above are based on.
    const int headX[2] = {470, 200}, headY = 445 - 30;
    draw(*s, 407, 200 + 45 - 3 * bank->width(407) / 4, 415 + bank->height(407) / 4, 0, 0);
    draw(*s, 407, 470 + 45 + 3 * 12 - 3 * bank->width(407) / 4, 415 - 12 + bank->height(407) / 4, 128, 0);
    draw(*s, 408, 330 + 3 * 40 - bank->width(408) / 4, 426 - 40 - bank->height(408) / 4, 0, 0);
    head(*s, 1, 0, headX[1], headY);
    head(*s, 0, 40, headX[0], headY - 48);
    drawCentred(*s, 236, 330, 445 - 19 - 160);
    draw(*s, 398, 300, 228);
    draw(*s, 386 + 7, 280 - bank->width(393), 6);
    draw(*s, 386 + 1, 360, 6);
    draw(*s, 386 + 1, 320 - bank->width(387) / 2, 12);
    draw(*s, 386, 290, 43), draw(*s, 388, 303, 43), draw(*s, 386 + 4, 324, 43), draw(*s, 386 + 2, 337, 43);
    draw(*s, 396, 285 - bank->width(396) * 2, 24), draw(*s, 396, 285 - bank->width(396), 24);
    drawCentred(*s, 424, 449, 9 + bank->height(424) / 2);
    s->unlock();
    // The zooms read the finished scene, so they come after the unlock.
    writePng(out + "/scene.png", *s);
    writeZoom(out + "/net-zoom.png", *s, 250, 220, 140, 230, 3);
    writeZoom(out + "/toolbar-zoom.png", *s, 400, 0, 240, 34, 4);
    s->lock();
    for (int n : {397, 409, 410, 411, 412, 413}) {  // every button pressed
        const int xs[] = {10, 621, 572, 586, 603, 547};
        // Image 397 takes xs[0]; 409 to 413 take xs[n − 408], so 411 goes to x = 586.
        draw(*s, n, xs[n == 397 ? 0 : n - 408], 8);
    }
    s->unlock();
    writeZoom(out + "/toolbar-pressed-zoom.png", *s, 400, 0, 240, 34, 4);

    // The result screen over the match.
    s->lock();
    // The result screen is drawn over the match without clearing it.
    drawCentred(*s, 431, 320, 240 - 4 * bank->height(431));
    drawCentred(*s, 401, 320, 240 - 2 * bank->height(401));
    const int labels[3] = {414, 415, 421};
    for (int i = 0; i < 3; ++i) {
        // Rows lie two label heights apart, starting at the screen's middle.
        const int y = 240 + 2 * i * bank->height(labels[i]);
        draw(*s, labels[i], 320 - 2 * bank->width(labels[i]) / 3, y);
        const int digits[4] = {3, 0, 0, 0};
        int x = bank->width(labels[i]) / 3 + 10 + 320;
        // The digits 3, 0, 0, 0 are drawn as images 386 + digit, each advancing by its own width.
        for (int d : digits) {
            draw(*s, 386 + d, x, y);
            x += bank->width(386 + d);
        }
    }
    s->unlock();
    writePng(out + "/result.png", *s);

    s->lock();
    // Tiles 354 to 369 cover the whole surface, hiding the match and result screen.
    beach(*s, 354);
    s->unlock();
    writePng(out + "/title.png", *s);

    // Every head frame at its hot spot (red mark), 20 a page.
    for (int page = 0; page < 6; ++page) {
        s->lock();
        s->fill(0xE9D29A);
        s->fillRect(0x9DC8E8, ORect(0, 0, 639, 239));
        for (int i = 0; i < 20; ++i) {
            // Pages 0–2 and 3–5 show frames 0–19, 20–39 and 40–56; the break stops at 57.
            const int k = page % 3 * 20 + i;
            if (k >= 57) break;
            const int side = page < 3 ? 1 : 0;
            // A 5 × 4 grid with cells 128 × 116, the first hot spot at (64, 80).
            const int x = 64 + (i % 5) * 128, y = 80 + (i / 5) * 116;
            head(*s, side, k, x, y);
            // A seven-pixel red cross marks the hot spot, drawn after the frame so it stays
            // visible.
            s->fillRect(0xFF0000, ORect(x - 3, y, x + 3, y));
            s->fillRect(0xFF0000, ORect(x, y - 3, x, y + 3));
            char label[8];
            // At most two digits, well within the eight-byte buffer.
            snprintf(label, sizeof label, "%d", k);
            text(*s, label, x - 60, y - 60, 0x000000);
        }
        s->unlock();
        writePng(out + "/heads" + std::to_string(page) + ".png", *s);
        // Both zooms cover only the left half: the top and bottom 320 × 240 quarters.
        writeZoom(out + "/heads" + std::to_string(page) + "-zoom.png", *s, 0, 0, 320, 240, 3);
        writeZoom(out + "/heads" + std::to_string(page) + "-zoom2.png", *s, 0, 240, 320, 240, 3);
    }

    // The sheet: ball, HUD, banners, skin and font.
    s->lock();
    s->fill(0x7FB8E0);
    s->fillRect(0xFFFFFF, ORect(0, 300, 639, 479));
    // Four images from 236, 46 pixels apart.
    for (int i = 0; i < 4; ++i) draw(*s, 236 + i, 10 + i * 46, 10);
    // Fractions 0, 0 take the sub-pixel path, so these land one pixel right and down.
    draw(*s, 403, 200, 10, 0, 0);
    draw(*s, 404, 290, 10, 0, 0);
    draw(*s, 407, 400, 20, 0, 0);
    draw(*s, 408, 480, 20, 0, 0);
    int x = 10;
    for (int i = 386; i <= 396; ++i) {
        draw(*s, i, x, 60);
        x += bank->width(i);
    }
    draw(*s, 400, 220, 55);
    draw(*s, 402, 440, 55);
    draw(*s, 414, 10, 110), draw(*s, 415, 150, 110), draw(*s, 421, 300, 110);
    for (int i = 0; i < 4; ++i) draw(*s, 422 + i, 10 + i * 100, 140);
    for (int i = 0; i < 5; ++i) draw(*s, 426 + i, 10 + i * 100, 165);
    draw(*s, 416, 10, 190), draw(*s, 420, 250, 190);
    draw(*s, 235, 400, 300);
    // One 256-entry palette per button state, in the order of the labels below.
    uint32_t palettes[4][256];
    makeColourRamp(0x4040FF, palettes[0]);
    makeLightRamp(0x666666, palettes[1]);
    makeColourRamp(0x40FF40, palettes[2]);
    makeDarkRamp(0x40FF40, palettes[3]);
    const uint32_t textColours[4] = {0x4040FF, 0xCCCCCC, 0x208020, 0x104010};
    for (int st = 0; st < 4; ++st) {
        const int bx = 10 + st * 95, by = 310;
        // A wide bevel with its label and a small square one with "A", then images 8 to 11 across
        // in the same palette.
        bevel(*s, bx, by, bx + 85, by + 31, palettes[st]);
        text(*s, st == 0 ? "Ok" : st == 1 ? "Disabled" : st == 2 ? "Focused" : "Pressed", bx + 20, by + 11, textColours[st]);
        bevel(*s, bx, by + 40, bx + 17, by + 57, palettes[st]);
        text(*s, "A", bx + 6, by + 44, textColours[st]);
        paletted(*s, 8, bx + 25, by + 42, palettes[st]);
        paletted(*s, 9, bx + 42, by + 42, palettes[st]);
        paletted(*s, 10, bx + 59, by + 42, palettes[st]);
        paletted(*s, 11, bx + 76, by + 42, palettes[st]);
    }
    // A group box.
    {
        const int x1 = 10, y1 = 380, x2 = 380, y2 = 470;
        // A frame from corners 0 to 3, with edges repeating the corner colours as in `bevel`, but
        // without filling the centre.
        paletted(*s, 0, x1, y1, palettes[0]);
        s->drawLine(x1 + bank->width(0), y1, x2 - bank->width(0), y1, s->colourAt(x1 + bank->width(0) - 1, y1));
        s->drawLine(x1, y1 + bank->height(0), x1, y2 - bank->height(0), s->colourAt(x1, y1 + bank->height(0) - 1));
        paletted(*s, 1, x2 - bank->width(1) + 1, y1, palettes[0]);
        s->drawLine(x2, y1 + bank->height(1), x2, y2 - bank->height(1), s->colourAt(x2, y1 + bank->height(1) - 1));
        paletted(*s, 2, x1, y2 - bank->height(2) + 1, palettes[0]);
        s->drawLine(x1 + bank->width(2), y2, x2 - bank->width(2), y2, s->colourAt(x1 + bank->width(2) - 1, y2));
        paletted(*s, 3, x2 - bank->width(3) + 1, y2 - bank->height(3) + 1, palettes[0]);
        // A white gap over the top edge, drawn before the title so the title sits on it.
        s->fillRect(0xFFFFFF, ORect(x1 + 10, y1 - 5, x1 + 60, y1 + 6));
        text(*s, "Options", x1 + 12, y1 - 5, 0x4040FF);
        // Three lines, split by the newlines, run through the glyph rule in `text` for every byte,
        // high bytes included.
        text(*s, "The quick brown fox jumps over the lazy dog. 0123456789\n"
                 "Voil\x85 un \x82t\x82 tr\x8As s\x96r: \x83 \x88 \x8C \x93 \x97 \x87 \x80 \x90 \xB7 \xD2 \xD4!\n"
                 "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ \x86\x8B\x8F\x92 \xAE\xAF",
             x1 + 10, y1 + 12, 0x4040FF);
    }
    s->unlock();
    writePng(out + "/sheet.png", *s);
    writeZoom(out + "/font-zoom.png", *s, 10, 375, 320, 60, 3);
    writeZoom(out + "/ball-zoom.png", *s, 0, 0, 320, 90, 3);
    // Surface and bank are freed only after all files are written.
    delete s;
    delete bank;
    return 0;
}
