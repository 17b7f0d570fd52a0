// The display-independent half of OWindow: construction, the headless
// surface, the planning of a present and the frame wait.
#include "engine/window.h"

#include <time.h>

#include "engine/platform.h"
#include "engine/present_areas.h"
#include "engine/seal/music.h"

namespace {

int64_t monotonicMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

}  // namespace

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

void OWindow::present(const ORect& r) { presentRects(&r, 1); }

void OWindow::present(const ORectList& rects) { presentRects(rects.items, rects.count); }

void OWindow::presentRects(const ORect* rects, int count) {
    if (!surface) return;
    OPresentAreas areas;
    planPresent(rects, count, surface->width, surface->height, areas);
    if (areas.count == 0) return;
    ++presentCount;
    lastPresented = areas.bounds();
    presentedPixels += areas.pixels();
    // Presenting takes the surface's lock and leaves it unlocked, with or
    // without a display, so that a headless test sees what a player would.
    surface->lock();
    if (xw) presentToDisplay(areas);
    surface->unlock();
}

int64_t deadlineAfterIdleWait(int64_t deadline, int64_t now, int32_t period) {
    // The ticks skipped while idle would have changed nothing, the one due
    // at the first deadline the wait reached included: that tick would have
    // come before the input that ended the wait. The next tick is one
    // period after it.
    if (deadline < now) deadline += (now - deadline + period - 1) / period * period;
    return deadline + period;
}

void OWindow::skipIdleFrames() { nextFrameUs = deadlineAfterIdleWait(nextFrameUs, monotonicMicros(), framePeriodUs); }

int OWindow::waitFrame() {
    // The monotonic clock: a change of the time of day neither freezes the
    // game nor makes it race.
    frameClockUs = monotonicMicros();
    const int64_t remaining = nextFrameUs - frameClockUs;
    int result = 0;
    if (remaining > 0) {
        timespec pause{time_t(remaining / 1000000), long(remaining % 1000000) * 1000};
        // A pure sleep: the loop handles X events after it, not during it.
        if (nanosleep(&pause, nullptr) == 0) frameClockUs = monotonicMicros();
        else result = -1;
    } else {
        frameClockUs = monotonicMicros();
    }
    // A late frame is not caught up: the next deadline is one period after
    // this wait ended.
    nextFrameUs = frameClockUs + framePeriodUs;
    return result;
}
