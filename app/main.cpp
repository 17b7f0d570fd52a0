// Sandy Lobbo: program entry.
//
// main finds the data directory and the per-user directory (startup.cpp),
// makes the application window GWindow (window.cpp), opens it at 640x480 and
// runs its loop until the player quits or the window manager closes the
// window; the window then writes the settings and the autosaved match.
//
// The road of a frame: OWindow::run sleeps until the next 30-ms deadline,
// calls onTick while the window has the focus (the window manager passes it
// to the top dialog, or to the game, which steps its physics and redraws
// only the sprites that changed into the window's 24-bit surface), presents
// the bounding rectangle of what changed (converted to the display's depth
// and sent with XPutImage), and then turns every pending X event into the
// key, character and pointer hooks that reach the same receiver.
#include "app/startup.h"
#include "app/window.h"
#include "engine/file_size_signal.h"
#include "engine/platform.h"

int main(int argc, char** argv) {
    ignoreFileSizeSignal();
    if (startUp(argc > 0 ? argv[0] : nullptr) != 0) return -1;

    GWindow window;
    if (!window.create("Sandy Lobbo", "Sandy Lobbo", 640, 480, 0)) {
        showError("Cannot innitialize the application! Please reinstall.");
        return 1;
    }
    window.prepareRun();
    window.run();
    return 0;
}
