// What the window's X11 side (window_x11.cpp) asks of the display's
// start-up (display_x11.cpp): the process's one display connection with
// what the start-up learnt of it, the window the error handlers watch, and
// the ending of the game when the display fails it. X11 only.
#pragma once
#include <cstddef>

#include "engine/display_format.h"

// The X headers come last: they define macros such as None and Status.
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

class OWindow;

namespace x11 {

// The process's one display connection and what the start-up learnt of it:
// the libXt context and top-level widget, the default screen with its root
// depth and visual, the visual the window takes with its depth and the pixel
// format of the window's image, and the connection's file descriptor. The
// window's own resources are OWindowX's.
struct XConnection {
    Display* display = nullptr;
    XtAppContext context = nullptr;
    Widget topLevel = nullptr;
    int screen = 0;
    int rootDepth = 0;
    Visual* rootVisual = nullptr;
    Visual* visual = nullptr;  // the window's: the root visual, or a TrueColor one (chooseVisual)
    int depth = 0;             // of that visual
    XVisualInfo* visuals = nullptr;
    int visualCount = 0;
    int descriptor = -1;
    int sharedMemoryMajor = 0;  // MIT-SHM's major opcode, 0 without it (names its requests in errors)
    ODisplayFormat format;
};

extern XConnection connection;

// Opens the display through Xt, installs the error handlers and learns the
// screen, its visual and pixel format (connection).
void initDisplay();
// Closes the display and forgets what initDisplay learnt.
void closeDisplay();

// Fatal set-up failures end the program with a failure status.
[[noreturn]] void fail(const char* message);

// The window on the display and its id, for the error handlers; create sets
// them, releaseDisplay clears them.
extern OWindow* windowOnDisplay;
extern Window windowId;

// An error that named the window while the loop runs, held for the loop
// (windowErrorHeld): the window may have been destroyed, and then its
// DestroyNotify waits in the queue.
extern char heldWindowError[320];
extern bool windowErrorHeld;

// Ends the program when the display failed it: the session saved, then the
// reason on standard error, status 1, with no X call and no destructor.
[[noreturn]] void endWithoutDisplay(const char* reason);
// Ends the program when the quit signals' deadline cut the connection to a
// display that did not answer (quit_signals.h): the session saved unless it
// was already, one line on standard error, and the window's exitStatus, as
// the orderly end it was asked for; no X call and no destructor.
[[noreturn]] void endAfterQuitDeadline();
extern const char* const WINDOW_DESTROYED;

}  // namespace x11
