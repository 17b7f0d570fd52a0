#include "engine/quit_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int QUIT_SIGNAL_COUNT = sizeof QUIT_SIGNALS / sizeof QUIT_SIGNALS[0];

bool installed = false;
bool caught[QUIT_SIGNAL_COUNT] = {};  // the handler is ours for this signal
volatile sig_atomic_t signalled = 0;
// The self-pipe: the handler writes a byte, a wait on the read end ends.
int wakeRead = -1, wakeWrite = -1;

void noteQuitSignal(int) {
    const int saved = errno;
    signalled = 1;
    // Once: whichever of the signals comes next has its default action.
    for (int i = 0; i < QUIT_SIGNAL_COUNT; ++i)
        if (caught[i]) signal(QUIT_SIGNALS[i], SIG_DFL);
    if (wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already wakes the reader; nothing else to do.
        [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
    }
    errno = saved;
}

}  // namespace

void catchQuitSignals() {
    if (installed) return;
    installed = true;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0) {
        wakeRead = ends[0];
        wakeWrite = ends[1];
    }
    struct sigaction action {};
    action.sa_handler = noteQuitSignal;
    // The others wait while the handler runs, so that it has made them
    // default before the next one acts.
    sigemptyset(&action.sa_mask);
    for (int number : QUIT_SIGNALS) sigaddset(&action.sa_mask, number);
    // Interrupted system calls elsewhere carry on; the loop's own sleep and
    // wait return early all the same.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < QUIT_SIGNAL_COUNT; ++i) {
        // A signal ignored from the start stays ignored: a game started with
        // nohup, or in the background of a script, was meant to outlive it.
        struct sigaction current {};
        if (sigaction(QUIT_SIGNALS[i], nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        caught[i] = true;
        sigaction(QUIT_SIGNALS[i], &action, nullptr);
    }
}

bool quitSignalled() { return signalled != 0; }

int quitSignalDescriptor() { return wakeRead; }
