/*
 * Helpers the fuzz targets share. fail reports a check and aborts. scratchDirectory makes one
 * folder per process on first call and removes it at exit. writeFile and readFile move whole
 * files. splitFiles and joinFiles turn an input into files and back around an 8-byte mark, and
 * they undo each other while no file contains the mark.
 */
#include "fuzz.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#ifndef SANDY_FUZZ_DATA_DIR
#error "SANDY_FUZZ_DATA_DIR names the build's data directory"
#endif

namespace fuzz {

// Eight characters and a terminator; only the eight are used as the mark (sizeof - 1).
const char FILE_SEPARATOR[9] = "\n-file-\n";

void fail(const char* file, int line, const char* condition) {
    fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    fflush(stderr);
    abort();
}

const std::string& scratchDirectory() {
    static const std::string made = [] {
        // In memory where the system offers it: the targets write and sync
        // a file for every input.
        char inMemory[] = "/dev/shm/sandy-fuzz-XXXXXX", onDisk[] = "/tmp/sandy-fuzz-XXXXXX";
        // mkdtemp fills in the XXXXXX of the array itself and returns it, so pattern points into a
        // local array and must be copied before the lambda returns.
        const char* pattern = mkdtemp(inMemory);
        if (!pattern) pattern = mkdtemp(onDisk);
        if (!pattern) fail(__FILE__, __LINE__, "mkdtemp");
        // Static so that the captureless lambda given to atexit can reach the path.
        static std::string removed;
        removed = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(removed, ignored);
        });
        return std::string(pattern) + "/";
    }();
    return made;
}

bool writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    // Buffered bytes can still fail to reach the file at fclose, so a failed close also gives
    // false.
    return fclose(f) == 0 && ok;
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t block[4096];
    // A read error ends the loop as end of file does, giving whatever bytes came before it.
    for (size_t n; (n = fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
    fclose(f);
    return bytes;
}

const char* buildDataDirectory() { return SANDY_FUZZ_DATA_DIR; }

std::vector<std::vector<uint8_t>> splitFiles(const uint8_t* data, size_t size) {
    std::vector<std::vector<uint8_t>> files;
    // Input "a\n-file-\nb" gives {"a","b"}. An empty input gives one empty file, and an input
    // ending in the mark gives a trailing empty file.
    const size_t mark = sizeof FILE_SEPARATOR - 1;
    size_t start = 0;
    for (;;) {
        const void* found =
            size > start ? memmem(data + start, size - start, FILE_SEPARATOR, mark) : nullptr;
        const size_t end = found ? size_t(static_cast<const uint8_t*>(found) - data) : size;
        files.emplace_back(data + start, data + end);
        if (!found) return files;
        start = end + mark;
    }
}

std::vector<uint8_t> joinFiles(const std::vector<std::vector<uint8_t>>& files) {
    std::vector<uint8_t> joined;
    for (size_t i = 0; i < files.size(); ++i) {
        // The mark goes only between files, so a single file joins to its own bytes.
        if (i > 0) joined.insert(joined.end(), FILE_SEPARATOR, FILE_SEPARATOR + sizeof FILE_SEPARATOR - 1);
        joined.insert(joined.end(), files[i].begin(), files[i].end());
    }
    return joined;
}

}  // namespace fuzz
