// The browser launcher. The browser runs in a grandchild: the child only
// forks it and ends at once, so the program reaps the child straight away
// without waiting for the browser, and the browser, adopted by init, never
// lingers as a zombie. The grandchild leads a session of its own, so that
// what ends the game's process group or terminal session (Ctrl-C, the
// SIGHUP of a closed terminal) never reaches the browser.
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform.h"
#include "engine/write_signals.h"

namespace {

// The desktop's own opener first, then the browsers known by name.
const char* const browsers[] = {"xdg-open", "netscape", "konqueror", "nautilus", "opera", "mozilla", "mosaik", "links"};

bool startsWithIgnoringCase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix) {
        char c = *text;
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != *prefix) return false;
    }
    return true;
}

// Only web addresses are opened: anything else could name a program.
bool isWebAddress(const char* address) {
    return startsWithIgnoringCase(address, "http://") || startsWithIgnoringCase(address, "https://");
}

}  // namespace

int openUrl(const char* address) {
    if (!address || !isWebAddress(address)) return -1;
    // Everything the grandchild needs is ready before the fork. After it the
    // child only forks again and ends with _exit; the grandchild leaves the
    // game's session (setsid, which cannot fail: a new process leads no
    // group), gives the write signals their defaults back (signal), then
    // calls execvp with each browser name in turn, which reads PATH from the
    // environment and tries execve on the name in each of its folders, and
    // ends with _exit when none started. POSIX does not count execvp among
    // the calls safe in the child of a threaded program (the audio thread
    // runs by then); glibc's builds each path on the stack and takes no lock.
    char* arguments[] = {const_cast<char*>(address), const_cast<char*>(address), nullptr};
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const pid_t browser = fork();
        if (browser == 0) {
            setsid();
            restoreWriteSignals();
            for (const char* name : browsers) execvp(name, arguments);
            _exit(127);
        }
        _exit(browser < 0 ? 1 : 0);
    }
    // The child ends as soon as it has forked; this wait is that short.
    while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
    return int(child);
}
