// Whole numbered data files ("Data%d.dat" in the data directory) kept in
// memory until unloaded.
#pragma once
#include <cstdint>

class ODataFileCache {
public:
    struct Entry {
        int32_t number = 0;
        uint8_t* data = nullptr;
    };
    Entry* entries = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    static ODataFileCache* create(int32_t capacity);
    ~ODataFileCache();

    // The file's bytes (owned by the cache), or none when the cache is full,
    // the number is already loaded or the file cannot be read whole. The
    // size goes to *size when given.
    uint8_t* load(int32_t number, int32_t* size);
    // Frees the file's data; the last entry moves into its slot.
    void unload(int32_t number);
};
