// A display of the test's own in front of a virtual X server: a display
// number whose socket the relay listens on (in the abstract namespace,
// where Xlib looks first), every byte a client sends forwarded to the
// server's socket and every byte back. The test can then cut the client's
// connection under it, as a dropped remote display or a closed tunnel does.
//
// One client at a time, one thread, poll and read/write; the thread ends
// with the relay.
#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace e2e {

class DisplayRelay {
public:
    // Relays to the server of the display name (":N").
    explicit DisplayRelay(const std::string& serverName);
    ~DisplayRelay();
    DisplayRelay(const DisplayRelay&) = delete;
    DisplayRelay& operator=(const DisplayRelay&) = delete;

    bool ok() const { return listener >= 0; }
    // The relay's display name (":M"), for the client's DISPLAY.
    const std::string& name() const { return displayName; }
    // Stops taking anything from the client: its side of the connection is
    // shut for reading, so the client's next write fails with EPIPE (or
    // raises SIGPIPE), while it reads no end of the connection and just
    // hears nothing more (a close would let it read the end before it
    // writes, and never write). The server's side is closed. False when no
    // client was being relayed in time.
    bool cutClientWrites();

private:
    enum State { LISTENING, RELAYING, CUT, ENDED };

    int listener = -1;
    int wake[2] = {-1, -1};  // the test's word to the thread: cut, or end
    std::string displayName, serverPath;
    std::atomic<int> state{LISTENING};
    std::thread worker;

    void relay();
};

}  // namespace e2e
