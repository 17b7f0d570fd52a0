// The lock is an flock on a file of its own, held through a descriptor that
// stays open for the rest of the run; the kernel lets it go when the process
// ends, however it ends, so a copy that crashed never keeps the next one
// from its saved match. On a network file system Linux turns an flock into a
// lock the server keeps, which it grants only to a file open for writing:
// the file is opened for reading and writing where it can be.
#include "engine/saved_match_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/line_output.h"
#include "engine/platform.h"

namespace {

const char LOCK_NAME[] = "saved-matches.lock";

enum class Lock { HELD, TAKEN_ELSEWHERE, IMPOSSIBLE };

Lock takeLock(const std::string& path) {
    // Only a regular file is opened: a device in its place is never touched.
    struct stat info;
    if (lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return Lock::IMPOSSIBLE;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | flags, 0644);
    // A lock file that may not be written (a read-only folder, a file of
    // another mode) can still be locked where the file system allows it.
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) fd = open(path.c_str(), O_RDONLY | flags);
    if (fd < 0) return Lock::IMPOSSIBLE;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Lock::IMPOSSIBLE;
    }
    int locked;
    do locked = flock(fd, LOCK_EX | LOCK_NB);
    while (locked != 0 && errno == EINTR);
    if (locked == 0) return Lock::HELD;  // the descriptor stays open: the lock with it
    const int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Lock::TAKEN_ELSEWHERE : Lock::IMPOSSIBLE;
}

}  // namespace

bool holdSavedMatches() {
    if (userDirectory[0] == 0) return true;
    // The answer is kept by folder: a run has one, but the tests change it.
    static std::map<std::string, bool> answers;
    const std::string folder = userDirectory;
    if (const auto known = answers.find(folder); known != answers.end()) return known->second;
    const bool held = takeLock(folder + LOCK_NAME) != Lock::TAKEN_ELSEWHERE;
    answers[folder] = held;
    if (!held)
        printError("another copy of the game holds the saved matches in %s: this one starts new matches and keeps no "
                   "saved match, settings or statistics\n",
                   shownPath(folder.c_str()).c_str());
    return held;
}
