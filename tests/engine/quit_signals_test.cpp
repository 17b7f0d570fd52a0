// The quit signals in a child process of each case's own: their handlers
// are the whole process's. The handler reads a clock the child sets, so no
// case waits for the time to pass.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/quit_signals.h"

namespace {

// What the child reports through its exit status when a check fails.
enum : int {
    NOT_RECORDED = 2,
    NOT_WOKEN = 3,
    SURVIVED_FORCE = 4,
    RECORDED_IGNORED = 5,
    DEADLINE_EARLY = 6,
    NO_DEADLINE = 7,
    NOT_CUT = 8,
    CUT_WITHOUT_DESCRIPTOR = 9,
    NOT_HELD = 10,
};

volatile int64_t fakeNowMs = 0;
int64_t readFakeClock() { return fakeNowMs; }

// Runs body in a child with the quit signals at their defaults; its wait status.
template <typename Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        for (int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
        quitSignalClock = readFakeClock;
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

bool woken() {
    pollfd wake{quitSignalDescriptor(), POLLIN, 0};
    return poll(&wake, 1, 0) == 1;
}

struct Arrival {
    int number;
    int64_t atMs;  // after the first
};

std::string describe(const std::vector<Arrival>& arrivals) {
    std::ostringstream text;
    for (const Arrival& a : arrivals) text << strsignal(a.number) << " at " << a.atMs << " ms; ";
    return text.str();
}

}  // namespace

// The first signal is recorded and wakes a wait on the descriptor. Those
// within the window after it (measured from the first, not the latest) are
// part of the same request; a SIGHUP never forces; a SIGINT or SIGTERM
// later than the window ends the child with its default action.
TEST(QuitSignals, OnlyALaterInterruptOrTerminateEndsAtOnce) {
    const struct {
        std::vector<Arrival> arrivals;
        int killedBy;  // 0: the child lives on
    } cases[] = {
        {{{SIGTERM, 0}, {SIGHUP, 0}}, 0},                                         // a log-out
        {{{SIGHUP, 0}, {SIGHUP, 1}}, 0},                                          // a closed terminal
        {{{SIGINT, 0}, {SIGINT, 5}, {SIGTERM, 2999}, {SIGINT, 3000}}, 0},         // the window's edge
        {{{SIGTERM, 0}, {SIGHUP, 3001}, {SIGHUP, 60000}}, 0},                     // SIGHUP never forces
        {{{SIGHUP, 0}, {SIGINT, 3001}}, SIGINT},
        {{{SIGINT, 0}, {SIGTERM, 5000}}, SIGTERM},
        {{{SIGTERM, 0}, {SIGTERM, 2000}, {SIGTERM, 2900}, {SIGTERM, 3500}}, SIGTERM},  // from the first
    };
    for (const auto& c : cases) {
        const int status = inChild([&] {
            catchQuitSignals();
            fakeNowMs = 1000000;
            raise(c.arrivals[0].number);
            if (!quitSignalled()) return int(NOT_RECORDED);
            if (!woken()) return int(NOT_WOKEN);
            for (size_t i = 1; i < c.arrivals.size(); ++i) {
                fakeNowMs = 1000000 + c.arrivals[i].atMs;
                raise(c.arrivals[i].number);
            }
            return c.killedBy != 0 ? int(SURVIVED_FORCE) : 0;
        });
        if (c.killedBy != 0)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.killedBy)
                << describe(c.arrivals) << "status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << describe(c.arrivals) << "status " << status;
    }
}

// A signal ignored when the game starts (nohup) stays ignored.
TEST(QuitSignals, ASignalIgnoredFromTheStartStaysIgnored) {
    const int status = inChild([] {
        signal(SIGHUP, SIG_IGN);
        catchQuitSignals();
        raise(SIGHUP);
        return quitSignalled() ? int(RECORDED_IGNORED) : 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The first quit signal sets the deadline, and only then: SIGALRM keeps its
// default and no alarm runs before it, not even when the deadline is to
// start again after a save. The save holds it, and it starts again after.
// The deadline (the alarm raised here rather than waited for) shuts the
// descriptor down, so that its peer reads the end and a call blocked on it
// would return; without a descriptor it does nothing.
TEST(QuitSignals, TheFirstSignalsDeadlineShutsTheDescriptorDown) {
    for (const bool withDescriptor : {true, false}) {
        SCOPED_TRACE(withDescriptor ? "a descriptor given" : "none given");
        const int status = inChild([&] {
            signal(SIGALRM, SIG_DFL);
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 100;
            if (withDescriptor) cutOnQuitDeadline(ends[0]);
            catchQuitSignals();
            struct sigaction before {};
            sigaction(SIGALRM, nullptr, &before);
            if (before.sa_handler != SIG_DFL || alarm(0) != 0) return int(DEADLINE_EARLY);
            restartQuitDeadline();
            if (alarm(0) != 0) return int(DEADLINE_EARLY);
            raise(SIGHUP);
            // Held while the session is saved, then set again.
            holdQuitDeadline();
            if (alarm(0) != 0) return int(NOT_HELD);
            restartQuitDeadline();
            const unsigned left = alarm(0);
            if (left == 0 || left > QUIT_DEADLINE_S) return int(NO_DEADLINE);
            raise(SIGALRM);
            char byte;
            const bool peerSeesTheEnd = recv(ends[1], &byte, 1, MSG_DONTWAIT) == 0;
            if (withDescriptor && (!quitDeadlineCut() || !peerSeesTheEnd)) return int(NOT_CUT);
            if (!withDescriptor && (quitDeadlineCut() || peerSeesTheEnd)) return int(CUT_WITHOUT_DESCRIPTOR);
            return 0;
        });
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}

// The save holds the deadline for as long as it runs, whenever the first
// quit signal comes: one before the save has its alarm stopped, one during
// it sets none (a save slower than the deadline is no stalled display), and
// the save's end sets the deadline from then, which shuts the descriptor
// down as ever. Holds nest: the end of a file's save inside the session's
// save (each file's save holds the deadline too) sets nothing while the
// session's save goes on. Without a quit signal nothing is set. A SIGINT
// long after the first still ends the program at once while the save runs.
TEST(QuitSignals, TheSaveHoldsTheDeadlineWheneverTheSignalComes) {
    enum When { BEFORE_THE_SAVE, DURING_THE_SAVE, NEVER };
    const struct {
        const char* name;
        When firstSignal;
        bool forcedDuringTheSave;
        bool inAFilesSave;  // the signal comes during a file's save within it
    } cases[] = {
        {"a signal before the save", BEFORE_THE_SAVE, false, false},
        {"a signal during the save", DURING_THE_SAVE, false, false},
        {"no signal", NEVER, false, false},
        {"a signal during the save, a SIGINT 5 s later", DURING_THE_SAVE, true, false},
        {"a signal during a file's save within the session's", DURING_THE_SAVE, false, true},
        {"a signal before the save, then a file's save within it", BEFORE_THE_SAVE, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = inChild([&] {
            signal(SIGALRM, SIG_DFL);
            int ends[2];
            if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return 100;
            cutOnQuitDeadline(ends[0]);
            catchQuitSignals();
            fakeNowMs = 1000000;
            if (c.firstSignal == BEFORE_THE_SAVE) raise(SIGTERM);
            holdQuitDeadline();
            if (c.inAFilesSave) holdQuitDeadline();
            if (c.firstSignal == DURING_THE_SAVE) {
                raise(SIGTERM);
                if (!quitSignalled()) return int(NOT_RECORDED);
                if (!woken()) return int(NOT_WOKEN);
            }
            if (c.inAFilesSave) {
                restartQuitDeadline();
                if (alarm(0) != 0) return int(NOT_HELD);
            }
            // The save takes longer than the deadline.
            fakeNowMs = 1005000;
            if (c.forcedDuringTheSave) {
                raise(SIGINT);
                return int(SURVIVED_FORCE);
            }
            if (alarm(0) != 0) return int(NOT_HELD);
            restartQuitDeadline();
            const unsigned left = alarm(0);
            if (c.firstSignal == NEVER) return left == 0 ? 0 : int(DEADLINE_EARLY);
            if (left == 0 || left > QUIT_DEADLINE_S) return int(NO_DEADLINE);
            raise(SIGALRM);
            char byte;
            if (!quitDeadlineCut() || recv(ends[1], &byte, 1, MSG_DONTWAIT) != 0) return int(NOT_CUT);
            return 0;
        });
        if (c.forcedDuringTheSave)
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
        else
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
}
