// Sandy Lobbo: program entry.
//
// Before anything else, main opens on /dev/null any standard descriptor
// the game was started without (standard_streams.h).
//
// main finds the data directory and the per-user directory (startup.cpp),
// makes the application window GWindow (window.cpp), opens it at 640x480 and
// runs its loop until the player quits, the window manager closes the
// window or a quit signal comes; the window then enters a best result still
// waiting (a name being typed, a finished match not checked yet, or an entry
// whose table could not be written before), keeps the session's unfinished
// match (Autosave on) and writes the settings with the statistics. A save
// among these that fails is said on standard error by the save itself, and
// main then ends with status 1; a game without a per-user folder (said at
// start-up) keeps nothing and ends with 0.
//
// Other ends: no data directory prints "Error open resource. Please
// reinstall. " on standard output and gives -1. A window whose image cannot
// be made gives two lines on standard error, the window's own ("OWindow:
// Cannot create Image Structure") and main's through showError, and status
// 1; the other fatal failures of the display (a palette display, the icon,
// a window property or the image's memory, a display gone or an X error
// later) end the game with status 1 from inside the window's code.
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
#include "engine/standard_streams.h"
#include "engine/write_signals.h"

int main(int argc, char** argv) {
    openClosedStandardStreams();
    ignoreWriteSignals();
    if (startUp(argc > 0 ? argv[0] : nullptr) != 0) return -1;

    GWindow window;
    if (!window.create("Sandy Lobbo", "Sandy Lobbo", 640, 480, 0)) {
        showError("Cannot innitialize the application! Please reinstall.");
        return 1;
    }
    window.prepareRun();
    window.run();
    return window.exitStatus;
}
