/*
 * Counts a client's image requests through the X RECORD extension. The constructor opens a second
 * connection to the same display and makes a context on the control connection that records core
 * PutImage and MIT-SHM ShmPutImage requests from one client. A thread enables that context on the
 * second connection, and take runs for each record it gets. take updates atomic totals, and a
 * per-drawable map under a lock. The destructor must disable the context before it joins that
 * thread.
 */
#include "put_counter.h"

#include <X11/Xproto.h>
#include <X11/extensions/shmproto.h>

#include <cstdint>
#include <cstring>

namespace e2e {

PutCounter::PutCounter(Display* control, XID client) : control(control) {
    int event, error;
    // Without MIT-SHM the constructor returns before the thread starts, so ok() is false.
    if (!XQueryExtension(control, "MIT-SHM", &sharedMajor, &event, &error)) return;
    data = XOpenDisplay(DisplayString(control));
    if (!data) return;
    XRecordRange* range = XRecordAllocRange();
    if (!range) return;
    range->core_requests = {X_PutImage, X_PutImage};
    range->ext_requests.ext_major = {uint8_t(sharedMajor), uint8_t(sharedMajor)};
    range->ext_requests.ext_minor = {X_ShmPutImage, X_ShmPutImage};
    XRecordClientSpec spec = client;
    context = XRecordCreateContext(control, 0, &spec, 1, &range, 1);
    XFree(range);
    // The sync lets the server create the context before the other connection enables it.
    XSync(control, False);
    if (!context) return;
    reader = std::thread([this] { XRecordEnableContext(data, context, take, reinterpret_cast<XPointer>(this)); });
}

PutCounter::~PutCounter() {
    if (context) {
        // Disabling ends the blocking XRecordEnableContext on the reader thread, so the join below
        // returns.
        XRecordDisableContext(control, context);
        XSync(control, False);
    }
    if (reader.joinable()) reader.join();
    if (context) XRecordFreeContext(control, context);
    if (data) XCloseDisplay(data);
}

void PutCounter::take(XPointer self, XRecordInterceptData* record) {
    auto* counter = reinterpret_cast<PutCounter*>(self);
    if (record->category == XRecordFromClient && record->data_len > 0) {
        const unsigned char major = record->data[0];
        const bool plain = major == X_PutImage;
        // A ShmPutImage carries the extension's major opcode in its first byte and its minor
        // opcode in the second.
        const bool shared = major == counter->sharedMajor && record->data[1] == X_ShmPutImage;
        if (plain) ++counter->plainPuts;
        if (shared) ++counter->sharedPuts;
        // Both requests name their drawable in the second 4-byte unit, in
        // the client's byte order (a client of this machine).
        if ((plain || shared) && record->data_len >= 2) {
            uint32_t drawable;
            memcpy(&drawable, record->data + 4, 4);
            const std::lock_guard<std::mutex> hold(counter->byDrawableLock);
            auto& counts = counter->byDrawable[drawable];
            // first counts shared puts and second counts plain ones, as shared(XID) and plain(XID)
            // read them.
            ++(shared ? counts.first : counts.second);
        }
    }
    XRecordFreeData(record);
}

int PutCounter::shared(XID drawable) const {
    const std::lock_guard<std::mutex> hold(byDrawableLock);
    const auto found = byDrawable.find(drawable);
    return found == byDrawable.end() ? 0 : found->second.first;
}

int PutCounter::plain(XID drawable) const {
    const std::lock_guard<std::mutex> hold(byDrawableLock);
    const auto found = byDrawable.find(drawable);
    return found == byDrawable.end() ? 0 : found->second.second;
}

}  // namespace e2e
