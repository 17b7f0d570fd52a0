// Words and numbers of the game screen: the score digits (a sprite font,
// every glyph 17 rows high), the result banners and verdicts, the bonus
// and total labels, the World Cup's stage banners, and the level and stage
// marks beside the score board. All bold, outlined lettering, masked so
// their soft edges blend with whatever lies below.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

void drawDigits(Artwork& a) {
    LetterStyle s;
    s.size = 17.5f;
    s.top = rgb(0xFFFFFF);
    s.bottom = rgb(0xFFE46A);
    s.outline = rgb(0x16123A);
    s.outlineWidth = 1.8f;
    s.shadow = rgb(0, 0);
    s.gloss = false;
    // All glyphs share rows: the digits' ink, top to bottom, sets the 17.
    std::vector<Canvas> glyphs;
    const char* texts[11] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-"};
    for (const char* t : texts) glyphs.push_back(letter(a.fonts.bold, t, s, false));
    int top = glyphs[0].height(), bottom = -1, widest = 0;
    for (int i = 0; i < 10; ++i) {
        widest = std::max(widest, glyphs[size_t(i)].width());
        for (int y = 0; y < glyphs[size_t(i)].height(); ++y)
            for (int x = 0; x < glyphs[size_t(i)].width(); ++x)
                if (glyphs[size_t(i)].at(x, y)[3] > 0.004f) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
    }
    const int extra = HUD_GLYPH_HEIGHT - (bottom - top + 1);
    top -= extra / 2;  // centre the ink in the 17 rows
    for (int i = 0; i < 11; ++i) {
        const Canvas& g = glyphs[size_t(i)];
        // Digits take one width, so that numbers do not jiggle as they count.
        const int w = i < 10 ? widest + 1 : g.width() + 1;
        Canvas cell(w, HUD_GLYPH_HEIGHT);
        cell.draw(g, (w - g.width()) / 2, -top);
        a.set(IMG_HUD_DIGITS + i, maskedPicture(cell));
    }
}

LetterStyle bannerStyle(uint32_t top, uint32_t bottom, uint32_t outline, float size) {
    LetterStyle s;
    s.size = size;
    s.top = rgb(top);
    s.bottom = rgb(bottom);
    s.outline = rgb(outline);
    s.outlineWidth = size / 11;
    s.shadowDx = size / 22;
    s.shadowDy = size / 14;
    return s;
}

// Lines of lettering stacked and centred.
Canvas stack(const std::vector<Canvas>& lines, int gap) {
    int w = 0, h = 0;
    for (const Canvas& l : lines) {
        w = std::max(w, l.width());
        h += l.height() + gap;
    }
    h -= gap;
    Canvas out(w, h);
    int y = 0;
    for (const Canvas& l : lines) {
        out.draw(l, (w - l.width()) / 2, y);
        y += l.height() + gap;
    }
    return out;
}

}  // namespace

void drawHud(Artwork& a) {
    Font& bold = a.fonts.bold;
    drawDigits(a);

    // Result banners: the same words and height in a sunny and a cool look.
    // The game stacks them by their heights (a won match puts the banner's
    // centre four heights above the middle), so these sizes keep the rows
    // clear of the score board and of each other.
    a.set(IMG_BANNER_WON, maskedPicture(letter(bold, "GAME OVER", bannerStyle(0xFFF27A, 0xFF8A1E, 0x3A1763, 30))));
    a.set(IMG_BANNER_LOST, maskedPicture(letter(bold, "GAME OVER", bannerStyle(0xD8F4FF, 0x4C8FE8, 0x101C4A, 30))));
    a.set(IMG_VERDICT_WON, maskedPicture(letter(bold, "YOU WIN!", bannerStyle(0xE9FF9A, 0x2FBF3A, 0x0E3A14, 40))));
    a.set(IMG_VERDICT_LOST, maskedPicture(letter(bold, "YOU LOSE", bannerStyle(0xFFD0C0, 0xE8402E, 0x4A0E0A, 40))));

    // Labels beside the bonus values: 22 rows at most, since a cup won at
    // once after start-up spaces them by the height of image 0.
    const LetterStyle label = bannerStyle(0xFFFFFF, 0xBFE6FF, 0x10204A, 17.5f);
    a.set(IMG_LABEL_WIN_BONUS, maskedPicture(letter(bold, "WIN BONUS", label)));
    a.set(IMG_LABEL_TIME_BONUS, maskedPicture(letter(bold, "TIME BONUS", label)));
    a.set(IMG_LABEL_TOTAL, maskedPicture(letter(bold, "TOTAL", bannerStyle(0xFFF27A, 0xFFB52E, 0x3A1763, 17.5f))));

    // Stage banners of the World Cup, with the opponent's level.
    const char* levels[5] = {"EasyRide", "Novice", "Expert", "Expert", "Master"};
    for (int stage = 0; stage < 5; ++stage) {
        char title[32], against[32];
        snprintf(title, sizeof title, stage == 4 ? "FINAL" : "STAGE %d", stage + 1);
        snprintf(against, sizeof against, "vs. %s", levels[stage]);
        const Canvas cup = letter(bold, "WORLD CUP", bannerStyle(0xFFFFFF, 0xBFE6FF, 0x10204A, 22));
        const Canvas big = letter(bold, title, bannerStyle(0xFFF27A, 0xFF8A1E, 0x3A1763, 46));
        const Canvas vs = letter(bold, against, bannerStyle(0xFFFFFF, 0xD8F4FF, 0x10204A, 18));
        a.set(IMG_CUP_BANNERS + stage, maskedPicture(stack({cup, big, vs}, -2)));
    }

    // Level marks beside the score board (centred on x 449 from row 9),
    // coloured from easy green to master red.
    const char* names[4] = {"EasyRide", "Novice", "Expert", "Master"};
    const uint32_t tops[4] = {0xD8FFB0, 0xC8ECFF, 0xFFE9A8, 0xFFC8C0};
    const uint32_t bottoms[4] = {0x3FBF3A, 0x3A8FE8, 0xFF9A1F, 0xE8402E};
    for (int level = 0; level < 4; ++level)
        a.set(IMG_LEVEL_MARKS + level,
              maskedPicture(letter(bold, names[level], bannerStyle(tops[level], bottoms[level], 0x10204A, 16))));
    for (int stage = 0; stage < 5; ++stage) {
        char text[16];
        snprintf(text, sizeof text, "Stage %d", stage + 1);
        const Canvas word = letter(bold, text, bannerStyle(0xFFF27A, 0xFFB52E, 0x3A1763, 16));
        // A little cup before the word.
        Canvas mark(word.width() + 15, std::max(word.height(), 19));
        const float cy = float(mark.height()) / 2 - 1;
        const Shape cupShape = unite(unite(roundedRect(2, cy - 6, 11, cy + 1, 3), roundedRect(5, cy, 8, cy + 5, 0)),
                                     roundedRect(3, cy + 5, 10, cy + 7, 1));
        const Shape handles = unite(ring(circle(2.5f, cy - 3, 2.2f), 1.2f), ring(circle(10.5f, cy - 3, 2.2f), 1.2f));
        mark.fill(grow(unite(cupShape, handles), 1.4f), rgb(0x3A1763));
        mark.fill(unite(cupShape, handles), linear(0, cy - 6, rgb(0xFFF27A), 0, cy + 7, rgb(0xE0A010)));
        mark.draw(word, 15, (mark.height() - word.height()) / 2);
        a.set(IMG_STAGE_MARKS + stage, maskedPicture(mark));
    }
}

}  // namespace art
