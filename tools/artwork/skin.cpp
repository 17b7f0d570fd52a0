// The dialog skin: group-box corners, the four corners of a button's
// bevel, check boxes and radio buttons. They are paletted: each pixel is a
// brightness 0..254 that the theme maps through the colour ramp of the
// control's state (blue normal, grey disabled, green focused, dark green
// pressed), so one set of pictures serves all four looks. Grey canvases
// stand for the brightness: 0 black .. 1 white.
#include <cmath>

#include "tools/artwork/artwork.h"

namespace art {

namespace {

Rgba level(float v, float alpha = 1) { return Rgba{v, v, v, alpha}; }

// A button of 16 x 16 whose four 8 x 8 quarters are the bevel corners. The
// toolkit stretches them: a top band row takes the colour of the corner's
// last column, a side band column that of the corner's last row, the face
// that of the bottom-right corner's first pixel. So the rows carry the
// light from above, and the face stays a plain bright tone that the dark
// text of every state reads on.
constexpr int BEVEL = 8;
constexpr float FACE = 0.88f;

Canvas bevelButton() {
    const int size = 2 * BEVEL;
    Canvas c(size, size);
    const Shape outer = roundedRect(0, 0, float(size), float(size), 6.5f);
    const Shape inner = roundedRect(1, 1, float(size) - 1, float(size) - 1, 5.5f);
    c.fill(outer, level(0.22f));
    // Top half: a bright rim, then light fading to the face; bottom half:
    // the face darkening toward the lower rim.
    c.fill(inner, [](float, float y) {
        if (y < 2) return level(1.0f);
        if (y < BEVEL) return level(0.97f + (FACE - 0.97f) * (y - 2) / float(BEVEL - 2));
        return level(FACE + (0.62f - FACE) * clamp01((y - float(BEVEL)) / float(BEVEL - 2)));
    });
    // A lit left edge and a shaded right edge inside the outline.
    c.fill(intersect(inner, Shape{[](float x, float) { return x - 2.f; }, Box{0, 0, 3, 16}}), level(0.96f, 0.8f));
    c.fill(intersect(inner, Shape{[](float x, float) { return 14.f - x; }, Box{13, 0, 16, 16}}), level(0.6f, 0.7f));
    return c;
}

// A group-box frame of 16 x 16: a thin rounded line, whose edges the
// toolkit continues from the corner's end pixels.
Canvas groupFrame() {
    Canvas c(16, 16);
    c.fill(ring(roundedRect(0.5f, 0.5f, 15.5f, 15.5f, 6), 1), level(0.62f));
    return c;
}

Canvas checkBox(bool on) {
    Canvas c(13, 13);
    c.fill(roundedRect(0, 0, 13, 13, 3), level(0.25f));
    c.fill(roundedRect(1, 1, 12, 12, 2), linear(0, 1, level(1), 0, 12, level(0.86f)));
    if (on) c.fill(polyline({{3.2f, 6.6f}, {5.6f, 9.2f}, {10.2f, 3.4f}}, 2.1f), level(0.12f));
    return c;
}

Canvas radioButton(bool on) {
    Canvas c(13, 13);
    c.fill(circle(6.5f, 6.5f, 6.5f), level(0.25f));
    c.fill(circle(6.5f, 6.5f, 5.5f), linear(0, 1, level(1), 0, 12, level(0.86f)));
    if (on) {
        c.fill(circle(6.5f, 6.5f, 3.1f), level(0.12f));
        c.fill(circle(5.6f, 5.6f, 1.0f), level(0.7f, 0.8f));
    }
    return c;
}

}  // namespace

void drawSkin(Artwork& a) {
    const Canvas frame = groupFrame();
    const Canvas bevel = bevelButton();
    for (int corner = 0; corner < 4; ++corner) {
        const int x = corner % 2 ? 8 : 0, y = corner / 2 ? 8 : 0;
        a.set(IMG_GROUP_CORNERS + corner, palettedPicture(frame.cropped(x, y, 8, 8)));
        a.set(IMG_BEVEL + corner, palettedPicture(bevel.cropped(x, y, BEVEL, BEVEL)));
    }
    a.set(IMG_CHECK_OFF, palettedPicture(checkBox(false)));
    a.set(IMG_CHECK_ON, palettedPicture(checkBox(true)));
    a.set(IMG_RADIO_OFF, palettedPicture(radioButton(false)));
    a.set(IMG_RADIO_ON, palettedPicture(radioButton(true)));
}

}  // namespace art
