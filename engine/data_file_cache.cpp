/*
 * Holds whole numbered data files in one fixed array of number and buffer pairs. Each buffer is
 * owned by the cache until unload or destruction. A full cache refuses further loads and never
 * evicts anything.
 */
#include "engine/data_file_cache.h"

#include <cstdio>

#include "engine/platform.h"
#include "engine/regular_file.h"

ODataFileCache* ODataFileCache::create(int32_t capacity) {
    ODataFileCache* cache = new ODataFileCache;
    onNew(cache);
    // A negative capacity becomes 0, so every load is refused.
    cache->capacity = capacity > 0 ? capacity : 0;
    cache->entries = new Entry[size_t(cache->capacity)];
    return cache;
}

ODataFileCache::~ODataFileCache() {
    for (int32_t i = 0; i < count; ++i) delete[] entries[i].data;
    delete[] entries;
    count = 0;
}

uint8_t* ODataFileCache::load(int32_t number, int32_t* size) {
    if (count >= capacity) return nullptr;
    for (int32_t i = 0; i < count; ++i)
        if (entries[i].number == number) return nullptr;
    char path[1200];
    snprintf(path, sizeof path, "%sData%d.dat", dataDirectory, number);
    struct stat info;
    FILE* file = openRegularStream(path, info);
    if (!file) return nullptr;
    long length = -1;
    // The size comes from seeking to the end; a failed seek or tell leaves -1 and refuses the
    // file.
    if (fseek(file, 0, SEEK_END) == 0) length = ftell(file);
    // The limit keeps length + 1 within int32 for the size and the extra byte.
    if (length < 0 || length > 0x7FFFFFFE || fseek(file, 0, SEEK_SET) != 0) {
        fclose(file);
        return nullptr;
    }
    uint8_t* data = new uint8_t[size_t(length) + 1];
    // One zero byte past the data, not counted in the size, so text files end as C strings.
    data[length] = 0;
    if (size) *size = int32_t(length);
    const bool ok = fread(data, 1, size_t(length), file) == size_t(length);
    fclose(file);
    if (!ok) {
        delete[] data;
        return nullptr;
    }
    entries[count].number = number;
    entries[count].data = data;
    ++count;
    return data;
}

void ODataFileCache::unload(int32_t number) {
    for (int32_t i = 0; i < count; ++i) {
        if (entries[i].number != number) continue;
        delete[] entries[i].data;
        // Swap-with-last: entry order is not kept.
        entries[i] = entries[count - 1];
        --count;
        return;
    }
}
