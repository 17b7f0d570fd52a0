#include "engine/platform.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

void userFilePath(int n, char* path, int size) {
    snprintf(path, size_t(size), "%s%06d.bin", userDirectory, n);
}

bool saveUserFile(int n, const void* record, int length) {
    char path[1100];
    char temporary[1110];
    userFilePath(n, path, sizeof path);
    snprintf(temporary, sizeof temporary, "%s.tmp", path);

    // Write a complete new file first and rename it over the old one, so that
    // a full disk or a crash never leaves a half-written record behind.
    FILE* file = fopen(temporary, "wb");
    if (!file) return false;
    const unsigned char* bytes = static_cast<const unsigned char*>(record);
    bool ok = true;
    for (int i = 0; i < length && ok; ++i)
        ok = fputc(bytes[i] ^ ((n + i) & 0xFF), file) != EOF;
    if (fflush(file) != 0) ok = false;
    if (ok && fsync(fileno(file)) != 0) ok = false;
    if (fclose(file) != 0) ok = false;
    if (ok && rename(temporary, path) != 0) ok = false;
    if (!ok) unlink(temporary);
    return ok;
}

bool loadUserFile(int n, void* record, int length) {
    char path[1100];
    userFilePath(n, path, sizeof path);
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    // Decode into a scratch copy so that a short file leaves the record alone.
    unsigned char scratch[4096];
    bool ok = length >= 0 && length <= int(sizeof scratch);
    for (int i = 0; i < length && ok; ++i) {
        int c = fgetc(file);
        if (c == EOF) ok = false;
        else scratch[i] = static_cast<unsigned char>(c ^ ((n + i) & 0xFF));
    }
    fclose(file);
    if (ok) memcpy(record, scratch, size_t(length));
    return ok;
}
