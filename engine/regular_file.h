// The one way the game opens a file it reads: the per-user files, the
// archive, the sounds, the data directory's probe. Only a regular file (or
// a link to one) is opened, and nothing blocks: a FIFO, a device, a socket
// or a folder in its place is not even opened (opening a FIFO waits for a
// writer, opening a device can do things of its own).
#pragma once
#include <cstdio>
#include <sys/stat.h>

// Opens path for reading when it names a regular file; the descriptor
// (close-on-exec), or -1. `info` is what the path names whenever it exists,
// st_mode 0 when it does not; once open, it is the open file's (its size,
// checked again in case the name changed in between).
int openRegularFile(const char* path, struct stat& info);
// The same, as a stream read with stdio ("rb"); none where no descriptor.
FILE* openRegularStream(const char* path, struct stat& info);
