/*
 * Places a toolbar button, shows or hides it by state, and tests a window point against its
 * picture's bounds.
 */
#include "match/button.h"

#include "engine/bank.h"
#include "engine/screen.h"

void GButton::setup(int16_t frameNumber, int16_t px, int16_t py) {
    place(frameNumber, px, py);
    setState(0);
}

void GButton::attachTo(OEngine* engine) {
    if (engine && engine->clips) engine->clips->append(this);
}

void GButton::setState(uint8_t value) {
    state = value;
    if (value == 0 || value == 1) visible = 0;
    else if (value == 2) visible = 1;
}

bool GButton::hitTest(int16_t px, int16_t py, const OResourceBank* bank) const {
    if (frame < 0 || !bank) return false;
    // Positions are kept times 256; the box runs inclusive from left to left + w - 1.
    const int left = x >> 8, top = y >> 8;
    const int w = bank->width(image()), h = bank->height(image());
    return left <= px && px <= left + w - 1 && top <= py && py <= top + h - 1;
}
