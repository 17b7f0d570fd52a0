// The X11 side of OWindow: start-up through libXt, the window with its icon
// and window-manager properties, the client-side image, presenting into it,
// and the event loop.
//
// One display connection serves the process (displayFormat). The window's
// pixels live twice: in the 24-bit surface that everything draws into, and
// in the XImage in the display's own format, which always holds the last
// presented picture, so expose and focus-in are answered from it without
// asking the game to draw.
#include "engine/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "engine/display_format.h"
#include "engine/seal/music.h"
#include "engine/window_icon.h"

// The X headers come last: they define macros such as None and Status.
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <X11/Xmu/Editres.h>
#include <X11/Xutil.h>
#include <X11/xpm.h>

namespace {

constexpr long EVENT_MASK = KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | PointerMotionHintMask | ExposureMask | FocusChangeMask;

// The process-wide X state, shared by the window and the presenter.
struct DisplayState {
    Display* display = nullptr;
    XtAppContext context = nullptr;
    Widget topLevel = nullptr;
    int screen = 0;
    int rootDepth = 0;
    Visual* rootVisual = nullptr;
    XVisualInfo* visuals = nullptr;
    int visualCount = 0;
    int connection = -1;
    ODisplayFormat format;
};

DisplayState displayFormat;

// Fatal set-up failures end the program with a failure status.
[[noreturn]] void fail(const char* message) {
    fputs(message, stderr);
    exit(EXIT_FAILURE);
}

// Bits per pixel of a client image at the root depth, divided by 8.
int probeBytesPerPixel(Display* display, int depth) {
    static char probe[32];
    XImage* image = XCreateImage(display, nullptr, unsigned(depth), ZPixmap, 0, probe, 2, 2, 8, 0);
    if (!image) return 0;
    const int bytes = image->bits_per_pixel / 8;
    image->data = nullptr;  // the buffer is not the image's to free
    XDestroyImage(image);
    return bytes;
}

void initDisplay() {
    DisplayState& s = displayFormat;
    int argc = 1;
    char gameName[] = "game";
    char* argv[] = {gameName, nullptr};
    // Xt only starts the connection: the widget is never realized and no
    // Xt event loop runs. Xt reports a display it cannot open and exits.
    s.topLevel = XtAppInitialize(&s.context, "game", nullptr, 0, &argc, argv, nullptr, nullptr, 0);
    s.display = XtDisplay(s.topLevel);
    XtAddEventHandler(s.topLevel, NoEventMask, True, _XEditResCheckMessages, nullptr);

    s.screen = DefaultScreen(s.display);
    s.rootDepth = DefaultDepth(s.display, s.screen);
    s.rootVisual = DefaultVisual(s.display, s.screen);
    ODisplayFormat& f = s.format;
    f.bytesPerPixel = probeBytesPerPixel(s.display, s.rootDepth);

    // The window and its image use the root visual, so its depth and masks
    // decide the conversion (the first listed visual when the root visual
    // is somehow missing from the list).
    XVisualInfo wanted;
    wanted.screen = s.screen;
    s.visuals = XGetVisualInfo(s.display, VisualScreenMask, &wanted, &s.visualCount);
    const XVisualInfo* chosen = s.visualCount > 0 ? &s.visuals[0] : nullptr;
    for (int i = 0; i < s.visualCount; ++i)
        if (s.visuals[i].visual == s.rootVisual) chosen = &s.visuals[i];
    f.depth = chosen ? chosen->depth : s.rootDepth;
    if (f.bytesPerPixel != 1 && chosen)
        f.setMasks(uint32_t(chosen->red_mask), uint32_t(chosen->green_mask), uint32_t(chosen->blue_mask));
    s.connection = ConnectionNumber(s.display);
}

void closeDisplay() {
    DisplayState& s = displayFormat;
    if (s.visuals) XFree(s.visuals);
    // Destroying the application context closes the display Xt opened.
    if (s.topLevel) XtDestroyWidget(s.topLevel);
    if (s.context) XtDestroyApplicationContext(s.context);
    s = DisplayState();
}

// Sets a text property from one string; false when Xlib cannot make it.
bool setTextProperty(const char* text, XTextProperty& property) {
    char* list[] = {const_cast<char*>(text)};
    return XStringListToTextProperty(list, 1, &property) != 0;
}

}  // namespace

struct OWindowX {
    Window window = 0;
    XEvent event{};
    XImage* image = nullptr;
    Pixmap iconPixmap = 0, iconMask = 0;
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
    if (!displayFormat.display) initDisplay();
    DisplayState& s = displayFormat;
    Display* d = s.display;

    xw = new OWindowX;
    const int screenWidth = DisplayWidth(d, s.screen), screenHeight = DisplayHeight(d, s.screen);
    xw->window = XCreateSimpleWindow(d, RootWindow(d, s.screen), (screenWidth - w) / 2, (screenHeight - h) / 2,
                                     unsigned(w), unsigned(h), 0, BlackPixel(d, s.screen),
                                     WhitePixel(d, s.screen));
    width = w;
    height = h;

    if (XpmCreatePixmapFromData(d, xw->window, const_cast<char**>(windowIconXpm), &xw->iconPixmap,
                                &xw->iconMask, nullptr) != XpmSuccess)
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

    // The image memory becomes the image's: XDestroyImage frees it.
    const int bytesPerPixel = s.format.bytesPerPixel > 0 ? s.format.bytesPerPixel : 4;
    char* memory = static_cast<char*>(calloc(size_t(w) * size_t(h), size_t(bytesPerPixel)));
    if (!memory) fail("Could not allocate memory for whole image data so exiting...\n");
    xw->image = XCreateImage(d, s.rootVisual, unsigned(s.rootDepth), ZPixmap, 0, memory, unsigned(w),
                             unsigned(h), 8, 0);
    if (!xw->image) {
        free(memory);
        fputs("OWindow: Cannot create Image Structure \n", stderr);
        return 0;
    }
    // The converter writes pixels low byte first; Xlib swaps them for a
    // server that wants the other order.
    xw->image->byte_order = LSBFirst;
    xw->gc = XCreateGC(d, xw->window, 0, nullptr);

    setTitle("%s", title);
    setGeometry(120, 120, w, h);
    // Input and the close protocol are set before the window is mapped, so
    // that neither the first expose nor a window manager that reads the
    // protocols at map time misses them.
    XSelectInput(d, xw->window, EVENT_MASK);
    xw->wmDeleteWindow = XInternAtom(d, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(d, xw->window, &xw->wmDeleteWindow, 1);
    show(1);
    if (!surface) surface = OSurface::create(w, h, 24);

    if (onCreate()) return 1;
    onDestroy();
    return 0;
}

void OWindow::releaseDisplay() {
    if (!xw) return;
    Display* d = displayFormat.display;
    if (xw->gc) XFreeGC(d, xw->gc);
    if (xw->window) XDestroyWindow(d, xw->window);
    if (xw->image) XDestroyImage(xw->image);
    if (xw->iconPixmap) XFreePixmap(d, xw->iconPixmap);
    if (xw->iconMask) XFreePixmap(d, xw->iconMask);
    delete xw;
    xw = nullptr;
    closeDisplay();
}

int OWindow::run() {
    if (xw) {
        Display* d = displayFormat.display;
        running = 1;
        xw->focused = true;
        nextFrameUs = 0;  // the first frame is due at once
        while (running) {
            const int waited = waitFrame();
            if (xw->focused && waited == 0) onTick(uint16_t(framePeriodUs / 1000));
            // Every event that is waiting now, so that input never lags
            // behind by more than a frame; later ones wait for the next pass.
            for (int pending = XPending(d); pending > 0; --pending) {
                XNextEvent(d, &xw->event);
                handleEvent();
            }
        }
    }
    onDestroy();
    return 0;
}

void OWindow::handleEvent() {
    Display* d = displayFormat.display;
    XEvent& e = xw->event;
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
        XPutImage(d, xw->window, xw->gc, xw->image, 0, 0, 0, 0, unsigned(width), unsigned(height));
        break;
    case FocusOut:
        // No ticks until the focus returns: the picture stands still.
        xw->focused = false;
        break;
    case Expose:
        if (e.xexpose.window == xw->window && e.xexpose.x < width && e.xexpose.y < height) {
            const int w = std::min(e.xexpose.width, width - e.xexpose.x);
            const int h = std::min(e.xexpose.height, height - e.xexpose.y);
            XPutImage(d, xw->window, xw->gc, xw->image, e.xexpose.x, e.xexpose.y, e.xexpose.x, e.xexpose.y,
                      unsigned(w), unsigned(h));
        }
        break;
    case ClientMessage:
        if (e.xclient.format == 32 && Atom(e.xclient.data.l[0]) == xw->wmDeleteWindow) running = 0;
        break;
    default:
        break;
    }
}

void OWindow::presentToDisplay(int left, int top, int right, int bottom) {
    Display* d = displayFormat.display;
    const int result = convertRect(displayFormat.format, surface->lockedPixels, surface->pitch,
                                   reinterpret_cast<uint8_t*>(xw->image->data), xw->image->bytes_per_line, left,
                                   top, right, bottom);
    if (result == CONVERT_PSEUDO_COLOUR) fail("Pseudo Colour Display does not supported yet\n");
    XPutImage(d, xw->window, xw->gc, xw->image, left, top, left, top, unsigned(right - left + 1),
              unsigned(bottom - top + 1));
    XFlush(d);
}

void OWindow::show(int on) {
    Display* d = displayFormat.display;
    if (on) {
        if (xw) XMapWindow(d, xw->window);
        onShow();
    } else {
        if (xw) XIconifyWindow(d, xw->window, displayFormat.screen);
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
    XSetWMName(displayFormat.display, xw->window, &name);
    XFree(name.value);
}

void OWindow::setGeometry(int16_t px, int16_t py, int16_t w, int16_t h) {
    if (w) width = w;
    if (h) height = h;
    x = px;
    y = py;
    if (!xw) return;
    Display* d = displayFormat.display;
    if (XSizeHints* hints = XAllocSizeHints()) {
        hints->flags = PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        XSetWMNormalHints(d, xw->window, hints);
        XFree(hints);
    }
    XMoveResizeWindow(d, xw->window, x, y, unsigned(width), unsigned(height));
}
