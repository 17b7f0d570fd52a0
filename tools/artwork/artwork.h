// The artwork tool draws every picture of the game and synthesises its
// sounds at build time. Each group of pictures has a file of its own and
// fills its image numbers of the bank; main.cpp runs them all in order
// and writes the archive and the WAV files.
#pragma once
#include <string>
#include <vector>

#include "tools/artwork/canvas.h"
#include "tools/artwork/font.h"
#include "tools/artwork/layout.h"
#include "tools/artwork/picture.h"

namespace art {

// What every group draws with.
struct Fonts {
    Font sans;      // the dialog font
    Font bold;      // lettering: HUD, banners, labels, marks, title
};

class Artwork {
public:
    explicit Artwork(Fonts& f) : fonts(f), pictures(IMAGE_COUNT) {}
    Fonts& fonts;
    std::vector<Picture> pictures;
    // The beach without its buttons, kept for the pressed buttons' backdrop.
    Canvas beachBase;

    void set(int n, Picture p) { pictures[size_t(n)] = std::move(p); }
    bool has(int n) const { return pictures[size_t(n)].width > 0; }
    // A picture that cannot be what the game needs: the tool fails.
    void fault(const std::string& message);
    bool faulty = false;
};

// The groups, in image order.
void drawSkin(Artwork& a);        // 0-11: group box, bevel, check and radio
void drawDialogFont(Artwork& a);  // 12-234
void drawLogo(Artwork& a);        // 235
void drawBall(Artwork& a);        // 236-239
void drawHeads(Artwork& a);       // 240-353
void drawScenery(Artwork& a);     // 354-385: title and beach tiles
void drawHud(Artwork& a);         // 386-396 digits, banners, labels, marks
void drawToolbar(Artwork& a);     // 397, 409-413: pressed buttons
void drawSprites(Artwork& a);     // 398, 399, 403-408: court pieces, ship, decor, shadows

// Pieces that more than one group paints.

// A game-screen button at its place, resting or pressed, onto a canvas
// whose top-left pixel is screen (dx, dy).
void paintButton(Canvas& c, const ButtonPlace& place, bool pressed, Fonts& fonts, int dx = 0, int dy = 0);
// The net's pole and its band, onto a canvas whose top-left pixel is
// screen (dx, dy).
void paintNetPost(Canvas& c, float dx, float dy);
void paintNetBand(Canvas& c, float dx, float dy);
// Island 0 (left) or 1 (right), as its sprite shows it.
Canvas paintDecor(int which);

// A head at any size onto a canvas, for the title picture: centre (x, y),
// side 1 left (facing right) or 0 right, scale 1 = in-game size.
void paintHeadPortrait(Canvas& c, float x, float y, float scale, int side, int mood);
// A ball of the given radius with rotation `angle` (radians).
void paintBallAt(Canvas& c, float x, float y, float radius, float angle);

// Bold lettering with an outline and a soft shadow, cropped to its ink;
// without `trimRows` only its columns are cropped, so that lettering of
// one style and size shares its rows and baseline.
struct LetterStyle {
    float size = 24;  // em size in pixels
    Rgba top = rgb(0xFFF27A), bottom = rgb(0xFF9A1F);  // fill, top to bottom
    Rgba outline = rgb(0x3A1E6E);
    float outlineWidth = 2.5f;
    Rgba shadow = rgb(0x000000, 0.35f);
    float shadowDx = 1.5f, shadowDy = 2.5f;
    float tracking = 0;
    bool gloss = true;  // a lighter band over the upper half of the letters
};
Canvas letter(Font& font, const std::string& text, const LetterStyle& style, bool trimRows = true);

// Cuts a 640 x 480 canvas into the 4 x 4 opaque tiles of 160 x 120 from `first`.
void setTiles(Artwork& a, int first, const Canvas& whole);

}  // namespace art
