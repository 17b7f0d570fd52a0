// What a frame costs on this machine before any drawing: a thread that
// wakes on a 30-ms grid and does nothing else, then the same thread also
// making the five system calls a frame of the game makes on its X
// connection besides its sleep: a read right after the sleep (for the
// input that came during it; nothing here), then poll and write a 160-byte
// request to a peer process that answers 32 bytes, read the answer and
// read again until nothing is left, as the X library does. Six calls a
// frame with the sleep. CPU from the thread's kernel run-time counter, as
// the whole-program benchmark reads it. Not run by ctest.
//
//     build/release/wake_floor [seconds]
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int64_t nowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t threadRunNs() {
    FILE* f = fopen("/proc/thread-self/schedstat", "r");
    long long ns = 0;
    if (f) {
        if (fscanf(f, "%lld", &ns) != 1) ns = 0;
        fclose(f);
    }
    return ns;
}

// The peer: answers every request with 32 bytes, as a server answers a
// shared-memory put with its completion event.
void answer(int fd) {
    char buffer[4096] = {};
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) _exit(0);
        if (write(fd, buffer, 32) != 32) _exit(0);
    }
}

// Reads until nothing is left.
void readAll(int fd) {
    static char reply[4096];
    iovec in{reply, sizeof reply};
    msghdr m{};
    m.msg_iov = &in;
    m.msg_iovlen = 1;
    while (recvmsg(fd, &m, MSG_DONTWAIT) > 0) {
    }
}

void frameOnTheConnection(int fd) {
    static char request[160];
    // What came during the sleep: here nothing, or the answer to the last
    // request when it came after the read that followed it.
    readAll(fd);
    pollfd p{fd, POLLIN | POLLOUT, 0};
    poll(&p, 1, -1);
    iovec v{request, sizeof request};
    if (writev(fd, &v, 1) < 0) perror("writev");
    // The answer to the request, when it has come already, then nothing.
    readAll(fd);
}

void run(const char* name, int seconds, int fd) {
    const int64_t period = 30000000, start = nowNs(), startRun = threadRunNs();
    int64_t next = start;
    int frames = 0;
    while (nowNs() - start < int64_t(seconds) * 1000000000) {
        next += period;
        const int64_t left = next - nowNs();
        if (left > 0) {
            timespec pause{time_t(left / 1000000000), long(left % 1000000000)};
            nanosleep(&pause, nullptr);
        }
        if (fd >= 0) frameOnTheConnection(fd);
        ++frames;
    }
    const double ran = double(threadRunNs() - startRun), took = double(nowNs() - start);
    printf("%-44s %6.3f %% of a core, %6.1f us a frame\n", name, 100 * ran / took, ran / 1000 / frames);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? atoi(argv[1]) : 20;
    if (seconds <= 0) {
        fputs("usage: wake_floor [seconds]\n", stderr);
        return 2;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0) {
        perror("socketpair");
        return 1;
    }
    const pid_t peer = fork();
    if (peer == 0) {
        close(pair[0]);
        answer(pair[1]);
    }
    close(pair[1]);
    run("a wake-up every 30 ms", seconds, -1);
    run("a wake-up and the connection's five calls", seconds, pair[0]);
    close(pair[0]);
    waitpid(peer, nullptr, 0);
    return 0;
}
