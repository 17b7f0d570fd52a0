// Lines on standard error and standard output that never hold the game:
// each is written whole at once, or lost, never waited for. A stream may be
// a pipe that a chatty neighbour has filled and whose reader no longer
// reads; a plain write would then wait for ever, also on the way out, where
// a display that went away or a quit signal must still end the game. The
// descriptor's own flags are left alone (another program may share it): a
// pipe, FIFO or terminal is written through a non-blocking descriptor of
// its own, a socket without waiting, and a regular file as it stands (a
// write there never waits for a reader). A terminal that stops background
// output ("stty tostop") lets the line through without stopping a game
// started in the background. Every line the game writes on either stream
// goes through here.
#pragma once
#include <csignal>
#include <cstddef>

// Formats printf-style (at most 1023 bytes) and writes the text to standard
// error, at once or not at all; errno is kept. Safe wherever fprintf is.
void printError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same on standard output.
void printOutput(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the text to the descriptor (1 or 2) at once or not at all.
void writeAtOnce(int descriptor, const char* text, size_t length);

// While it lives, the calling thread's writes to a terminal that stops
// background output go through without stopping the game: SIGTTOU, which
// the terminal would send, is blocked, and a writer that blocks it is let
// through. Every line above is written so; so are the lines that Xt and
// Xlib write themselves while the display is opened.
class OBackgroundOutput {
public:
    OBackgroundOutput();
    ~OBackgroundOutput();
    OBackgroundOutput(const OBackgroundOutput&) = delete;
    OBackgroundOutput& operator=(const OBackgroundOutput&) = delete;

private:
    sigset_t previous;
    bool blocked = false;
};
