// The quit signals in a child process of each case's own: their handlers
// are the whole process's.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/quit_signals.h"

namespace {

// What the child reports through its exit status when a check fails.
enum : int { NOT_RECORDED = 2, NOT_WOKEN = 3, SURVIVED_SECOND = 4, RECORDED_IGNORED = 5 };

// Runs body in a child with the quit signals at their defaults; its wait status.
template <typename Body>
int inChild(Body body) {
    const pid_t child = fork();
    if (child == 0) {
        for (int number : {SIGINT, SIGTERM, SIGHUP}) signal(number, SIG_DFL);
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

}  // namespace

// The first signal is only recorded and wakes a wait on the descriptor; any
// second one, the same or another, has its default action at once.
TEST(QuitSignals, TheFirstIsRecordedAndTheSecondEndsAtOnce) {
    const struct {
        int first, second;
    } cases[] = {{SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGHUP}, {SIGHUP, SIGTERM}};
    for (const auto& c : cases) {
        const int status = inChild([&] {
            catchQuitSignals();
            raise(c.first);
            if (!quitSignalled()) return int(NOT_RECORDED);
            if (!woken()) return int(NOT_WOKEN);
            raise(c.second);
            return int(SURVIVED_SECOND);
        });
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.second)
            << c.first << " then " << c.second << ": status " << status;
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
