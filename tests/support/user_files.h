// A per-user directory of the test's own for as long as the fixture lives,
// and raw access to the files in it.
#pragma once
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"
#include "engine/text.h"
#include "engine/write_signals.h"
#include "support/fixtures.h"

namespace test {

class UserFiles {
public:
    UserFiles() : saved(userDirectory) { textCopy(userDirectory, temporaryDirectory().c_str()); }
    ~UserFiles() { textCopy(userDirectory, saved.c_str()); }
    UserFiles(const UserFiles&) = delete;
    UserFiles& operator=(const UserFiles&) = delete;

    // The path of per-user file n.
    static std::string path(int n) {
        char p[1100];
        userFilePath(n, p, sizeof p);
        return p;
    }
    // Writes the bytes as they lie on disk (already scrambled).
    static void writeRaw(int n, const std::vector<uint8_t>& bytes) {
        FILE* f = fopen(path(n).c_str(), "wb");
        if (!f) return;
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    // The file's bytes as they lie on disk; empty when it is missing.
    static std::vector<uint8_t> readRaw(int n) {
        std::vector<uint8_t> bytes;
        FILE* f = fopen(path(n).c_str(), "rb");
        if (!f) return bytes;
        for (int c; (c = fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
        fclose(f);
        return bytes;
    }
    // Stores a record as per-user file n does (scrambled).
    static bool write(int n, const std::vector<uint8_t>& record) {
        return saveUserFile(n, record.data(), int(record.size()));
    }

private:
    std::string saved;
};

// While it lives, every save fails as on a full disk: with a file-size
// limit of 0 the first byte written to a file is refused. The write
// signals are first set up as the game's start-up does it (and stay so), so
// that neither a save nor a test's own output to a file ends the test
// program.
class SavesFail {
public:
    SavesFail() {
        ignoreWriteSignals();
        getrlimit(RLIMIT_FSIZE, &saved);
        const rlimit none{0, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~SavesFail() { setrlimit(RLIMIT_FSIZE, &saved); }
    SavesFail(const SavesFail&) = delete;
    SavesFail& operator=(const SavesFail&) = delete;

private:
    rlimit saved{};
};

// Sets or clears the immutable attribute: nobody, root included, can then
// remove or replace the file. False where the file system or the user
// cannot.
inline bool setImmutable(const std::string& path, bool on) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
}

}  // namespace test
