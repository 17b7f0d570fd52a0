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
// A display server that no longer answers (a stalled remote display, SSH
// tunnel or VNC server) would hold the loop for ever in a call to it,
// before the save, or the X teardown after it. So the first quit signal
// also sets a deadline (an alarm, QUIT_DEADLINE_S): when the program is
// still there then, the descriptor given to cutOnQuitDeadline (the
// display's connection) is shut down, the blocked call returns with an
// error, and the display's side ends the session as the quit asked, saved
// without an X call (display_x11.h). The saves themselves, which need no
// display, run without the deadline (holdQuitDeadline). Until the first
// quit signal SIGALRM keeps its default.
//
// The handlers are async-signal-safe: the quit signals' reads the
// monotonic clock, sets lock-free atomics, writes one byte to a self-pipe
// and sets the alarm unless a hold stands; the alarm's calls
// shutdown. They stay in place until the process ends; a thread that must
// leave the quit signals to the main thread blocks them (blockQuitSignals).
#pragma once
#include <csignal>
#include <cstdint>

// How long after the first quit signal the others belong to the same request.
constexpr int64_t QUIT_REPEAT_WINDOW_MS = 3000;
// How long after the first quit signal the program may still wait on the
// display, in seconds.
constexpr unsigned QUIT_DEADLINE_S = 2;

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
// The descriptor (a socket) that the deadline shuts down both ways; -1 for
// none, which also stops a deadline already set. The deadline itself comes
// only after a quit signal.
void cutOnQuitDeadline(int descriptor);
// True once the deadline has shut that descriptor down.
bool quitDeadlineCut();
// Around every save and removal of a per-user file (saveUserFile,
// removeUserFile), and around the session's save after the loop's last
// pass, its reads included (the settings read again by a copy that takes
// the saved matches at its exit, the saved matches' files read as their
// removals are tried again): none needs the display, and each takes the
// time the disk takes, so that a slow disk is never taken for a display
// that stopped answering.
// Holds nest: the deadline stays held until the outermost hold ends. A hold
// stops a deadline already set, and a first quit signal that comes while
// one holds sets none; the restart that ends the outermost hold sets the
// deadline from now once a quit signal has come, before the hold or during
// it, for what follows (the rest of the pass, or the X teardown). A restart
// without a hold does nothing but that. Call them from the thread the quit
// signals come to.
void holdQuitDeadline();
void restartQuitDeadline();
// A hold for as long as it lives.
class QuitDeadlineHold {
public:
    QuitDeadlineHold() { holdQuitDeadline(); }
    ~QuitDeadlineHold() { restartQuitDeadline(); }
    QuitDeadlineHold(const QuitDeadlineHold&) = delete;
    QuitDeadlineHold& operator=(const QuitDeadlineHold&) = delete;
};

// The clock the handler reads: monotonic milliseconds. It must be
// async-signal-safe; a test hands in its own before catchQuitSignals.
extern int64_t (*quitSignalClock)();
