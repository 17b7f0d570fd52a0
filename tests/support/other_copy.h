// Another copy of the game, for the tests of what two copies on one folder
// do: a child process that takes something (a lock), tells its answer and
// keeps what it took until it is let go.
#pragma once
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace test {

// Takes an exclusive lock on the file as any process could, through a
// description of its own; true when it holds it (the descriptor is left
// open).
inline bool lockByHand(const std::string& path) {
    const int fd = open(path.c_str(), O_RDWR);
    return fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
}

// The child runs `take` (as the user nobody when `unprivileged` and this
// process is root) and holds what it took until end(). A child begins with
// what this process remembers.
class OtherCopy {
public:
    explicit OtherCopy(const std::function<bool()>& take, bool unprivileged = false) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release) != 0) return;
        child = fork();
        if (child == 0) {
            close(ready[0]);
            close(release[1]);
            if (unprivileged && geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                _exit(3);
            const char taken = take() ? 'y' : 'n';
            if (write(ready[1], &taken, 1) != 1) _exit(1);
            char c;
            while (read(release[0], &c, 1) < 0 && errno == EINTR) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char c = 0;
        if (child > 0 && read(ready[0], &c, 1) == 1) answer = c;
        close(ready[0]);
    }
    ~OtherCopy() { end(); }
    OtherCopy(const OtherCopy&) = delete;
    OtherCopy& operator=(const OtherCopy&) = delete;
    // The copy ends (what it held goes with it).
    void end() {
        if (child <= 0) return;
        close(release[1]);
        waitpid(child, nullptr, 0);
        child = -1;
    }
    bool holds() const { return answer == 'y'; }
    char answer = '?';  // 'y' it took it, 'n' refused, '?' it failed

private:
    pid_t child = -1;
    int release[2] = {-1, -1};
};

}  // namespace test
