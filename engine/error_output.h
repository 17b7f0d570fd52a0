// Standard error that never holds the game. Every line the game writes there
// goes through printError: written whole at once, or lost, never waited
// for. Standard error may be a pipe that a chatty neighbour has filled and
// whose reader no longer reads; a plain write would then wait for ever, also
// on the way out, where a display that went away or a quit signal must
// still end the game. The descriptor's own flags are left alone (another
// program may share it): a pipe, FIFO or terminal is written through a
// non-blocking descriptor of its own, a socket without waiting, and a
// regular file as it stands (a write there never waits for a reader).
#pragma once
#include <cstddef>

// Formats printf-style (at most 1023 bytes) and writes the text to standard
// error as printError says; errno is kept. Safe wherever fprintf is.
void printError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text to standard error the same way.
void writeError(const char* text, size_t length);
