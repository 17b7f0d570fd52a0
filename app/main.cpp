// Sandy Lobbo: program entry.
//
// main finds the data directory and the per-user directory (startup.cpp),
// makes the application window GWindow (window.cpp), opens it at 640x480 and
// runs its loop until the player quits, the window manager closes the
// window or a quit signal comes; the window then enters a name still being
// typed for the best results, keeps the session's unfinished match
// (Autosave on) and writes the settings with the statistics. A failure the
// game can live with (a damaged picture archive, a window that cannot be
// made) is said as one line on standard error through showError.
//
// The road of a frame (engine/window.h has the details): OWindow::run sleeps
// until the next deadline of the 30-ms grid (or in poll while nothing can
// change), turns every waiting X event into the key, character and pointer
// hooks, then calls onTick while the window has the focus. The window
// manager passes the tick to the top dialog or to the game, which steps its
// physics and redraws only the sprites that changed into the window's
// 24-bit surface; present() converts just those areas to the display's
// format and sends them (shared memory where the display offers it).
#include "app/startup.h"
#include "app/window.h"
#include "engine/platform.h"
#include "engine/write_signals.h"

int main(int argc, char** argv) {
    ignoreWriteSignals();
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
