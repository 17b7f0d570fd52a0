// How long a press takes to reach the screen, on the display $DISPLAY:
// presses made through XTest at random moments (so at random phases of
// the game's frame), each timed from the moment it is sent to the first
// picture in which the band (the pressed side, where the player's feet
// are) differs from before the press, as the server's damage events show
// it. press_latency.sh runs it beside the games. Not run by ctest.
//
//     build/release/press_latency [-n PRESSES] [-p] BAND KEY1 KEY2
//
// BAND is X,Y,W,H in screen coordinates. Key presses alternate between
// KEY1 and KEY2 (X keysym names, walking the player one way and back);
// with -p, a press of button 1 where the pointer stands follows each key
// press (the pointer is never moved here, so no motion comes with it).
// Each press waits until the band has stood still for a while, then for a
// random moment; it is held until its picture has come and a little more,
// so that the player moves, then let go. PRESSES of each kind (250 by
// default). Prints one line per press ("key 23.4" in ms, or "key missed"
// when nothing changed within 250 ms), then for each kind "summary key
// P50 P90 P99 SEEN MISSED". Status 1 when the display cannot be used.
#include <poll.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

namespace {

// A band stands still once it has not changed for this long.
constexpr int QUIET_MS = 150;
// The moment of a press: this much at most after the band stood still,
// more than two frames of any of the games.
constexpr int SPREAD_MS = 70;
// A press is held this much longer than its picture took to come.
constexpr int KEY_HOLD_MS = 60, POINTER_HOLD_MS = 150;
// A press not seen by then was ignored (a game that takes no input between
// its points, a player against a wall): it counts as missed, not as a time.
constexpr int MISS_MS = 250;

int64_t nowUs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

struct Band {
    int x = 0, y = 0, w = 0, h = 0;
};

class Watcher {
public:
    Watcher(Display* display, const Band& watched) : d(display), band(watched) {}

    bool start() {
        int errorBase = 0, testBase = 0, major = 0, minor = 0;
        if (!XDamageQueryExtension(d, &damageBase, &errorBase) ||
            !XTestQueryExtension(d, &testBase, &errorBase, &major, &minor))
            return false;
        // The root's damage covers every window on the screen: the games
        // draw in windows of their own, some in child windows.
        damage = XDamageCreate(d, DefaultRootWindow(d), XDamageReportNonEmpty);
        last = grab();
        lastChangeUs = nowUs();
        return !last.empty();
    }

    // Reads every event until the time given, noting when the band last
    // changed; true as soon as it differs from `reference` (when given).
    bool watchUntil(int64_t untilUs, const std::vector<uint8_t>* reference) {
        for (;;) {
            // Every event queued is handled before the connection is watched
            // again: XPending reads the connection only once the queue is empty.
            while (XPending(d) > 0) {
                XEvent e;
                XNextEvent(d, &e);
                if (e.type != damageBase + XDamageNotify) continue;
                XDamageSubtract(d, damage, None, None);
                std::vector<uint8_t> now = grab();
                if (now != last) {
                    last.swap(now);
                    lastChangeUs = nowUs();
                }
                if (reference && last != *reference) return true;
            }
            const int64_t left = untilUs - nowUs();
            if (left <= 0) return false;
            pollfd p{ConnectionNumber(d), POLLIN, 0};
            poll(&p, 1, int((left + 999) / 1000));
        }
    }

    // Waits until the band has stood still for QUIET_MS.
    void awaitQuiet() {
        while (nowUs() - lastChangeUs < QUIET_MS * 1000) watchUntil(lastChangeUs + QUIET_MS * 1000, nullptr);
    }

    const std::vector<uint8_t>& picture() const { return last; }
    int64_t lastChange() const { return lastChangeUs; }

private:
    Display* d;
    Band band;
    Damage damage = 0;
    int damageBase = 0;
    std::vector<uint8_t> last;
    int64_t lastChangeUs = 0;

    std::vector<uint8_t> grab() {
        XImage* image = XGetImage(d, DefaultRootWindow(d), band.x, band.y, unsigned(band.w), unsigned(band.h),
                                  AllPlanes, ZPixmap);
        if (!image) return {};
        const size_t size = size_t(image->bytes_per_line) * size_t(image->height);
        std::vector<uint8_t> bytes(image->data, image->data + size);
        XDestroyImage(image);
        return bytes;
    }
};

struct Kind {
    const char* name;
    std::vector<double> ms;
    int missed = 0;
};

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p / 100 * double(values.size())));
    return values[i];
}

bool parseNumbers(const char* text, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        const long v = strtol(text, &end, 10);
        if (end == text || v < 0 || v > 100000) return false;
        out[i] = int(v);
        if (i + 1 < count && *end++ != ',') return false;
        text = end;
        if (i + 1 == count && *end) return false;
    }
    return true;
}

int usage() {
    fputs("usage: press_latency [-n PRESSES] [-p] X,Y,W,H KEY1 KEY2\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int presses = 250;
    bool pointer = false;
    int i = 1;
    for (; i < argc && argv[i][0] == '-'; ++i) {
        if (!strcmp(argv[i], "-n") && i + 1 < argc) {
            presses = atoi(argv[++i]);
            if (presses <= 0) return usage();
        } else if (!strcmp(argv[i], "-p")) {
            pointer = true;
        } else {
            return usage();
        }
    }
    int bandNumbers[4];
    if (argc - i != 3 || !parseNumbers(argv[i], bandNumbers, 4) || bandNumbers[2] == 0 || bandNumbers[3] == 0)
        return usage();
    const Band band{bandNumbers[0], bandNumbers[1], bandNumbers[2], bandNumbers[3]};

    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fputs("press_latency: cannot open the display\n", stderr);
        return 1;
    }
    KeyCode keys[2];
    for (int k = 0; k < 2; ++k) {
        const KeySym sym = XStringToKeysym(argv[i + 1 + k]);
        keys[k] = sym == NoSymbol ? 0 : XKeysymToKeycode(d, sym);
        if (!keys[k]) {
            fprintf(stderr, "press_latency: no key %s on this display\n", argv[i + 1 + k]);
            return 1;
        }
    }
    Watcher watcher(d, band);
    if (!watcher.start()) {
        fputs("press_latency: the display lacks XTest or DAMAGE, or the band lies off the screen\n", stderr);
        return 1;
    }

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> spread(0, SPREAD_MS * 1000);
    Kind keyKind{"key", {}, 0}, pointerKind{"pointer", {}, 0};
    // One press: waits for stillness and a random moment, presses, watches
    // for its picture, holds a little longer and lets go.
    auto press = [&](Kind& kind, auto down, auto up, int holdMs) {
        // A change before the moment (something else moving) starts the wait again.
        for (;;) {
            watcher.awaitQuiet();
            const int64_t stillSince = watcher.lastChange();
            watcher.watchUntil(nowUs() + spread(random), nullptr);
            if (watcher.lastChange() == stillSince) break;
        }
        const std::vector<uint8_t> before = watcher.picture();
        const int64_t sent = nowUs();
        down();
        XFlush(d);
        const bool seen = watcher.watchUntil(sent + MISS_MS * 1000, &before);
        const int64_t took = nowUs() - sent;
        if (seen) {
            kind.ms.push_back(double(took) / 1000);
            printf("%s %.1f\n", kind.name, double(took) / 1000);
        } else {
            ++kind.missed;
            printf("%s missed\n", kind.name);
        }
        fflush(stdout);
        watcher.watchUntil(nowUs() + holdMs * 1000, nullptr);
        up();
        XFlush(d);
    };
    for (int n = 0; n < presses; ++n) {
        const KeyCode key = keys[n % 2];
        press(keyKind, [&] { XTestFakeKeyEvent(d, key, True, CurrentTime); },
              [&] { XTestFakeKeyEvent(d, key, False, CurrentTime); }, KEY_HOLD_MS);
        if (pointer)
            press(pointerKind, [&] { XTestFakeButtonEvent(d, 1, True, CurrentTime); },
                  [&] { XTestFakeButtonEvent(d, 1, False, CurrentTime); }, POINTER_HOLD_MS);
    }
    for (const Kind* kind : {&keyKind, &pointerKind}) {
        if (kind == &pointerKind && !pointer) continue;
        printf("summary %s %.1f %.1f %.1f %zu %d\n", kind->name, percentile(kind->ms, 50), percentile(kind->ms, 90),
               percentile(kind->ms, 99), kind->ms.size(), kind->missed);
    }
    XCloseDisplay(d);
    return 0;
}
