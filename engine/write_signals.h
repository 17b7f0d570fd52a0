// The signals a failed write raises. A write past the file-size limit
// ("ulimit -f") raises SIGXFSZ; a write to a pipe or socket whose reader is
// gone raises SIGPIPE: the X connection of a display that went away, or
// standard error into a pipe whose reader has ended ("sandylobbo 2>&1 |
// head -n 1"). The default action of both ends the program on the spot,
// whatever was being written, a line on standard error as much as a save,
// and nothing is saved. Ignored, the write fails instead (EFBIG, EPIPE): a
// save reports that and the game plays on, a line that cannot be written is
// lost, and a dead X connection reaches Xlib's I/O error handler, which
// saves the session and ends the game.
#pragma once

// Ignores SIGXFSZ and SIGPIPE for the rest of the run, each one only when
// it is at its default (an ignore inherited from the parent, or a handler,
// stays as it is). Called at the start of main, before anything is written.
void ignoreWriteSignals();

// In a child about to run another program: gives each signal that
// ignoreWriteSignals ignored its default back, so that the program started
// does not inherit what the game set for itself. Async-signal-safe.
void restoreWriteSignals();
