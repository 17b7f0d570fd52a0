// Per-user files: one record each, every byte scrambled with the file's
// number and its position. A record is read only from a regular file, and
// written so that whatever goes wrong the older record stays whole and
// nothing outside the per-user folder is touched. A file that is there but
// cannot be read is never written over nor removed in that run. A save
// locks its temporary file, so that the clean-up at start-up, which removes
// only what it can lock, never takes the file of a save that runs now;
// where the file system cannot lock files, it goes by the file's age.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/line_output.h"
#include "engine/platform.h"
#include "engine/quit_signals.h"
#include "engine/regular_file.h"

namespace {

// Byte i of file n is stored XORed with (n + i) mod 256.
unsigned char scramble(int n, int i) { return static_cast<unsigned char>((n + i) & 0xFF); }

// The name of file n in the per-user folder: "NNNNNN.bin".
std::string recordName(int n) {
    char name[32];
    snprintf(name, sizeof name, "%06d.bin", n);
    return name;
}

// The name of a temporary file that a save of file n makes beside it:
// "NNNNNN.bin.xxxxxxxx.tmp", with the token as eight lower-case hex digits.
// The only place that knows the shape: the clean-up at start-up matches a
// name by making it again.
std::string temporaryName(int n, uint32_t token) {
    char suffix[32];
    snprintf(suffix, sizeof suffix, ".%08x.tmp", token);
    return recordName(n) + suffix;
}

// True for exactly the names temporaryName gives: six decimal digits, no
// sign, eight lower-case hex digits, nothing before or after.
bool isTemporaryName(const char* name) {
    unsigned n = 0, token = 0;
    int end = 0;
    if (name[0] < '0' || name[0] > '9') return false;
    if (sscanf(name, "%6u.bin.%8x.tmp%n", &n, &token, &end) != 2 || end == 0 || name[end] != 0) return false;
    return temporaryName(int(n), token) == name;
}

bool writeAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return false;
        if (written == 0) {
            errno = EIO;
            return false;
        }
        bytes += written;
        size -= size_t(written);
    }
    return true;
}

// Reads size bytes; false at an error (error = errno) or when the file ends
// first (error = 0).
bool readAll(int fd, unsigned char* bytes, size_t size, int& error) {
    error = 0;
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = errno;
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

void (*temporaryListener)(const char*) = nullptr;
void (*commitListener)(int) = nullptr;
int (*lockCall)(int, int) = flock;

// Takes the lock of the open file at once: 0, or why not (EWOULDBLOCK:
// another descriptor holds it).
int lockAtOnce(int fd) {
    while (lockCall(fd, LOCK_EX | LOCK_NB) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

// True for the answers of a file system that cannot lock files at all (a
// network or FUSE mount without locks), rather than refusing this lock.
bool cannotLockHere(int error) { return error == ENOLCK || error == EINVAL || error == EOPNOTSUPP; }

// Where no lock can tell, the clean-up takes a temporary file untouched for
// five minutes to belong to no running save. A save writes its temporary
// file at once and then only flushes and renames it: its modification time
// is when the save began. That assumes a save never spends five minutes in
// its flush, and that the clock did not jump forward in between, nor runs
// ahead on another machine sharing the folder.
constexpr time_t TEMPORARY_AGE_LIMIT_S = 5 * 60;

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// True when the open file has lost its name: removed, or the name now
// another file's. A name that cannot be looked at for another reason is
// taken to be still the file's.
bool lostItsName(int fd, const char* name) {
    struct stat file, named;
    if (fstat(fd, &file) != 0) return false;
    if (file.st_nlink == 0) return true;
    if (lstat(name, &named) != 0) return errno == ENOENT;
    return !sameFile(file, named);
}

// Creates a new file beside record n under a name of its own and locks it
// for as long as the descriptor stays open. The exclusive creation fails on
// anything that already has the name, a link included, so nothing planted
// in the folder is ever written through. The mode is what a plain creation
// gives (0666 less the umask). The clean-up at start-up of another copy may
// find the file in the moment between its creation and its lock, take the
// lock itself and remove the name: the save then sees the lock refused, or
// its file without the name once it holds the lock, and makes another. On a
// file system that cannot lock files the file is used unlocked: the
// clean-up there goes by the file's age (removeLeftover). Any other failed
// lock, which no file system should give, leaves the save unlocked too
// rather than failed; the clean-up then keeps the file.
int createTemporary(int n, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = userDirectory + temporaryName(n, freshNumber());
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno != EEXIST && errno != EINTR) return -1;
            continue;
        }
        if (temporaryListener) temporaryListener(candidate.c_str());
        const bool refused = lockAtOnce(fd) == EWOULDBLOCK;
        if (!refused && !lostItsName(fd, candidate.c_str())) {
            name = candidate;
            return fd;
        }
        // The clean-up that holds or held the lock removes the name (a name
        // that now belongs to another file is not this save's to remove).
        close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary file called name in the folder open as dir when
// it belongs to no running save: its lock can be taken at once, or, where
// the file system cannot lock files, it was last written more than
// TEMPORARY_AGE_LIMIT_S before now (a file dated ahead stays). Only a
// regular file, never through a link; the name goes only while it still
// names the file opened. The lock is taken through a descriptor open for
// writing where it can be (a network file system locks only such a one),
// and never waited for.
void removeLeftover(int dir, const char* name, time_t now) {
    struct stat named, held;
    if (fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode)) return;
    const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = openat(dir, name, O_RDWR | flags);
    if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = openat(dir, name, O_RDONLY | flags);
    if (fd < 0) return;
    if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && sameFile(held, named)) {
        const int error = lockAtOnce(fd);
        const bool noSave = error == 0 || (cannotLockHere(error) && now - held.st_mtime > TEMPORARY_AGE_LIMIT_S);
        if (noSave && fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(held, named))
            unlinkat(dir, name, 0);
    }
    close(fd);
}

// Flushes the folder's entries, so that after a power cut the rename is
// either there or not. A file system that cannot flush a folder (EINVAL)
// has nothing more to do; a folder that cannot be opened is left as it is.
bool syncFolder() {
    const int fd = open(userDirectory, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return true;
    const bool ok = fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    close(fd);
    errno = error;
    return ok;
}

// Says once per file and run that a save failed, and why; returns false
// for the caller to pass on.
bool reportSaveFailure(const char* path, const char* reason) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) printError("cannot save %s: %s\n", shownPath(path).c_str(), reason);
    return false;
}

// Says once per file and run that a removal failed, and why; returns false
// for the caller to pass on.
bool reportRemoveFailure(const char* path, const char* reason) {
    static std::set<std::string> reported;
    if (reported.insert(path).second) printError("cannot remove %s: %s\n", shownPath(path).c_str(), reason);
    return false;
}

// Why a save or removal leaves a file that could not be read.
const char KEPT_UNREAD[] = "it could not be read, and is left as it is";

// The files found unreadable in this run, by path (the folder is set once
// in a run; tests change it, and a mark belongs to the file, not its number).
std::set<std::string>& unreadable() {
    static std::set<std::string> paths;
    return paths;
}

bool isMarked(const char* path) { return unreadable().count(path) != 0; }

// Marks the file at path unreadable for the rest of the run and says so
// once.
void markUnreadable(const char* path, int error) {
    if (unreadable().insert(path).second)
        printError("cannot read %s: %s; the game leaves it as it is\n", shownPath(path).c_str(), strerror(error));
}

// Opens the record at path for reading, as every read does: the
// descriptor, or -1 with the answer and errno. Missing: nothing that holds a
// record is there (no such name, a dangling link, a folder gone, anything
// but a regular file). Unreadable: something is there that cannot be opened
// (no permission, a link loop, an I/O error).
int openRecord(const char* path, struct stat& info, UserFileRead& answer) {
    const int fd = openRegularFile(path, info);
    if (fd >= 0) {
        answer = USER_FILE_READ;
        return fd;
    }
    const int error = errno;
    const bool notThere = (info.st_mode != 0 && !S_ISREG(info.st_mode)) || error == ENOENT || error == ENOTDIR;
    answer = notThere ? USER_FILE_MISSING : USER_FILE_UNREADABLE;
    errno = error;
    return -1;
}

// True when what lies at path may be written over or removed: nothing, no
// record, or a file this run can open for reading. A file marked, or found
// now that it cannot be opened, may not (it is marked).
bool mayReplace(const char* path) {
    if (isMarked(path)) return false;
    struct stat info;
    UserFileRead answer;
    const int fd = openRecord(path, info, answer);
    if (fd >= 0) close(fd);
    if (answer != USER_FILE_UNREADABLE) return true;
    markUnreadable(path, errno);
    return false;
}

}  // namespace

std::string shownPath(const char* path) {
    const char* home = getenv("HOME");
    size_t length = home ? strlen(home) : 0;
    while (length > 0 && home[length - 1] == '/') --length;
    if (length == 0 || strncmp(path, home, length) != 0 || path[length] != '/') return path;
    const char* rest = path + length;
    while (*rest == '/') ++rest;
    return std::string("~/") + rest;
}

bool reportSavedNotOnDisk(const char* path, int error) {
    static std::set<std::string> reported;
    if (reported.insert(path).second)
        printError("saved %s, but it may not be on the disk yet: %s\n", shownPath(path).c_str(), strerror(error));
    return true;
}

void userFilePath(int n, char* path, int size) {
    snprintf(path, size_t(size), "%s%s", userDirectory, recordName(n).c_str());
}

void removeLeftoverTemporaries() {
    if (userDirectory[0] == 0) return;
    DIR* folder = opendir(userDirectory);
    if (!folder) return;
    // The names first, then the removals, so that the listing does not
    // change under the reading.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    // A temporary file whose lock is held belongs to a save running now,
    // here or on another machine sharing the folder, whatever its date says
    // (that machine's clock may be ahead): it stays. unlinkat removes a name
    // only: a link's target is never touched, and a folder is refused.
    const time_t now = time(nullptr);
    for (const std::string& name : names) removeLeftover(dirfd(folder), name.c_str(), now);
    closedir(folder);
}

void setTemporaryListener(void (*listener)(const char*)) { temporaryListener = listener; }

void setCommitListener(void (*listener)(int)) { commitListener = listener; }

void setTemporaryLockCall(int (*call)(int fd, int operation)) { lockCall = call ? call : flock; }

bool saveUserFile(int n, const void* record, int length) {
    // However long the disk takes, the display's quit deadline waits.
    const QuitDeadlineHold hold;
    // Without a per-user directory nothing is stored (never in the working
    // directory); start-up has said so already.
    if (userDirectory[0] == 0 || length < 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    if (!mayReplace(path)) return reportSaveFailure(path, KEPT_UNREAD);
    const unsigned char* source = static_cast<const unsigned char*>(record);
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) bytes[size_t(i)] = source[i] ^ scramble(n, i);

    // A complete new file first, on the disk, then renamed over the old one:
    // a full disk, a size limit or a crash never leaves a half-written record.
    // The descriptor holds the file's lock until the name is renamed or
    // removed.
    std::string temporary;
    const int fd = createTemporary(n, temporary);
    if (fd < 0) return reportSaveFailure(path, strerror(errno));
    const bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0 && rename(temporary.c_str(), path) == 0;
    const int error = errno;
    if (!ok) {
        unlink(temporary.c_str());
        close(fd);
        return reportSaveFailure(path, strerror(error));
    }
    if (commitListener) commitListener(n);
    // The record is in place and flushed; a close that still reports an
    // error (a network file system's late word), or a folder that cannot be
    // flushed, leaves it saved, perhaps not yet on the disk. Linux releases
    // the descriptor even when close is interrupted.
    const bool closed = close(fd) == 0 || errno == EINTR;
    const int closeError = errno;
    if (!syncFolder()) return reportSavedNotOnDisk(path, errno);
    if (!closed) return reportSavedNotOnDisk(path, closeError);
    return true;
}

bool removeUserFile(int n) {
    const QuitDeadlineHold hold;
    if (userDirectory[0] == 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    if (!mayReplace(path)) return reportRemoveFailure(path, KEPT_UNREAD);
    if (unlink(path) != 0) {
        const int error = errno;
        // A file that is not there is removed already, whatever the unlink
        // said: a read-only file system answers EROFS before it looks.
        struct stat info;
        if (error == ENOENT || (lstat(path, &info) != 0 && (errno == ENOENT || errno == ENOTDIR))) return true;
        return reportRemoveFailure(path, strerror(error));
    }
    if (commitListener) commitListener(n);
    // The file is gone even when the folder cannot be flushed.
    if (!syncFolder())
        printError("removed %s, but it may come back after a power cut: %s\n", shownPath(path).c_str(),
                   strerror(errno));
    return true;
}

UserFileRead readUserFile(int n, void* record, int length) {
    if (userDirectory[0] == 0 || length < 0) return USER_FILE_MISSING;
    char path[1100];
    userFilePath(n, path, sizeof path);
    if (isMarked(path)) return USER_FILE_UNREADABLE;
    // Only a regular file holds a record: a FIFO, a device, a socket or a
    // folder reads as missing.
    struct stat info;
    UserFileRead answer;
    const int fd = openRecord(path, info, answer);
    if (fd < 0) {
        if (answer == USER_FILE_UNREADABLE) markUnreadable(path, errno);
        return answer;
    }
    // Decode into a scratch copy so that a short file leaves the record alone.
    std::vector<unsigned char> scratch(static_cast<size_t>(length));
    int error = 0;
    const bool ok = info.st_size >= length && readAll(fd, scratch.data(), scratch.size(), error);
    close(fd);
    if (!ok) {
        if (error == 0) return USER_FILE_MISSING;
        markUnreadable(path, error);
        return USER_FILE_UNREADABLE;
    }
    for (int i = 0; i < length; ++i) scratch[size_t(i)] ^= scramble(n, i);
    if (length > 0) memcpy(record, scratch.data(), size_t(length));
    return USER_FILE_READ;
}

bool loadUserFile(int n, void* record, int length) { return readUserFile(n, record, length) == USER_FILE_READ; }

bool userFileUnreadable(int n) {
    if (userDirectory[0] == 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    return isMarked(path);
}
