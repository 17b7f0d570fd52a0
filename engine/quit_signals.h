// The signals that ask a session to end: SIGINT (Ctrl-C in the terminal),
// SIGTERM (a log-out, a shutdown, kill) and SIGHUP (the terminal closed).
//
// While the window's loop runs, each of them ends the game the way the
// window manager's close does: the handler records the first that comes
// and wakes the loop, and the loop ends its pass and saves through the
// orderly close. One request often brings several signals at once (a
// log-out sends SIGTERM and then SIGHUP; a closed terminal sends SIGHUP
// from the shell and SIGHUP and SIGCONT from the hang-up), so the signals
// that come within QUIT_REPEAT_WINDOW_MS of the first change nothing, and
// SIGHUP never does. Only a SIGINT or SIGTERM that comes later, while the
// close still runs (a save that hangs on a dead disk), ends the program at
// once with its default action: the process is ended by that signal (a
// shell shows status 128 + n). A signal ignored when the game starts stays
// ignored.
//
// The handler is async-signal-safe: it reads the monotonic clock, sets
// lock-free atomics and writes one byte to a self-pipe. The handlers stay
// in place until the process ends; a thread that must leave the signals to
// the main thread blocks them (blockQuitSignals).
#pragma once
#include <csignal>
#include <cstdint>

// How long after the first quit signal the others belong to the same request.
constexpr int64_t QUIT_REPEAT_WINDOW_MS = 3000;

// Installs the handlers (once per process; later calls do nothing).
void catchQuitSignals();
// True once one of the signals has come.
bool quitSignalled();
// A descriptor that becomes readable when the first of the signals comes,
// for a wait that should end then; -1 before catchQuitSignals.
int quitSignalDescriptor();
// Blocks the three signals in the calling thread and stores its mask as it
// was in `previous`, for pthread_sigmask(SIG_SETMASK, previous) to put back.
// A thread made in between inherits the blocked mask.
void blockQuitSignals(sigset_t* previous);

// The clock the handler reads: monotonic milliseconds. It must be
// async-signal-safe; a test hands in its own before catchQuitSignals.
extern int64_t (*quitSignalClock)();
