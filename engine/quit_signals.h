// The signals that ask a session to end: SIGINT (Ctrl-C in the terminal),
// SIGTERM (a log-out, a shutdown, kill) and SIGHUP (the terminal closed).
//
// While the window's loop runs, each of them ends the game the way the
// window manager's close does: the handler only records that it came and
// wakes the loop, and the loop ends its pass and saves through the orderly
// close. The handler acts once: a second such signal, any of the three,
// while the game is still closing, has its default action and ends the
// program at once. A signal ignored when the game starts stays ignored.
#pragma once

// Installs the handlers (once per process; later calls do nothing).
void catchQuitSignals();
// True once one of the signals has come.
bool quitSignalled();
// A descriptor that becomes readable when one of the signals comes, for a
// wait that should end then; -1 before catchQuitSignals.
int quitSignalDescriptor();
