#include "engine/file_size_signal.h"

#include <csignal>

namespace {

// Set once at start-up, before any thread or child exists; a child reads
// its own copy.
bool ignoredByUs = false;

}  // namespace

void ignoreFileSizeSignal() {
    struct sigaction current;
    if (sigaction(SIGXFSZ, nullptr, &current) != 0) return;
    if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) return;
    if (signal(SIGXFSZ, SIG_IGN) != SIG_ERR) ignoredByUs = true;
}

void restoreFileSizeSignal() {
    if (ignoredByUs) signal(SIGXFSZ, SIG_DFL);
}
