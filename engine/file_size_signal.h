// The file-size limit's signal. A write past the limit ("ulimit -f") raises
// SIGXFSZ, whose default action ends the program, whatever was written: a
// line on standard error as much as a save. Ignored, the write fails with
// EFBIG instead; a save reports that, and the game plays on.
#pragma once

// Ignores SIGXFSZ for the rest of the run when it is at its default (an
// ignore inherited from the parent, or a handler, stays as it is). Called
// first in main, before anything is written.
void ignoreFileSizeSignal();

// In a child about to run another program: gives SIGXFSZ back its default
// when ignoreFileSizeSignal ignored it, so that the program started does
// not inherit what the game set for itself. Async-signal-safe.
void restoreFileSizeSignal();
