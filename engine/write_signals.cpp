#include "engine/write_signals.h"

#include <csignal>

namespace {

struct WriteSignal {
    int number;
    bool ignoredByUs;
};

// Set once at start-up, before any thread or child exists; a child reads
// its own copy.
WriteSignal writeSignals[] = {{SIGXFSZ, false}, {SIGPIPE, false}};

}  // namespace

void ignoreWriteSignals() {
    for (WriteSignal& s : writeSignals) {
        struct sigaction current;
        if (sigaction(s.number, nullptr, &current) != 0) continue;
        if ((current.sa_flags & SA_SIGINFO) != 0 || current.sa_handler != SIG_DFL) continue;
        if (signal(s.number, SIG_IGN) != SIG_ERR) s.ignoredByUs = true;
    }
}

void restoreWriteSignals() {
    for (const WriteSignal& s : writeSignals)
        if (s.ignoredByUs) signal(s.number, SIG_DFL);
}
