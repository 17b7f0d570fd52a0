#include "display_relay.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

#include "harness.h"

namespace e2e {

namespace {

// Where a display's socket lives, the display number appended; Xlib tries
// the abstract name first, then the file.
constexpr char SOCKET_PREFIX[] = "/tmp/.X11-unix/X";
// The relay's display numbers, far above those servers pick.
constexpr int FIRST_NUMBER = 900, LAST_NUMBER = 999;
// The words the test sends the thread.
constexpr char CUT_WORD = 'c', END_WORD = 'e';

// A Unix socket's address by its path, in the abstract namespace (no file,
// the name without a terminator) or as a file.
socklen_t unixAddress(const std::string& path, bool abstract, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    memcpy(address.sun_path + offset, path.data(), path.size());
    return socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
}

int connectTo(const std::string& path) {
    for (bool abstract : {false, true}) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_un address;
        const socklen_t length = unixAddress(path, abstract, address);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) return fd;
        close(fd);
    }
    return -1;
}

// Writes every byte; false once the peer is gone (never a SIGPIPE here).
bool sendAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR) continue;
        if (sent <= 0) return false;
        bytes += sent;
        size -= size_t(sent);
    }
    return true;
}

// Waits until one of the descriptors is ready; false on a failed poll.
bool await(pollfd* fds, int count) {
    for (;;) {
        if (poll(fds, nfds_t(count), -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

char readWord(int fd) {
    char word = END_WORD;
    while (read(fd, &word, 1) < 0 && errno == EINTR) {
    }
    return word;
}

}  // namespace

DisplayRelay::DisplayRelay(const std::string& serverName) {
    if (serverName.size() < 2 || serverName[0] != ':' || pipe2(wake, O_CLOEXEC) != 0) return;
    serverPath = SOCKET_PREFIX + serverName.substr(1);
    // Binding a number's abstract name succeeds only while no server and no
    // other relay holds it.
    for (int number = FIRST_NUMBER; number <= LAST_NUMBER && listener < 0; ++number) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return;
        sockaddr_un address;
        const socklen_t length = unixAddress(SOCKET_PREFIX + std::to_string(number), true, address);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0 && listen(fd, 1) == 0) {
            listener = fd;
            displayName = ":" + std::to_string(number);
        } else {
            close(fd);
        }
    }
    if (listener >= 0) worker = std::thread(&DisplayRelay::relay, this);
}

DisplayRelay::~DisplayRelay() {
    if (worker.joinable()) {
        [[maybe_unused]] const ssize_t sent = write(wake[1], &END_WORD, 1);
        worker.join();
    }
    for (int fd : {listener, wake[0], wake[1]})
        if (fd >= 0) close(fd);
}

bool DisplayRelay::cutClientWrites() {
    if (!waitUntil([&] { return state.load() != LISTENING; }) || state.load() != RELAYING) return false;
    if (write(wake[1], &CUT_WORD, 1) != 1) return false;
    waitUntil([&] { return state.load() != RELAYING; });
    return state.load() == CUT;
}

void DisplayRelay::relay() {
    pollfd incoming[2] = {{listener, POLLIN, 0}, {wake[0], POLLIN, 0}};
    if (!await(incoming, 2) || incoming[1].revents) {
        state = ENDED;
        return;
    }
    const int client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    int server = client >= 0 ? connectTo(serverPath) : -1;
    char word = END_WORD;
    if (client >= 0 && server >= 0) {
        state = RELAYING;
        char buffer[65536];
        bool open = true;
        while (open) {
            pollfd ends[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {wake[0], POLLIN, 0}};
            if (!await(ends, 3)) break;
            if (ends[2].revents) {
                word = readWord(wake[0]);
                break;
            }
            for (int from = 0; from < 2 && open; ++from) {
                if (!ends[from].revents) continue;
                const ssize_t got = read(ends[from].fd, buffer, sizeof buffer);
                if (got < 0 && errno == EINTR) continue;
                open = got > 0 && sendAll(ends[1 - from].fd, buffer, size_t(got));
            }
        }
    }
    if (word == CUT_WORD) {
        // The client's side stays open, shut for reading only, until the
        // relay ends: a close would let the client read the connection's
        // end before it writes.
        shutdown(client, SHUT_RD);
        close(server);
        server = -1;
        state = CUT;
        pollfd rest = {wake[0], POLLIN, 0};
        while (await(&rest, 1) && readWord(wake[0]) != END_WORD) {
        }
    }
    if (server >= 0) close(server);
    if (client >= 0) close(client);
    state = ENDED;
}

}  // namespace e2e
