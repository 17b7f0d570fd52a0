// PLACEHOLDER until GWindow lands; see placeholder_window.h.
#include "app/placeholder_window.h"

int GPlaceholderWindow::onCreate() {
    paint();
    return 1;
}

void GPlaceholderWindow::onTick(uint16_t periodMs) {
    (void)periodMs;
    paint();
}

void GPlaceholderWindow::paint() {
    // The fill runs between lock and unlock, and presenting comes only after the unlock.
    surface->lock();
    surface->fill(PLACEHOLDER_BACKGROUND);
    surface->unlock();
    // The corners are inclusive: a 640 by 480 window presents 0..639 by 0..479.
    present(ORect(0, 0, width - 1, height - 1));
}
