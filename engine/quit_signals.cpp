#include "engine/quit_signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

int64_t monotonicMillis() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool installed = false;
// When the first of the signals came (the clock's reading); NO_SIGNAL until then.
constexpr int64_t NO_SIGNAL = INT64_MIN;
std::atomic<int64_t> firstSignalMs{NO_SIGNAL};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the handler needs a lock-free word");
// The self-pipe: the handler writes a byte, a wait on the read end ends.
int wakeRead = -1, wakeWrite = -1;
// What the deadline shuts down, and whether it has.
std::atomic<int> deadlineDescriptor{-1};
std::atomic<bool> deadlineCut{false};
// How many holds stand (saves under way, one inside another): while any
// does, the first quit signal sets no alarm, and the outermost's end sets it.
// Only the thread the signals come to changes it; the handler reads it.
std::atomic<int> deadlineHolds{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free,
              "the handlers need lock-free words");

sigset_t quitSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : QUIT_SIGNALS) sigaddset(&set, number);
    return set;
}

// The deadline has come and the program is still there: a call blocked on
// the descriptor returns once it is shut down, with an error.
void cutAtDeadline(int) {
    const int saved = errno;
    const int descriptor = deadlineDescriptor;
    if (descriptor >= 0 && shutdown(descriptor, SHUT_RDWR) == 0) deadlineCut = true;
    errno = saved;
}

void setDeadline() {
    struct sigaction action {};
    action.sa_handler = cutAtDeadline;
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    alarm(QUIT_DEADLINE_S);
}

void noteQuitSignal(int number) {
    const int saved = errno;
    const int64_t now = quitSignalClock();
    int64_t first = NO_SIGNAL;
    if (firstSignalMs.compare_exchange_strong(first, now)) {
        if (wakeWrite >= 0) {
            const char byte = 1;
            // A full pipe already wakes the reader; nothing else to do.
            [[maybe_unused]] const ssize_t written = write(wakeWrite, &byte, 1);
        }
        if (deadlineHolds == 0) setDeadline();
    } else if (number != SIGHUP && now - first > QUIT_REPEAT_WINDOW_MS) {
        // A new request while the close still runs: the default action ends
        // the program. The signal is blocked while its handler runs, so it
        // acts as soon as the handler returns.
        struct sigaction defaultAction {};
        defaultAction.sa_handler = SIG_DFL;
        sigaction(number, &defaultAction, nullptr);
        raise(number);
    }
    // Any other is part of the request already being served.
    errno = saved;
}

}  // namespace

int64_t (*quitSignalClock)() = monotonicMillis;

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
    // The others wait while the handler runs, so that one thread serves
    // them one at a time.
    action.sa_mask = quitSignalSet();
    // Interrupted system calls elsewhere carry on; the loop's own sleep and
    // wait return early all the same.
    action.sa_flags = SA_RESTART;
    for (int number : QUIT_SIGNALS) {
        // A signal ignored from the start stays ignored: a game started with
        // nohup, or in the background of a script, was meant to outlive it.
        struct sigaction current {};
        if (sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaction(number, &action, nullptr);
    }
}

bool quitSignalled() { return firstSignalMs != NO_SIGNAL; }

int quitSignalDescriptor() { return wakeRead; }

void blockQuitSignals(sigset_t* previous) {
    const sigset_t set = quitSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, previous);
}

void cutOnQuitDeadline(int descriptor) {
    deadlineDescriptor = descriptor;
    // With nothing left to cut the deadline has no work: an alarm that
    // came later would only break into the process's last steps (a
    // sanitizer's leak check stops the world to run).
    if (descriptor < 0 && quitSignalled()) alarm(0);
}

bool quitDeadlineCut() { return deadlineCut; }

// The handler runs in the thread it interrupts (the other threads block
// the quit signals), so between two steps here: a first signal before the
// hold is counted sets an alarm that the hold then stops; one after it sets
// none. A first signal before the outermost restart uncounts its hold finds
// it held and leaves the deadline to the restart; one after it sets the
// deadline itself (the restart then sets it once more, from the same
// moment).
void holdQuitDeadline() {
    deadlineHolds = deadlineHolds + 1;
    if (quitSignalled()) alarm(0);
}

void restartQuitDeadline() {
    if (deadlineHolds > 0) deadlineHolds = deadlineHolds - 1;
    if (deadlineHolds == 0 && quitSignalled()) setDeadline();
}
