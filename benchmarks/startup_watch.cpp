// The start-up's cost of one run of a program: starts it on $DISPLAY,
// waits for the first window mapped on the screen (nothing else may map
// one there), stops the program at once and prints the CPU it has used
// until then (the kernel's run-time counters of all its threads) and the
// time from its start to the map, then ends it. benchmarks/startup_cpu.sh
// runs it over several builds in turn. Not run by ctest.
//
//     build/release/startup_watch PROGRAM
//
// prints one line "cpu_us wall_us"; status 1 when the program ended or no
// window came within 10 s.
#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <X11/Xlib.h>

namespace {

int64_t nowUs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

// The run time of every thread of the process, in nanoseconds.
int64_t processRunNs(pid_t pid) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/task", int(pid));
    DIR* tasks = opendir(path);
    if (!tasks) return -1;
    int64_t sum = 0;
    while (const dirent* task = readdir(tasks)) {
        if (task->d_name[0] == '.') continue;
        char stat[320];
        snprintf(stat, sizeof stat, "/proc/%d/task/%s/schedstat", int(pid), task->d_name);
        FILE* f = fopen(stat, "r");
        long long ns = 0;
        if (f && fscanf(f, "%lld", &ns) == 1) sum += ns;
        if (f) fclose(f);
    }
    closedir(tasks);
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        fprintf(stderr, "cannot open the display\n");
        return 2;
    }
    // Every map of a window on the root, before the program exists.
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const int64_t started = nowUs();
    const pid_t pid = fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        close(ConnectionNumber(d));
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }

    int64_t mapped = -1;
    const int64_t limit = started + 10000000;
    while (mapped < 0 && nowUs() < limit) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify && mapped < 0) {
                kill(pid, SIGSTOP);
                mapped = nowUs();
            }
        }
        if (mapped >= 0) break;
        int status;
        if (waitpid(pid, &status, WNOHANG) == pid) break;  // it ended
        pollfd wake{ConnectionNumber(d), POLLIN, 0};
        poll(&wake, 1, 50);
    }
    int status = 0;
    int result = 1;
    if (mapped >= 0 && waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status)) {
        printf("%lld %lld\n", static_cast<long long>(processRunNs(pid) / 1000),
               static_cast<long long>(mapped - started));
        result = 0;
    } else {
        fprintf(stderr, "no window was mapped\n");
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    XCloseDisplay(d);
    return result;
}
