#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "engine/platform.h"

// Byte i of file n is stored XORed with (n + i) mod 256.
namespace {

unsigned char scramble(int n, int i) { return static_cast<unsigned char>((n + i) & 0xFF); }

}  // namespace

void userFilePath(int n, char* path, int size) {
    snprintf(path, size_t(size), "%s%06d.bin", userDirectory, n);
}

bool saveUserFile(int n, const void* record, int length) {
    // Without a per-user directory nothing is stored (never in the working
    // directory).
    if (userDirectory[0] == 0 || length < 0) return false;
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
    for (int i = 0; i < length && ok; ++i) ok = fputc(bytes[i] ^ scramble(n, i), file) != EOF;
    if (fflush(file) != 0) ok = false;
    if (ok && fsync(fileno(file)) != 0) ok = false;
    if (fclose(file) != 0) ok = false;
    if (ok && rename(temporary, path) != 0) ok = false;
    if (!ok) unlink(temporary);
    return ok;
}

bool loadUserFile(int n, void* record, int length) {
    if (userDirectory[0] == 0 || length < 0) return false;
    char path[1100];
    userFilePath(n, path, sizeof path);
    FILE* file = fopen(path, "rb");
    if (!file) return false;
    // Decode into a scratch copy so that a short file leaves the record alone.
    std::vector<unsigned char> scratch(static_cast<size_t>(length));
    const bool ok = fread(scratch.data(), 1, scratch.size(), file) == scratch.size();
    fclose(file);
    if (!ok) return false;
    for (int i = 0; i < length; ++i) scratch[size_t(i)] ^= scramble(n, i);
    if (length > 0) memcpy(record, scratch.data(), size_t(length));
    return true;
}
