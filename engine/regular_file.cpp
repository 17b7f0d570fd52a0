/*
 * Opens a path for reading only while stat before the open and fstat after it both show a regular
 * file; the stream variant wraps that descriptor in stdio.
 */
#include "engine/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

int openRegularFile(const char* path, struct stat& info) {
    info = {};
    if (stat(path, &info) != 0) {
        info.st_mode = 0;
        return -1;
    }
    // Here -1 comes back with info still describing what the path names, so a caller can see a
    // folder or a FIFO.
    if (!S_ISREG(info.st_mode)) return -1;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

FILE* openRegularStream(const char* path, struct stat& info) {
    const int fd = openRegularFile(path, info);
    if (fd < 0) return nullptr;
    FILE* stream = fdopen(fd, "rb");
    // On success the stream owns the descriptor and fclose closes it.
    if (!stream) close(fd);
    return stream;
}
