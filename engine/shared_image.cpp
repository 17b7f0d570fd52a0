#include "engine/shared_image.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>
#include <time.h>

#include <cstdlib>

#include "engine/rect.h"

#include <X11/Xutil.h>

namespace {

int64_t monotonicMillis() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The connection is a local socket: only then can the server attach a
// segment of ours (a forwarded or remote display goes over the network).
bool localConnection(Display* d) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    return getsockname(ConnectionNumber(d), reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
           address.ss_family == AF_UNIX;
}

// The server has attached our segment itself: it counts two attaches, ours
// and the server's. A server in another IPC namespace (a container that
// shares the X socket but not the IPC namespace) reads the same id as
// another segment of its own, or as none: then the count stays at ours
// alone, whatever the server answered. Were the image put from there, the
// window would show that other segment's bytes, or the first put would be
// refused because the other segment is too small.
bool attachedByServer(int id) {
    shmid_ds state{};
    return shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch >= 2;
}

int attachError = 0;

int noteAttachError(Display*, XErrorEvent* error) {
    attachError = error->error_code;
    return 0;
}

}  // namespace

OSharedImage::Made OSharedImage::create(Display* d, Drawable w, GC context, Visual* visual, int depth,
                                        int bytesPerPixel, int width, int height) {
    release();
    display = d;
    window = w;
    gc = context;
    if (makeShared(visual, depth, bytesPerPixel, width, height)) return IMAGE_MADE;
    // The memory becomes the image's: XDestroyImage frees it.
    char* memory = static_cast<char*>(calloc(size_t(width) * size_t(height), size_t(bytesPerPixel)));
    if (!memory) return IMAGE_NO_MEMORY;
    image = XCreateImage(d, visual, unsigned(depth), ZPixmap, 0, memory, unsigned(width), unsigned(height), 8, 0);
    if (!image) {
        free(memory);
        return IMAGE_FAILED;
    }
    // The converter writes pixels low byte first; Xlib swaps them for a
    // server that wants the other order.
    image->byte_order = LSBFirst;
    return IMAGE_MADE;
}

bool OSharedImage::makeShared(Visual* visual, int depth, int bytesPerPixel, int width, int height) {
    Display* d = display;
    // The converter writes pixels low byte first, and the server reads the
    // segment as it stands.
    if (!localConnection(d) || !XShmQueryExtension(d) || ImageByteOrder(d) != LSBFirst) return false;
    XImage* made = XShmCreateImage(d, visual, unsigned(depth), ZPixmap, nullptr, &segment, unsigned(width),
                                   unsigned(height));
    if (!made) return false;
    if (made->bits_per_pixel != bytesPerPixel * 8) {
        XDestroyImage(made);
        return false;
    }
    // A server that refuses the segment answers with an error, caught here
    // alone: everything before it is settled first, before the segment
    // exists, so that a program killed in between leaves none behind.
    XSync(d, False);
    segment.shmid = shmget(IPC_PRIVATE, size_t(made->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
    if (segment.shmid < 0) {
        XDestroyImage(made);
        segment = XShmSegmentInfo{};
        return false;
    }
    segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
    if (segment.shmaddr == reinterpret_cast<char*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(made);
        segment = XShmSegmentInfo{};
        return false;
    }
    segment.readOnly = True;
    attachError = 0;
    XErrorHandler previous = XSetErrorHandler(noteAttachError);
    const Status attached = XShmAttach(d, &segment);
    XSync(d, False);
    const bool serverAttached = attached && attachError == 0;
    const bool ours = serverAttached && attachedByServer(segment.shmid);
    // The server attached another segment that has our id in its own IPC
    // namespace: it lets go of that one (an error doing so is caught here
    // too), and it never gets a put.
    if (serverAttached && !ours) {
        XShmDetach(d, &segment);
        XSync(d, False);
    }
    // Marked for removal as soon as the server has attached it: the segment
    // goes when both sides let go of it, however the program ends.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    XSetErrorHandler(previous);
    if (!ours) {
        XDestroyImage(made);
        shmdt(segment.shmaddr);
        segment = XShmSegmentInfo{};
        return false;
    }
    made->data = segment.shmaddr;
    image = made;
    inSegment = viaSegment = true;
    completionType = XShmGetEventBase(d) + ShmCompletion;
    return true;
}

void OSharedImage::release() {
    if (!image) return;
    if (inSegment) {
        XShmDetach(display, &segment);
        image->data = nullptr;  // the segment is not the image's to free
        XDestroyImage(image);
        shmdt(segment.shmaddr);
        segment = XShmSegmentInfo{};
    } else {
        XDestroyImage(image);
    }
    image = nullptr;
    inSegment = viaSegment = false;
    putsInFlight = 0;
}

Bool OSharedImage::isCompletion(Display*, XEvent* event, XPointer self) {
    return reinterpret_cast<OSharedImage*>(self)->takeCompletion(*event);
}

bool OSharedImage::takeCompletion(const XEvent& event) {
    if (!inSegment || event.type != completionType ||
        reinterpret_cast<const XShmCompletionEvent&>(event).drawable != window)
        return false;
    if (putsInFlight > 0) --putsInFlight;
    return true;
}

void OSharedImage::awaitPuts() {
    if (putsInFlight == 0) return;
    const int64_t deadline = monotonicMillis() + COMPLETION_WAIT_MS;
    XEvent event;
    // Each look sends what is buffered and reads what has arrived, taking
    // the completions out of the queue and leaving the rest for the loop.
    while (putsInFlight > 0 && !XCheckIfEvent(display, &event, isCompletion, reinterpret_cast<XPointer>(this))) {
        const int64_t left = deadline - monotonicMillis();
        if (left <= 0) break;
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(left));
    }
    if (putsInFlight == 0) return;
    // No word in time. Once the server has answered a round trip it has
    // handled every put before it, read the image and sent its word ahead of
    // the answer, so the next picture can be written. A word queued by then
    // only came late (a server not run for a while, on a busy machine): it
    // is taken out of the queue, so that the loop never sees it as a stray,
    // and it never counts. A word still missing is not coming (a server
    // that drops it, or a reader of the queue that took it). That may be a
    // one-off and costs one wait; a second time shows the server drops them,
    // and plain puts, which need no word, spare every later present the wait.
    XSync(display, False);
    while (putsInFlight > 0 && XCheckIfEvent(display, &event, isCompletion, reinterpret_cast<XPointer>(this))) {
    }
    if (putsInFlight == 0) return;
    putsInFlight = 0;
    if (++completionsLost >= 2) viaSegment = false;
}

void OSharedImage::putArea(int left, int top, int w, int h, bool last) {
    if (viaSegment) {
        XShmPutImage(display, window, gc, image, left, top, left, top, unsigned(w), unsigned(h), last ? True : False);
        if (last) ++putsInFlight;
    } else {
        XPutImage(display, window, gc, image, left, top, left, top, unsigned(w), unsigned(h));
    }
}

void OSharedImage::put(const ORect* areas, int count) {
    for (int i = 0; i < count; ++i) {
        const ORect& a = areas[i];
        putArea(a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1, i == count - 1);
    }
    XFlush(display);
}

void OSharedImage::put(int left, int top, int w, int h) { putArea(left, top, w, h, true); }
