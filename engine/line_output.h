// Lines on standard error and standard output that never hold the game:
// each is written whole at once, or lost, never waited for. A stream may be
// a pipe that a chatty neighbour has filled and whose reader no longer
// reads; a plain write would then wait for ever, also on the way out, where
// a display that went away or a quit signal must still end the game. The
// descriptor's own flags are left alone (another program may share it): a
// pipe, FIFO or terminal is written through a non-blocking descriptor of
// its own, a socket without waiting, and a regular file as it stands (a
// write there never waits for a reader). Every line the game writes on
// either stream goes through here.
#pragma once
#include <cstddef>

// Formats printf-style (at most 1023 bytes) and writes the text to standard
// error, at once or not at all; errno is kept. Safe wherever fprintf is.
void printError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same on standard output.
void printOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text to the descriptor (1 or 2) at once or not at all.
void writeAtOnce(int descriptor, const char* text, size_t length);
