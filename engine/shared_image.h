// The window's image in the display's own format: what a present converts
// the surface into and sends, and what an expose or a focus-in is answered
// from (it always holds the last presented picture).
//
// On a local display that offers the shared-memory extension the image
// lives in a segment that the server has attached: a put asks the server to
// read the area from there (no copy through the socket) and to say when it
// has, and the next present waits for that word before it writes into the
// image again. The wait has a time limit, so that no server behaviour can
// hang the game; when it runs out, a round trip tells a word that only came
// late (a busy server, which keeps the shared image) from one that never
// comes. A server that twice has sent none by the round trip's answer gets
// its pictures by plain XPutImage from then on. Without the extension, on a
// remote display, or when the server cannot attach the segment or attaches
// another one under the same id (an X server in another IPC namespace), the
// image lives in our own memory and travels with each request.
//
// X11 only: included by the window's X11 side and by the tests that drive
// it on a virtual display.
#pragma once
#include <cstdint>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

struct ORect;

class OSharedImage {
public:
    // How long a present waits for the server's word that it has read the
    // last one, in milliseconds.
    enum : int { COMPLETION_WAIT_MS = 100 };
    // What create made.
    enum Made { IMAGE_MADE, IMAGE_NO_MEMORY, IMAGE_FAILED };

    OSharedImage() = default;
    ~OSharedImage() { release(); }
    OSharedImage(const OSharedImage&) = delete;
    OSharedImage& operator=(const OSharedImage&) = delete;

    // Makes the image of a w x h window of the given visual and depth, with
    // pixels of bytesPerPixel bytes written low byte first, in a shared
    // segment when the display can take one.
    Made create(Display* display, Drawable window, GC gc, Visual* visual, int depth, int bytesPerPixel, int w, int h);
    // Detaches the segment and frees the image; nothing when there is none.
    void release();

    uint8_t* pixels() const { return image ? reinterpret_cast<uint8_t*>(image->data) : nullptr; }
    int pitch() const { return image ? image->bytes_per_line : 0; }
    // The puts go through the shared segment (not plain XPutImage).
    bool sharedPuts() const { return viaSegment; }

    // Waits until the server has read what the puts from the segment sent,
    // leaving other events queued: COMPLETION_WAIT_MS for its word, then
    // one round trip (as long as the server takes to answer any request).
    void awaitPuts();
    // Sends the areas of the image to the window at the same places and
    // flushes them; the server is asked to say when it has read the last.
    void put(const ORect* areas, int count);
    // Puts one area (expose, focus-in) as put above does, the server asked
    // for its word too, but without a flush: the request goes out with the
    // next flush or read of the connection (the next present, the loop's
    // next read or idle wait).
    void put(int left, int top, int w, int h);
    // True when the event is the server's word that it has read a put of
    // this image; the word is counted.
    bool takeCompletion(const XEvent& event);

private:
    Display* display = nullptr;
    Drawable window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool inSegment = false;   // the pixels are the segment's
    bool viaSegment = false;  // puts ask the server to read the segment
    int completionType = -1;
    int putsInFlight = 0;     // completions still due
    int completionsLost = 0;  // words that had not come by the round trip's answer

    bool makeShared(Visual* visual, int depth, int bytesPerPixel, int w, int h);
    void putArea(int left, int top, int w, int h, bool last);
    static Bool isCompletion(Display*, XEvent* event, XPointer self);
};
