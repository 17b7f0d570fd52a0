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
    finishSession();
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

int64_t nextDeadline(int64_t deadline, int64_t now, int32_t period) {
    if (deadline > now) return deadline;
    return deadline + ((now - deadline) / period + 1) * period;
}

void OWindow::startFrameGrid() {
    // The grid takes the loop's phase: its first deadline is the moment the
    // loop starts, so the first frame is due at once and every later one a
    // whole number of periods after it. Deadlines on whole multiples of the
    // period on the clock itself would fall where other periodic wake-ups of
    // the system fall too, and the game and its X server cost measurably
    // more there.
    nextFrameUs = monotonicMicros();
}

void OWindow::skipIdleFrames() { nextFrameUs = nextDeadline(nextFrameUs, monotonicMicros(), framePeriodUs); }

int OWindow::waitFrame() {
    // The monotonic clock: a change of the time of day neither freezes the
    // game nor makes it race. The sleep runs to the deadline itself, so the
    // time the wake-up takes does not push the frames later and later.
    frameClockUs = monotonicMicros();
    if (nextFrameUs > frameClockUs) {
        const timespec until{time_t(nextFrameUs / 1000000), long(nextFrameUs % 1000000) * 1000};
        // A pure sleep: the loop handles X events after it, not during it.
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) != 0) return -1;
        frameClockUs = monotonicMicros();
    }
    // A late frame is not caught up: the deadlines it missed are skipped.
    nextFrameUs = nextDeadline(nextFrameUs, frameClockUs, framePeriodUs);
    return 0;
}

void OWindow::finishSession() {
    if (sessionFinished) return;
    sessionFinished = true;
    onDestroy();
}
