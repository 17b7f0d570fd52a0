#include "engine/line_output.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

namespace {

// Ignores what a write answers: a line that cannot be written is lost.
void writeOnce(int descriptor, const char* text, size_t length) {
    [[maybe_unused]] const ssize_t written = write(descriptor, text, length);
}

void printTo(int descriptor, const char* format, va_list arguments) {
    char text[1024];
    const int length = vsnprintf(text, sizeof text, format, arguments);
    if (length <= 0) return;
    writeAtOnce(descriptor, text, size_t(length) < sizeof text ? size_t(length) : sizeof text - 1);
}

}  // namespace

void writeAtOnce(int descriptor, const char* text, size_t length) {
    const int saved = errno;
    struct stat about;
    if (length > 0 && fstat(descriptor, &about) == 0) {
        if (S_ISREG(about.st_mode)) {
            writeOnce(descriptor, text, length);
        } else if (S_ISSOCK(about.st_mode)) {
            [[maybe_unused]] const ssize_t sent = send(descriptor, text, length, MSG_DONTWAIT | MSG_NOSIGNAL);
        } else {
            // A descriptor of our own on the same pipe or terminal, which
            // does not wait: a line of at most PIPE_BUF bytes goes into a
            // pipe whole or not at all. Without /proc, the stream itself,
            // after the look for room below; a neighbour that fills the pipe
            // just between the look and the write could then hold us.
            char path[32];
            snprintf(path, sizeof path, "/proc/self/fd/%d", descriptor);
            const int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
            const int target = own >= 0 ? own : descriptor;
            // Written only when there is room now and someone to read it: a
            // pipe whose reader is gone answers POLLERR, and is left alone
            // rather than raise SIGPIPE.
            pollfd room{target, POLLOUT, 0};
            if (poll(&room, 1, 0) == 1 && room.revents == POLLOUT) {
                const OBackgroundOutput fromTheBackground;
                writeOnce(target, text, length);
            }
            if (own >= 0) close(own);
        }
    }
    errno = saved;
}

// A terminal that stops background output ("stty tostop") would stop the
// whole game at a write when it runs in the background ("sandylobbo &"):
// the terminal sends SIGTTOU, whose default stops the process group. It
// lets a writer that blocks the signal through, and then sends nothing, so
// nothing is left pending. A pipe or FIFO never sends it.
OBackgroundOutput::OBackgroundOutput() {
    sigset_t stopOnOutput;
    sigemptyset(&stopOnOutput);
    sigaddset(&stopOnOutput, SIGTTOU);
    blocked = pthread_sigmask(SIG_BLOCK, &stopOnOutput, &previous) == 0;
}

OBackgroundOutput::~OBackgroundOutput() {
    if (blocked) pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void printError(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printTo(STDERR_FILENO, format, arguments);
    va_end(arguments);
}

void printOutput(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    printTo(STDOUT_FILENO, format, arguments);
    va_end(arguments);
}
