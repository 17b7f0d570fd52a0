// The X11 side of OWindow. Not yet connected to a display: the window runs
// headless until the X implementation lands here.
#include "engine/window.h"

int OWindow::create(const char*, const char*, int16_t w, int16_t h, int) { return openHeadless(w, h); }
int OWindow::run() {
    onDestroy();
    return 0;
}
void OWindow::show(int on) {
    if (on) onShow();
    else onHide();
}
void OWindow::setTitle(const char*, ...) {}
void OWindow::setGeometry(int16_t px, int16_t py, int16_t w, int16_t h) {
    if (w) width = w;
    if (h) height = h;
    x = px;
    y = py;
}
int OWindow::waitFrame() { return 0; }
void OWindow::presentToDisplay(int, int, int, int) {}
void OWindow::releaseDisplay() {}
