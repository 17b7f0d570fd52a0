// The game screen's buttons: the menu button at the top left and the
// toolbar at the top right (postcard, help, iconify, sound, exit). Their
// resting look is painted into the beach picture; the pressed look is an
// opaque image of exactly the button's place, cut from the same beach
// with the button drawn pressed, so its outline and corners match the
// resting button pixel for pixel and only the face changes.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

const Rgba OUTLINE = rgb(0x1A2D5A);
const Rgba ICON = rgb(0x1E3C86);

void icon(Canvas& c, int image, float x, float y, float w, float h, Fonts& fonts) {
    const float cx = x + w / 2, cy = y + h / 2;
    switch (image) {
        case 413: {  // postcard: an envelope
            const Shape card = roundedRect(cx - 7, cy - 4.5f, cx + 7, cy + 4.5f, 1);
            c.fill(grow(card, 0.9f), ICON);
            c.fill(card, rgb(0xFFFFFF));
            c.fill(polyline({{cx - 6.2f, cy - 3.6f}, {cx, cy + 0.8f}, {cx + 6.2f, cy - 3.6f}}, 1.2f), ICON);
            c.fill(roundedRect(cx + 3, cy + 0.5f, cx + 6, cy + 3.5f, 0.3f), rgb(0xE8402E));
            break;
        }
        case 410: {  // help: a question mark
            LetterStyle s;
            s.size = 13;
            s.top = s.bottom = ICON;
            s.outlineWidth = 0.01f;
            s.shadow = rgb(0, 0);
            s.gloss = false;
            const Canvas q = letter(fonts.bold, "?", s);
            c.draw(q, int(std::lround(cx - float(q.width()) / 2)), int(std::lround(cy - float(q.height()) / 2)));
            break;
        }
        case 411:  // iconify: a bar at the bottom
            c.fill(roundedRect(cx - 4, cy + 2, cx + 4, cy + 4.5f, 1), ICON);
            break;
        case 412: {  // sound: a loudspeaker with waves
            c.fill(polygon({{cx - 5.5f, cy - 2}, {cx - 3, cy - 2}, {cx + 0.5f, cy - 5}, {cx + 0.5f, cy + 5}, {cx - 3, cy + 2}, {cx - 5.5f, cy + 2}}), ICON);
            c.fill(curve({cx + 2, cy - 2.2f}, {cx + 3.8f, cy}, {cx + 2, cy + 2.2f}, 1.1f), ICON);
            c.fill(curve({cx + 3.4f, cy - 4.4f}, {cx + 6.6f, cy}, {cx + 3.4f, cy + 4.4f}, 1.1f), ICON);
            break;
        }
        case 409:  // exit: a cross
            c.fill(capsule(cx - 4, cy - 4, cx + 4, cy + 4, 2.4f), rgb(0xC8281E));
            c.fill(capsule(cx - 4, cy + 4, cx + 4, cy - 4, 2.4f), rgb(0xC8281E));
            break;
        default: {  // the menu button: its word
            LetterStyle s;
            s.size = 12.5f;
            s.top = s.bottom = ICON;
            s.outlineWidth = 0.01f;
            s.shadow = rgb(0, 0);
            s.gloss = false;
            s.tracking = 1;
            const Canvas word = letter(fonts.bold, "MENU", s);
            c.draw(word, int(std::lround(cx - float(word.width()) / 2)), int(std::lround(cy - float(word.height()) / 2)));
        }
    }
}

}  // namespace

void paintButton(Canvas& c, const ButtonPlace& b, bool pressed, Fonts& fonts, int dx, int dy) {
    const float x = float(b.x - dx), y = float(b.y - dy), w = float(b.width), h = float(b.height);
    const float radius = b.image == IMG_MENU_PRESSED ? 6 : 4;
    c.fill(roundedRect(x, y, x + w, y + h, radius), OUTLINE);
    const Shape face = roundedRect(x + 1, y + 1, x + w - 1, y + h - 1, radius - 1);
    if (pressed) {
        c.fill(face, linear(0, y, rgb(0x86A9E2), 0, y + h, rgb(0xC2D8F7)));
        c.fill(intersect(face, roundedRect(x, y, x + w, y + 3, 0)), rgb(0x0A1A40, 0.25f));  // shade under the top rim
    } else {
        c.fill(face, linear(0, y, rgb(0xFFFFFF), 0, y + h, rgb(0xB5D0FA)));
        c.fill(intersect(face, roundedRect(x, y, x + w, y + h * 0.45f, 0)), rgb(0xFFFFFF, 0.5f));  // gloss
    }
    const float shift = pressed ? 1 : 0;
    icon(c, b.image, x + shift, y + shift, w, h, fonts);
}

void drawToolbar(Artwork& a) {
    auto pressed = [&a](const ButtonPlace& b) {
        Canvas c = a.beachBase.cropped(b.x, b.y, b.width, b.height);
        paintButton(c, b, true, a.fonts, b.x, b.y);
        a.set(b.image, opaquePicture(c));
    };
    pressed(MENU_BUTTON);
    for (const ButtonPlace& b : TOOLBAR) pressed(b);
}

}  // namespace art
