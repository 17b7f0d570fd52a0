// The maker's logo of the About dialog: a round emblem of the sun rising
// over the sea with a ball, beside the maker's name.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

void drawLogo(Artwork& a) {
    LetterStyle name;
    name.size = 34;
    name.top = rgb(0x3A8EE8);
    name.bottom = rgb(0x123A78);
    name.outline = rgb(0xFFFFFF);
    name.outlineWidth = 1.2f;
    name.shadow = rgb(0x123A78, 0.25f);
    const Canvas word = letter(a.fonts.bold, "Example", name);
    LetterStyle small = name;
    small.size = 15;
    small.top = small.bottom = rgb(0xFF8A1E);
    small.tracking = 4.5f;
    const Canvas games = letter(a.fonts.bold, "GAMES", small);
    // The canvas is as wide as the name needs, so no letter is cut off.
    Canvas c(82 + word.width() + 4, 76);
    const float cx = 38, cy = 38, r = 33;
    const Shape disc = circle(cx, cy, r);
    c.fill(grow(disc, 2.5f), rgb(0x123A78));
    c.fill(disc, linear(0, cy - r, rgb(0x7CC4F6), 0, cy + 4, rgb(0xE8F6FD)));
    c.fill(intersect(disc, circle(cx, cy + 6, 15)), radial(cx - 4, cy + 2, 18, rgb(0xFFF6C0), rgb(0xFFB52E)));
    const Shape sea = Shape{[cy](float x, float y) { return cy + 8 + 2 * std::sin(x / 5) - y; }, Box{0, cy, 80, 80}};
    c.fill(intersect(disc, sea), linear(0, cy + 6, rgb(0x2A9FD6), 0, cy + r, rgb(0x1670C0)));
    for (int i = 0; i < 3; ++i)
        c.fill(intersect(disc, capsule(cx - 18 + float(i) * 12, cy + 16 + float(i % 2) * 5, cx - 10 + float(i) * 12,
                                       cy + 16 + float(i % 2) * 5, 1.6f)),
               rgb(0xFFFFFF, 0.8f));
    paintBallAt(c, cx + 17, cy - 13, 8, 0.3f);

    c.draw(word, 82, 8);
    c.draw(games, 84 + (word.width() - games.width()) / 2, 50);
    a.set(IMG_LOGO, maskedPicture(c));
}

}  // namespace art
