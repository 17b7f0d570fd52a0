#include "engine/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace {

volatile sig_atomic_t signalled = 0;
// The self-pipe: the handler writes a byte, a wait on the read end ends.
int wakeRead = -1, wakeWrite = -1;

void noteQuitSignal(int) {
    const int saved = errno;
    signalled = 1;
    if (wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader; nothing else to do.
        [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

}  // namespace

void catchQuitSignals() {
    if (wakeRead >= 0) return;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Once: the disposition falls back to the default as the handler runs.
    // Interrupted system calls elsewhere carry on; the loop's own sleep and
    // wait return early all the same.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        // A signal ignored from the start stays ignored: a game started with
        // nohup, or in the background of a script, was meant to outlive it.
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

bool quitSignalled() { return signalled != 0; }

int quitSignalDescriptor() { return wakeRead; }
