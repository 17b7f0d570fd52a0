// Counts one client's picture requests as the X server receives them:
// shared-image puts and plain puts, through the server's own recording of
// the client's requests (the RECORD extension). The server sends its record
// on a connection of its own, which a thread of its own reads until the
// counter dies.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/record.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

namespace e2e {

class PutCounter {
public:
    // client: any resource of the client, e.g. its window, or
    // XRecordFutureClients for every client that connects from now on.
    PutCounter(Display* control, XID client);
    ~PutCounter();
    PutCounter(const PutCounter&) = delete;
    PutCounter& operator=(const PutCounter&) = delete;

    // False without the extensions (MIT-SHM, RECORD) or the recording.
    bool ok() const { return reader.joinable(); }
    int shared() const { return sharedPuts; }
    int plain() const { return plainPuts; }
    int all() const { return sharedPuts + plainPuts; }
    // Those that drew into one drawable (the window, not its icon).
    int shared(XID drawable) const;
    int plain(XID drawable) const;

private:
    Display* control;
    Display* data = nullptr;
    XRecordContext context = 0;
    int sharedMajor = 0;
    std::atomic<int> sharedPuts{0}, plainPuts{0};
    mutable std::mutex byDrawableLock;
    std::map<XID, std::pair<int, int>> byDrawable;  // shared, plain
    std::thread reader;

    static void take(XPointer self, XRecordInterceptData* record);
};

}  // namespace e2e
