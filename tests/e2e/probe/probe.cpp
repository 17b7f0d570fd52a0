// A small program for the end-to-end tests: a real OWindow that presents a
// known pattern and writes one line to standard output for each hook the
// loop calls, so a test can check what reached which hook.
#include <poll.h>

#include <cstdio>
#include <initializer_list>

#include "engine/window.h"
#include "probe/pattern.h"

// The X headers come last: they define macros such as None and Status.
#include "engine/display_x11.h"

namespace {

class ProbeWindow : public OWindow {
public:
    int onCreate() override {
        surface->lock();
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t c = e2e::patternColour(x, y);
                uint8_t* p = surface->pixelAt(x, y);
                p[0] = uint8_t(c), p[1] = uint8_t(c >> 8), p[2] = uint8_t(c >> 16);
            }
        surface->unlock();
        present(ORect(0, 0, width - 1, height - 1));
        printf("created\n");
        return 1;
    }
    void onDestroy() override { printf("destroy\n"); }
    void onTick(uint16_t periodMs) override {
        if (ticks++ == 0) printf("tick %d\n", periodMs);
        if (leaveQueued) {
            leaveQueued = false;
            leaveAnEventQueued();
        }
    }
    void onKeyDown(uint32_t keysym) override {
        printf("keydown 0x%x\n", keysym);
        if (keysym == 'z') printf("z at tick %d\n", ticks);
        if (keysym == 'p') {
            surface->lock();
            surface->fill(e2e::PROBE_FILL);
            surface->unlock();
            present(ORect(10, 20, 10, 20));
            printf("presented\n");
        }
        if (keysym == 'l') {
            surface->lock();
            surface->fill(e2e::PROBE_LIST_FILL);
            surface->unlock();
            ORectList list(2);
            for (const int* r : {e2e::PROBE_LIST_A, e2e::PROBE_LIST_B}) list.add(ORect(r[0], r[1], r[2], r[3]));
            present(list);
            printf("presented a list\n");
        }
    }
    void onKeyUp(uint32_t keysym) override {
        printf("keyup 0x%x\n", keysym);
        // On the release, so that no event of the key is still to come.
        if (keysym == 'q') leaveQueued = true;
    }
    void onChar(int8_t c) override { printf("char %d\n", c); }
    void onPointerDown(int16_t px, int16_t py) override { printf("pointerdown %d %d\n", px, py); }
    // A release also tells how many frames have ticked: buttons reach the
    // window even while it has no keyboard focus.
    void onPointerUp(int16_t px, int16_t py) override { printf("pointerup %d %d\nticks %d\n", px, py, ticks); }
    void onPointerMove(int16_t px, int16_t py) override { printf("move %d %d\n", px, py); }

private:
    int ticks = 0;
    bool leaveQueued = false;

    // Ends the tick as a present ends it when the server answers before the
    // flush's own read: the server's word that it has read the picture
    // waits in the X library's queue. Then waits (the test's part) until
    // the next input has reached the connection, where the next pass finds
    // it unread. Says how many events the queue holds.
    void leaveAnEventQueued() {
        Display* d = x11::connection.display;
        present(ORect(0, 0, 0, 0));
        XSync(d, False);
        printf("waiting at tick %d with %d queued\n", ticks, XEventsQueued(d, QueuedAlready));
        pollfd input{x11::connection.descriptor, POLLIN, 0};
        poll(&input, 1, 20000);
    }
};

}  // namespace

int main() {
    setvbuf(stdout, nullptr, _IOLBF, 0);  // a line reaches the test at once
    ProbeWindow window;
    if (!window.create("Probe", "Probe", 640, 480, 0)) return 1;
    window.run();
    return 0;
}
