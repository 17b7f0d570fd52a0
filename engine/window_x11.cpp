// The X11 side of OWindow: the window with its icon and window-manager
// properties, the loop's waits, the decoding of X events into the window's
// hooks, and the present. The display's start-up, the error handlers and
// the ending without a display are display_x11.cpp's; the window's image in
// the display's format, and how a present reaches the server, are
// shared_image.cpp's.
//
// One display connection serves the process (connection). The window's
// pixels live twice: in the 24-bit surface that everything draws into, and
// in the image in the display's own format, which always holds the last
// presented picture, so expose and focus-in are answered from it without
// asking the game to draw.
//
// The window takes the root visual when the game can draw on it, else a
// TrueColor visual of the screen (beside a palette root visual, or a
// DirectColor one, whose colour maps the game never fills and which would
// show black); a window of a visual other than the root's gets a colour map
// and a border of its own, and its icon is drawn for that visual. A screen
// with no visual the game can draw on (palette or DirectColor visuals
// alone, or a pixel format no conversion can write) is refused by create,
// right after the X start-up, before the game and its audio thread exist;
// every TrueColor format is converted by its masks.
//
// The window destroyed by another client ends the game when the loop reads
// its DestroyNotify; a BadWindow or BadDrawable on our window while the loop
// runs is held by the X error handler, and the loop ends the game at the end
// of its pass, as a destroyed window when the DestroyNotify that came before
// the error is found, else as the error (endOnWindowError).
#include "engine/window.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "engine/display_format.h"
#include "engine/line_output.h"
#include "engine/present_areas.h"
#include "engine/quit_signals.h"
#include "engine/seal/music.h"
#include "engine/shared_image.h"
#include "engine/window_icon.h"

// The X headers come last: they define macros such as None and Status.
#include "engine/display_x11.h"
#include <X11/xpm.h>

using namespace x11;

namespace {

constexpr long EVENT_MASK = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | PointerMotionHintMask | ExposureMask | FocusChangeMask |
                            StructureNotifyMask;

// Sets a text property from one string; false when Xlib cannot make it.
bool setTextProperty(const char* text, XTextProperty& property) {
    char* list[] = {const_cast<char*>(text)};
    return XStringListToTextProperty(list, 1, &property) != 0;
}

}  // namespace

struct OWindowX {
    Window window = 0;
    XEvent event{};
    OSharedImage image;
    Pixmap iconPixmap = 0, iconMask = 0;
    Colormap colormap = 0;  // the window's own, for a visual other than the root's
    GC gc = nullptr;
    Atom wmDeleteWindow = 0;
    bool focused = true;
    // The window position the last pointer query gave (motion without the
    // button reports it); none before the first query.
    bool pointerQueried = false;
    int pointerX = 0, pointerY = 0;
};

int OWindow::create(const char* title, const char* iconName, int16_t w, int16_t h, int flags) {
    (void)flags;
    pointerDown = 0;
    if (!music) music = OMusic::create(1);
    if (!connection.display) initDisplay();
    XConnection& s = connection;
    Display* d = s.display;
    // A display the game cannot draw on is refused before anything else
    // starts (the game, its audio thread).
    if (s.format.verdict() != DISPLAY_DRAWABLE) {
        char line[160];
        s.format.refusalLine(line, sizeof line);
        fail(line);
    }

    xw = new OWindowX;
    windowOnDisplay = this;
    const int screenWidth = DisplayWidth(d, s.screen), screenHeight = DisplayHeight(d, s.screen);
    const int left = (screenWidth - w) / 2, top = (screenHeight - h) / 2;
    const bool rootVisual = s.visual == s.rootVisual;
    // The icon is drawn for the window's visual, colour map and depth.
    XpmAttributes iconFormat{};
    if (rootVisual) {
        xw->window = XCreateSimpleWindow(d, RootWindow(d, s.screen), left, top, unsigned(w), unsigned(h), 0,
                                         BlackPixel(d, s.screen), WhitePixel(d, s.screen));
    } else {
        // A window of another visual than its parent's cannot take the
        // parent's colour map or border: it gets its own, for its visual.
        xw->colormap = XCreateColormap(d, RootWindow(d, s.screen), s.visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = xw->colormap;
        attributes.border_pixel = 0;  // black
        attributes.background_pixel = s.format.redMask | s.format.greenMask | s.format.blueMask;  // white
        xw->window = XCreateWindow(d, RootWindow(d, s.screen), left, top, unsigned(w), unsigned(h), 0, s.depth,
                                   InputOutput, s.visual, CWColormap | CWBorderPixel | CWBackPixel, &attributes);
        iconFormat.valuemask = XpmVisual | XpmColormap | XpmDepth;
        iconFormat.visual = s.visual;
        iconFormat.colormap = xw->colormap;
        iconFormat.depth = unsigned(s.depth);
    }
    width = w;
    height = h;

    if (XpmCreatePixmapFromData(d, xw->window, const_cast<char**>(windowIconXpm), &xw->iconPixmap,
                                &xw->iconMask, rootVisual ? nullptr : &iconFormat) != XpmSuccess)
        fail("Count an error while creating icon pixmap, exiting...\n");
    XTextProperty windowName, iconText;
    if (!setTextProperty(title, windowName)) fail("Cannot set properties for a window, exiting.\n");
    if (!setTextProperty(iconName, iconText)) fail("Cannot set properties for an icon, exiting.\n");

    // Minimum and maximum size are the same: the window cannot be resized.
    XSizeHints* sizeHints = XAllocSizeHints();
    XWMHints* wmHints = XAllocWMHints();
    if (!sizeHints || !wmHints) fail("Cannot set properties for a window, exiting.\n");
    sizeHints->flags = PPosition | PMinSize | PMaxSize;
    sizeHints->min_width = sizeHints->max_width = w;
    sizeHints->min_height = sizeHints->max_height = h;
    wmHints->flags = StateHint | IconPixmapHint | (xw->iconMask ? IconMaskHint : 0);
    wmHints->initial_state = NormalState;
    wmHints->icon_pixmap = xw->iconPixmap;
    wmHints->icon_mask = xw->iconMask;
    XSetWMProperties(d, xw->window, &windowName, &iconText, nullptr, 0, sizeHints, wmHints, nullptr);
    XFree(sizeHints);
    XFree(wmHints);
    XFree(windowName.value);
    XFree(iconText.value);

    xw->gc = XCreateGC(d, xw->window, 0, nullptr);
    switch (xw->image.create(d, xw->window, xw->gc, s.visual, s.depth, s.format.bytesPerPixel, w, h)) {
    case OSharedImage::IMAGE_MADE: break;
    case OSharedImage::IMAGE_NO_MEMORY: fail("Could not allocate memory for whole image data so exiting...\n");
    case OSharedImage::IMAGE_FAILED: printError("OWindow: Cannot create Image Structure \n"); return 0;
    }

    setTitle("%s", title);
    setGeometry(120, 120, w, h);
    // Input and the close protocol are set before the window is mapped, so
    // that neither the first expose nor a window manager that reads the
    // protocols at map time misses them.
    XSelectInput(d, xw->window, EVENT_MASK);
    windowId = xw->window;
    xw->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, xw->window, &xw->wmDeleteWindow, 1);
    show(1);
    if (!surface) surface = OSurface::create(w, h, 24);

    if (onCreate()) return 1;
    finishSession();
    return 0;
}

void OWindow::releaseDisplay() {
    if (!xw) return;
    Display* d = connection.display;
    xw->image.release();
    if (xw->gc) XFreeGC(d, xw->gc);
    if (xw->window) XDestroyWindow(d, xw->window);
    if (xw->iconPixmap) XFreePixmap(d, xw->iconPixmap);
    if (xw->iconMask) XFreePixmap(d, xw->iconMask);
    if (xw->colormap) XFreeColormap(d, xw->colormap);
    delete xw;
    xw = nullptr;
    windowId = 0;
    windowErrorHeld = false;
    // The window stays known while the display closes: closing waits for
    // the server, and an end from there takes the window's exitStatus.
    closeDisplay();
    windowOnDisplay = nullptr;
}

int OWindow::run() {
    if (xw) {
        Display* d = connection.display;
        catchQuitSignals();
        running = 1;
        xw->focused = true;
        startFrameGrid();
        while (running) {
            bool due = false;
            if (xw->focused && !ticksIdle()) {
                due = waitFrame() == 0;
            } else {
                // Without the focus, or with nothing to tick, nothing
                // happens until input comes: no wake-up every frame.
                waitForEvents();
            }
            // A quit signal ends the session as the close request does.
            if (quitSignalled()) running = 0;
            // Every event that is waiting now comes before the tick, so that
            // the tick sees the newest input. Xlib reads the connection only
            // while its queue is empty, and the last present's flush may have
            // queued the server's word that it has read the picture already
            // (a server quick enough to answer before that flush's own read):
            // with that word still queued, a key that came during the sleep
            // would wait unread for a whole frame. So what the queue holds is
            // handled first, and the read that follows reaches the connection
            // (unless a handler's round trip has just read it). A handler may
            // take events from the queue itself, so the queue is asked again
            // before each: the loop never blocks for an event.
            auto handleQueued = [&](int count) {
                for (; count > 0 && XEventsQueued(d, QueuedAlready) > 0; --count) {
                    XNextEvent(d, &xw->event);
                    handleEvent();
                }
            };
            handleQueued(XEventsQueued(d, QueuedAlready));
            handleQueued(XPending(d));
            if (due && running && xw->focused && !ticksIdle()) onTick(uint16_t(framePeriodUs / 1000));
            // An error on the window that came during this pass is settled
            // before the next wait, which may sleep until input comes.
            if (windowErrorHeld) endOnWindowError();
        }
    }
    // The save needs no display and takes the time it needs: no quit
    // signal's deadline runs during it, whether the signal came before or
    // while it runs; the deadline starts after it, for the X teardown.
    holdQuitDeadline();
    finishSession();
    restartQuitDeadline();
    return 0;
}

void OWindow::waitForEvents() {
    Display* d = connection.display;
    XFlush(d);
    if (XEventsQueued(d, QueuedAlready) == 0 && !quitSignalled()) {
        pollfd wake[2] = {{connection.descriptor, POLLIN, 0}, {quitSignalDescriptor(), POLLIN, 0}};
        while (poll(wake, quitSignalDescriptor() >= 0 ? 2 : 1, -1) < 0 && errno == EINTR && !quitSignalled()) {
        }
    }
    skipIdleFrames();
}

void OWindow::endOnWindowError() {
    Display* d = connection.display;
    // The server's stream is in order: when another client destroyed the
    // window, its DestroyNotify came before the error, so it has arrived
    // and is found among what has been read, before anything is sent.
    XEventsQueued(d, QueuedAfterReading);
    XEvent destroyed;
    if (XCheckTypedWindowEvent(d, xw->window, DestroyNotify, &destroyed)) endWithoutDisplay(WINDOW_DESTROYED);
    // No DestroyNotify: the error stands on its own.
    endWithoutDisplay(heldWindowError);
}

void OWindow::handleEvent() {
    Display* d = connection.display;
    XEvent& e = xw->event;
    // The server's word that it has read the image of the last present.
    if (xw->image.takeCompletion(e)) return;
    switch (e.type) {
    case KeyPress:
        // The key's first column: a letter key gives its lower-case letter
        // whatever Shift or Caps Lock say.
        onKeyDown(uint32_t(XLookupKeysym(&e.xkey, 0)));
        break;
    case KeyRelease: {
        onKeyUp(uint32_t(XLookupKeysym(&e.xkey, 0)));
        // The typed character follows the release: printable Latin-1 keys
        // and Backspace only.
        char text[1024];
        KeySym typed = NoSymbol;
        if (XLookupString(&e.xkey, text, sizeof text, &typed, nullptr) > 0 && (text[0] == 8 || typed <= 0xFF))
            onChar(int8_t(text[0]));
        break;
    }
    case ButtonPress:
        if (e.xbutton.button == Button1) {
            pointerDown = 1;
            onPointerDown(int16_t(e.xbutton.x), int16_t(e.xbutton.y));
        }
        break;
    case ButtonRelease:
        if (e.xbutton.button == Button1) onPointerUp(int16_t(e.xbutton.x), int16_t(e.xbutton.y));
        pointerDown = 0;
        break;
    case MotionNotify:
        if (pointerDown) {
            // Motion comes as hints: the query gives the position and lets
            // the server send the next motion event.
            Window root, child;
            int rootX, rootY, windowX, windowY;
            unsigned buttons;
            if (!XQueryPointer(d, e.xmotion.window, &root, &child, &rootX, &rootY, &windowX, &windowY, &buttons))
                break;
            xw->pointerQueried = true;
            xw->pointerX = windowX;
            xw->pointerY = windowY;
            onPointerMove(int16_t(windowX), int16_t(windowY));
        } else if (xw->pointerQueried) {
            onPointerMove(int16_t(xw->pointerX), int16_t(xw->pointerY));
        } else {
            onPointerMove(int16_t(e.xmotion.x), int16_t(e.xmotion.y));
        }
        break;
    case FocusIn:
        xw->focused = true;
        xw->image.put(0, 0, width, height);
        break;
    case FocusOut:
        // No ticks until the focus returns: the picture stands still.
        xw->focused = false;
        break;
    case Expose:
        if (e.xexpose.window == xw->window && e.xexpose.x < width && e.xexpose.y < height) {
            const int w = std::min(e.xexpose.width, width - e.xexpose.x);
            const int h = std::min(e.xexpose.height, height - e.xexpose.y);
            xw->image.put(e.xexpose.x, e.xexpose.y, w, h);
        }
        break;
    case ClientMessage:
        if (e.xclient.format == 32 && Atom(e.xclient.data.l[0]) == xw->wmDeleteWindow) running = 0;
        break;
    case DestroyNotify:
        // Another client destroyed the window: as good as a lost display.
        if (e.xdestroywindow.window == xw->window) endWithoutDisplay(WINDOW_DESTROYED);
        break;
    default:
        break;
    }
}

void OWindow::presentToDisplay(const OPresentAreas& areas) {
    OSharedImage& image = xw->image;
    // The server may still be reading the shared image from the last present.
    image.awaitPuts();
    // create refused every format that cannot be drawn: each area converts.
    for (int i = 0; i < areas.count; ++i) {
        const ORect& a = areas.items[i];
        convertRect(connection.format, surface->lockedPixels, surface->pitch, image.pixels(), image.pitch(), a.left,
                    a.top, a.right, a.bottom);
    }
    image.put(areas.items, areas.count);
}

void OWindow::show(int on) {
    Display* d = connection.display;
    if (on) {
        if (xw) XMapWindow(d, xw->window);
        onShow();
    } else {
        if (xw) XIconifyWindow(d, xw->window, connection.screen);
        onHide();
        if (music) music->pause();
    }
}

void OWindow::setTitle(const char* format, ...) {
    if (!xw) return;
    char title[1024];
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(title, sizeof title, format, arguments);
    va_end(arguments);
    XTextProperty name;
    if (!setTextProperty(title, name)) return;
    XSetWMName(connection.display, xw->window, &name);
    XFree(name.value);
}

void OWindow::setGeometry(int16_t px, int16_t py, int16_t w, int16_t h) {
    if (w) width = w;
    if (h) height = h;
    x = px;
    y = py;
    if (!xw) return;
    Display* d = connection.display;
    if (XSizeHints* hints = XAllocSizeHints()) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(d, xw->window, hints);
        XFree(hints);
    }
    XMoveResizeWindow(d, xw->window, x, y, unsigned(width), unsigned(height));
}
