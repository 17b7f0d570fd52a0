#include "engine/window.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/seal/music.h"

OWindow::OWindow() = default;

OWindow::~OWindow() {
    delete music;
    music = nullptr;
    releaseDisplay();
    delete surface;
    surface = nullptr;
}

int OWindow::openHeadless(int16_t w, int16_t h) {
    pointerDown = 0;
    if (!music) music = OMusic::create(1);
    width = w;
    height = h;
    if (!surface) surface = OSurface::create(w, h, 24);
    if (onCreate()) return 1;
    onDestroy();
    return 0;
}

void OWindow::present(const ORect& r) {
    if (!surface) return;
    int left = std::max<int>(r.left, 0), right = std::min<int>(r.right + 1, surface->width - 1);
    int top = std::max<int>(r.top, 0), bottom = std::min<int>(r.bottom + 1, surface->height - 1);
    if (left > right || top > bottom) return;
    ++presentCount;
    lastPresented = ORect(left, top, right, bottom);
    if (xw) {
        surface->lock();
        presentToDisplay(left, top, right, bottom);
        surface->unlock();
    }
}
