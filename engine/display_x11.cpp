// The display's start-up and its ending: libXt opens the connection, the
// screen's visual and pixel format are learnt (display_format.h says what
// can be drawn), and Xlib's two error handlers end the game when the display
// fails it. The window itself (create, the loop, the events, the present)
// is window_x11.cpp's.
//
// Three ways the display can fail the game end it the same way: the session
// saved with no X call (finishSession), then one line on standard error
// (written at once or lost, never waited for), status 1, and no destructor
// run. A lost connection (the X server ended, the connection was killed, or
// a write found it closed: main ignores SIGPIPE, so the write fails and Xlib
// sees it) ends it from Xlib's I/O error handler; the window destroyed by
// another client ends it when the loop reads its DestroyNotify; an X error
// ends it in Xlib's words, from the X error handler, except a BadWindow or
// BadDrawable on our window while the loop runs: that one is held, and the
// loop ends the game at the end of its pass, as a destroyed window when the
// DestroyNotify that came before the error is found, else as the error
// (OWindow::endOnWindowError).
//
// The I/O error handler also ends the game when the quit signals' deadline
// shut the connection down under a server that did not answer
// (quit_signals.h): the same way, but as the quit asked, with the window's
// exitStatus.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "engine/line_output.h"
#include "engine/quit_signals.h"
#include "engine/window.h"
#include "engine/x_error_line.h"

// The X headers come last: they define macros such as None and Status.
#include "engine/display_x11.h"
#include <X11/Xmu/Editres.h>

namespace x11 {

XConnection connection;
OWindow* windowOnDisplay = nullptr;
Window windowId = 0;
char heldWindowError[320];
bool windowErrorHeld = false;
const char* const WINDOW_DESTROYED = "the window was destroyed";

// The format takes X's own numbers of the visual classes.
static_assert(ODisplayFormat::VISUAL_STATIC_GRAY == StaticGray && ODisplayFormat::VISUAL_GRAY_SCALE == GrayScale &&
              ODisplayFormat::VISUAL_STATIC_COLOUR == StaticColor &&
              ODisplayFormat::VISUAL_PSEUDO_COLOUR == PseudoColor &&
              ODisplayFormat::VISUAL_TRUE_COLOUR == TrueColor && ODisplayFormat::VISUAL_DIRECT_COLOUR == DirectColor);

[[noreturn]] void fail(const char* message) {
    printError("%s", message);
    exit(EXIT_FAILURE);
}

// The save comes first and the line after it, written only if it can be at
// once (line_output.h): standard error may be a pipe that is full, or
// whose reader is gone. No X call is made: the connection may be gone, or
// Xlib may be in the middle of one. At once (_exit): no destructor may run,
// neither the X objects' nor the audio kit's under its running thread.
[[noreturn]] void endWithoutDisplay(const char* reason) {
    if (windowOnDisplay) windowOnDisplay->finishSession();
    printError("%s: saving and ending\n", reason);
    fflush(nullptr);
    _exit(EXIT_FAILURE);
}

// The save, when the loop had not reached it, runs in the middle of the X
// call that the cut ended, as for a lost display; when it had, the cut
// ended the X teardown after it, and the window still holds its status.
[[noreturn]] void endAfterQuitDeadline() {
    OWindow* window = windowOnDisplay;
    if (window) window->finishSession();
    printError("the display did not answer for %u s after the quit signal: ending without it\n", QUIT_DEADLINE_S);
    fflush(nullptr);
    _exit(window ? window->exitStatus : EXIT_SUCCESS);
}

namespace {

// Bits per pixel of a client image at the depth, divided by 8.
int probeBytesPerPixel(Display* display, int depth) {
    static char probe[32];
    XImage* image = XCreateImage(display, nullptr, unsigned(depth), ZPixmap, 0, probe, 2, 2, 8, 0);
    if (!image) return 0;
    const int bytes = image->bits_per_pixel / 8;
    image->data = nullptr;  // the buffer is not the image's to free
    XDestroyImage(image);
    return bytes;
}

// Xlib calls this when the connection is lost and ends the program when it
// returns.
int endOnLostConnection(Display*) {
    if (quitDeadlineCut()) endAfterQuitDeadline();
    endWithoutDisplay("the display went away");
}

// Xlib's words for an X error in one line. The texts come from Xlib's
// tables and its local error database: no request is made.
void describeXError(Display* d, const XErrorEvent& e, char* out, size_t size) {
    char text[128], request[128] = "", key[64];
    XGetErrorText(d, e.error_code, text, sizeof text);
    const char* extension = "";
    if (e.request_code < 128) {
        snprintf(key, sizeof key, "%d", e.request_code);
        XGetErrorDatabaseText(d, "XRequest", key, "", request, sizeof request);
    } else if (e.request_code == connection.sharedMemoryMajor) {
        extension = "MIT-SHM";
        snprintf(key, sizeof key, "%s.%d", extension, e.minor_code);
        XGetErrorDatabaseText(d, "XRequest", key, "", request, sizeof request);
    }
    OXError error;
    error.text = text;
    error.major = e.request_code;
    error.minor = e.minor_code;
    error.extension = extension;
    error.request = request;
    error.resource = e.resourceid;
    formatXErrorLine(out, size, error);
}

// Xlib calls this for every X error that no temporary handler takes (the
// shared image's attach installs one of its own and puts this one back).
// An error ends the program, saved first, in one line. One exception: a
// request that named the window after another client destroyed it fails
// with BadWindow or BadDrawable, and Xlib reports that as soon as it reads
// it, while the DestroyNotify that came before it in the stream still waits
// in the queue; the loop looks for that first (endOnWindowError).
int endOnXError(Display* d, XErrorEvent* e) {
    char line[sizeof heldWindowError];
    describeXError(d, *e, line, sizeof line);
    const bool onWindow = windowId != 0 && e->resourceid == windowId &&
                          (e->error_code == BadWindow || e->error_code == BadDrawable);
    if (onWindow && windowOnDisplay && windowOnDisplay->running) {
        if (!windowErrorHeld) snprintf(heldWindowError, sizeof heldWindowError, "%s", line);
        windowErrorHeld = true;
        return 0;
    }
    endWithoutDisplay(line);
}

}  // namespace

void initDisplay() {
    XConnection& s = connection;
    int argc = 1;
    char gameName[] = "game";
    char* argv[] = {gameName, nullptr};
    // Xt only starts the connection. Xt reports a display it cannot open
    // and exits; that line, and Xlib's on the way (a refused connection),
    // are written by them, from the background too (line_output.h).
    {
        const OBackgroundOutput fromTheBackground;
        s.topLevel = XtAppInitialize(&s.context, "game", nullptr, 0, &argc, argv, nullptr, nullptr, 0);
    }
    s.display = XtDisplay(s.topLevel);
    // The start-up attaches the Editres protocol handler to the top-level
    // widget; the widget is never realized and no Xt event loop dispatches
    // anything, so the handler never fires.
    XtAddEventHandler(s.topLevel, NoEventMask, True, _XEditResCheckMessages, nullptr);
    XSetIOErrorHandler(endOnLostConnection);
    XSetErrorHandler(endOnXError);

    s.screen = DefaultScreen(s.display);
    s.rootDepth = DefaultDepth(s.display, s.screen);
    s.rootVisual = DefaultVisual(s.display, s.screen);

    // The window and its image use the chosen visual, so its depth, class
    // and masks decide whether and how the surface is converted: the root
    // visual when it can be drawn on, else a TrueColor visual of the screen
    // (chooseVisual). A window of another visual than its parent's gets a
    // colour map and a border of its own (create). A server may list
    // hundreds of visuals over a few depths: each is judged by its class,
    // depth and masks, the pixel size is probed once a depth, and only the
    // chosen visual's format gets its conversion tables.
    XVisualInfo wanted;
    wanted.screen = s.screen;
    s.visuals = XGetVisualInfo(s.display, VisualScreenMask, &wanted, &s.visualCount);
    std::vector<OVisualFormat> formats(size_t(s.visualCount > 0 ? s.visualCount : 0));
    std::vector<std::pair<int, int>> probed;  // depth, bytes per pixel
    auto bytesAtDepth = [&](int depth) {
        for (const auto& [known, bytes] : probed)
            if (known == depth) return bytes;
        probed.emplace_back(depth, probeBytesPerPixel(s.display, depth));
        return probed.back().second;
    };
    int root = -1;
    for (int i = 0; i < s.visualCount; ++i) {
        const XVisualInfo& v = s.visuals[i];
        OVisualFormat& f = formats[size_t(i)];
        f.depth = v.depth;
        f.bytesPerPixel = bytesAtDepth(v.depth);
        f.visualClass = v.c_class;
        if (f.bytesPerPixel != 1) {
            f.redMask = uint32_t(v.red_mask);
            f.greenMask = uint32_t(v.green_mask);
            f.blueMask = uint32_t(v.blue_mask);
        }
        if (v.visual == s.rootVisual) root = i;
    }
    const int chosen = chooseVisual(formats.data(), s.visualCount, root);
    if (chosen >= 0) {
        s.format = ODisplayFormat(formats[size_t(chosen)]);
        s.visual = s.visuals[chosen].visual;
        s.depth = s.visuals[chosen].depth;
    } else {
        // No visual listed at all: the root's depth decides the refusal.
        OVisualFormat none;
        none.depth = s.rootDepth;
        none.bytesPerPixel = probeBytesPerPixel(s.display, s.rootDepth);
        none.visualClass = -1;
        s.format = ODisplayFormat(none);
        s.visual = s.rootVisual;
        s.depth = s.rootDepth;
    }
    s.descriptor = ConnectionNumber(s.display);
    // After a quit signal a server that does not answer gets its
    // connection cut (quit_signals.h).
    cutOnQuitDeadline(s.descriptor);
    int firstEvent = 0, firstError = 0;
    if (!XQueryExtension(s.display, "MIT-SHM", &s.sharedMemoryMajor, &firstEvent, &firstError))
        s.sharedMemoryMajor = 0;
}

void closeDisplay() {
    XConnection& s = connection;
    if (s.visuals) XFree(s.visuals);
    // Destroying the application context closes the display Xt opened.
    if (s.topLevel) XtDestroyWidget(s.topLevel);
    if (s.context) XtDestroyApplicationContext(s.context);
    // Only now: closing waits for the server, which the deadline may have
    // to cut.
    cutOnQuitDeadline(-1);
    s = XConnection();
}

}  // namespace x11
