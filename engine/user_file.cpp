// Per-user files: one record each, every byte scrambled with the file's
// number and its position. A record is read only from a regular file, and
// written so that whatever goes wrong the older record stays whole and
// nothing outside the per-user folder is touched.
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
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "engine/line_output.h"
#include "engine/platform.h"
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

// Reads size bytes; false at an error or when the file ends first.
bool readAll(int fd, unsigned char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t got = read(fd, bytes, size);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        bytes += got;
        size -= size_t(got);
    }
    return true;
}

// A save writes its temporary file at once and then only flushes and
// renames it: its modification time is when the save began. The clean-up
// takes a temporary file untouched for five minutes to belong to no running
// save. That assumes a save never spends five minutes in its flush (a few
// hundred bytes take seconds even on a disk busy with other work), and
// that the clock did not jump forward in between, nor differs between two
// machines sharing the folder over a network. One left by a crash a moment
// ago costs no more than its few hundred bytes until a later start removes
// it.
constexpr time_t TEMPORARY_AGE_LIMIT_S = 5 * 60;

uint32_t uniqueToken(int attempt) {
    uint32_t token = 0;
    if (getrandom(&token, sizeof token, GRND_NONBLOCK) == ssize_t(sizeof token)) return token;
    static uint32_t counter = 0;
    return uint32_t(getpid()) * 2654435761u ^ ++counter * 40503u ^ uint32_t(attempt);
}

// Creates a new file beside record n under a name of its own. The
// exclusive creation fails on anything that already has the name, a link
// included, so nothing planted in the folder is ever written through. The
// mode is what a plain creation gives (0666 less the umask).
int createTemporary(int n, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string candidate = userDirectory + temporaryName(n, uniqueToken(attempt));
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            name = candidate;
            return fd;
        }
        if (errno != EEXIST && errno != EINTR) return -1;
    }
    errno = EEXIST;
    return -1;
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

// Says once per file number and run that a save failed, and why; returns
// false for the caller to pass on.
bool reportSaveFailure(int n, const char* path, int error) {
    static std::set<int> reported;
    if (reported.insert(n).second) printError("cannot save %s: %s\n", shownPath(path).c_str(), strerror(error));
    return false;
}

// Says once per file number and run that a removal failed, and why;
// returns false for the caller to pass on.
bool reportRemoveFailure(int n, const char* path, int error) {
    static std::set<int> reported;
    if (reported.insert(n).second) printError("cannot remove %s: %s\n", shownPath(path).c_str(), strerror(error));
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

bool reportSavedNotOnDisk(int n, const char* path, int error) {
    static std::set<int> reported;
    if (reported.insert(n).second)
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
    const time_t now = time(nullptr);
    // The names first, then the removals, so that the listing does not
    // change under the reading.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
        if (isTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    const int fd = dirfd(folder);
    for (const std::string& name : names) {
        // Only a regular file, never through a link. Whatever might take
        // the name in between, unlinkat removes a name only: a link's target
        // is never touched, and a folder is refused. One written lately may
        // be the save in progress of another copy of the game that shares
        // the folder: it stays.
        struct stat info;
        if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
            now - info.st_mtime > TEMPORARY_AGE_LIMIT_S)
            unlinkat(fd, name.c_str(), 0);
    }
    closedir(folder);
}

bool saveUserFile(int n, const void* record, int length) {
    // Without a per-user directory nothing is stored (never in the working
    // directory); start-up has said so already.
    if (userDirectory[0] == 0 || length < 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    const unsigned char* source = static_cast<const unsigned char*>(record);
    std::vector<unsigned char> bytes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) bytes[size_t(i)] = source[i] ^ scramble(n, i);

    // A complete new file first, on the disk, then renamed over the old one:
    // a full disk, a size limit or a crash never leaves a half-written record.
    std::string temporary;
    const int fd = createTemporary(n, temporary);
    if (fd < 0) return reportSaveFailure(n, path, errno);
    bool ok = writeAll(fd, bytes.data(), bytes.size()) && fsync(fd) == 0;
    int error = errno;
    // Linux releases the descriptor even when close is interrupted.
    if (close(fd) != 0 && errno != EINTR && ok) {
        ok = false;
        error = errno;
    }
    if (ok && rename(temporary.c_str(), path) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temporary.c_str());
        return reportSaveFailure(n, path, error);
    }
    // The record is in place even when the folder cannot be flushed.
    if (!syncFolder()) return reportSavedNotOnDisk(n, path, errno);
    return true;
}

bool removeUserFile(int n) {
    if (userDirectory[0] == 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    if (unlink(path) != 0) {
        if (errno == ENOENT) return true;
        return reportRemoveFailure(n, path, errno);
    }
    // The file is gone even when the folder cannot be flushed.
    if (!syncFolder())
        printError("removed %s, but it may come back after a power cut: %s\n", shownPath(path).c_str(),
                   strerror(errno));
    return true;
}

bool loadUserFile(int n, void* record, int length) {
    if (userDirectory[0] == 0 || length < 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    // Only a regular file holds a record: a FIFO, a device, a socket or a
    // folder reads as missing.
    struct stat info;
    const int fd = openRegularFile(path, info);
    if (fd < 0) return false;
    // Decode into a scratch copy so that a short file leaves the record alone.
    std::vector<unsigned char> scratch(static_cast<size_t>(length));
    const bool ok = info.st_size >= length && readAll(fd, scratch.data(), scratch.size());
    close(fd);
    if (!ok) return false;
    for (int i = 0; i < length; ++i) scratch[size_t(i)] ^= scramble(n, i);
    if (length > 0) memcpy(record, scratch.data(), size_t(length));
    return true;
}
