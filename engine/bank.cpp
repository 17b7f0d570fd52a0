#include "engine/bank.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/platform.h"
#include "engine/regular_file.h"

OResourceBank* OResourceBank::create(const char* subDirectory) {
    OResourceBank* bank = new OResourceBank;
    onNew(bank);
    bank->load(subDirectory);
    return bank;
}

OResourceBank::~OResourceBank() {
    for (int i = 0; i < imageCount; ++i) {
        delete images[i];
        images[i] = nullptr;
    }
    delete[] images;
    images = nullptr;
    for (int i = 0; i < itemCount; ++i) {
        delete buffers[i];
        buffers[i] = nullptr;
    }
    delete[] buffers;
    buffers = nullptr;
}

void OResourceBank::addImage(OImage* image) {
    OImage** grown = new OImage*[imageCount + 1];
    if (imageCount > 0) memcpy(grown, images, sizeof(OImage*) * size_t(imageCount));
    grown[imageCount] = image;
    delete[] images;
    images = grown;
    ++imageCount;
}

namespace {

// Little-endian fields of the archive.
bool readU16(FILE* f, uint16_t& value) {
    uint8_t b[2];
    if (fread(b, 1, 2, f) != 2) return false;
    value = uint16_t(b[0] | b[1] << 8);
    return true;
}

bool readU32(FILE* f, uint32_t& value) {
    uint8_t b[4];
    if (fread(b, 1, 4, f) != 4) return false;
    value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return true;
}

// Kinds 12, 14 and 15 hold one byte a pixel, all others three.
int64_t dataLength(int kind, int width, int height) {
    const int64_t pixels = int64_t(width) * height;
    return kind == IMAGE_PALETTED || kind > 13 ? pixels : pixels * 3;
}

constexpr int RECORD_HEADER = 10;

bool isPicture(int kind) {
    return kind == IMAGE_OPAQUE || kind == IMAGE_KEYED || kind == IMAGE_MASKED || kind == IMAGE_PALETTED ||
           kind == IMAGE_SHADOW;
}

// The archive's header, dir + "/bmst.bin".
void headerPath(const char* dir, char* path, size_t size) { snprintf(path, size, "%s/bmst.bin", dir); }

// The line for a damaged archive file, said once.
void sayDamaged(const char* path, const char* damage) {
    char message[1400];
    snprintf(message, sizeof message, "Cannot read file %s: %s", path, damage);
    showError(message);
}

}  // namespace

void OResourceBank::load(const char* subDirectory) {
    if (snprintf(dir, sizeof dir, "%s%s", dataDirectory, subDirectory) >= int(sizeof dir)) dir[0] = 0;
    int fileCount = 0, items = 0;
    if (!readHeader(fileCount, items)) {
        showError("Cannot open file bmst.bin!");
        return;
    }
    if (items == 0) {
        char path[1100];
        headerPath(dir, path, sizeof path);
        sayDamaged(path, "it counts no items");
        return;
    }

    itemCount = int16_t(items);
    buffers = new OBuffer*[items]();
    Descriptor* descriptors = new Descriptor[items];
    const int read = readItems(fileCount, descriptors);

    int slots = 0;
    for (int i = 0; i < read; ++i)
        if (descriptors[i].kind <= IMAGE_SHADOW) ++slots;
    imageCount = int16_t(slots);
    images = new OImage*[slots]();

    // Pictures take image numbers in item order. A picture that was refused
    // (cut short, too large for an image, a bad mask) keeps its number but
    // makes no image.
    int next = 0;
    for (int i = 0; i < read; ++i) {
        const Descriptor& d = descriptors[i];
        if (!isPicture(d.kind)) continue;
        const int slot = next++;
        if (!buffers[i] || d.refused) continue;
        OBuffer* pixels = buffers[i];
        OBuffer* mask = nullptr;
        uint32_t key = 0;
        if (d.kind == IMAGE_OPAQUE || d.kind == IMAGE_KEYED) {
            key = d.extra;
        } else if (d.kind == IMAGE_SHADOW) {
            mask = pixels;
            pixels = nullptr;
        } else {
            mask = buffers[d.extra];
        }
        images[slot] = OImage::create(d.width, d.height, key, d.kind, pixels, mask);
    }
    delete[] descriptors;
}

bool OResourceBank::readHeader(int& fileCount, int& items) {
    char path[1100];
    headerPath(dir, path, sizeof path);
    struct stat info;
    FILE* f = dir[0] ? openRegularStream(path, info) : nullptr;
    if (!f) return false;
    uint16_t files = 0, count = 0;
    const bool ok = readU16(f, files) && readU16(f, count);
    fclose(f);
    fileCount = int16_t(files);
    items = int16_t(count);
    return ok && fileCount >= 0 && items >= 0;
}

int OResourceBank::readItems(int fileCount, Descriptor* descriptors) {
    // A damaged file is said once, at its first fault; what follows from
    // it (items never read, a mask that was refused) is not said again.
    std::vector<bool> said(size_t(fileCount), false);
    bool allRead = true;
    int firstEmpty = -1;  // an empty data file, said only when records are missing
    auto dataPath = [&](int file, char* path, size_t size) { snprintf(path, size, "%s/bmdt%d.bin", dir, file); };
    int item = 0;
    for (int file = 0; file < fileCount; ++file) {
        char path[1100];
        dataPath(file, path, sizeof path);
        // A file that cannot be read, whatever stands in its place, ends the
        // reading, so that the items of the later files never take its
        // numbers (a picture drawn with another's frame).
        struct stat info;
        FILE* f = openRegularStream(path, info);
        if (!f) {
            if (S_ISDIR(info.st_mode)) {
                sayDamaged(path, "it is a folder");
            } else if (info.st_mode != 0 && !S_ISREG(info.st_mode)) {
                sayDamaged(path, "it is not a regular file");
            } else {
                char message[1200];
                snprintf(message, sizeof message, "Cannot open file %s", path);
                showError(message);
            }
            allRead = false;
            break;
        }
        char damage[160] = "";
        bool readFailed = false;
        item = readFile(f, info.st_size, file, item, descriptors, damage, sizeof damage, readFailed);
        fclose(f);
        if (info.st_size == 0 && firstEmpty < 0) firstEmpty = file;
        if (damage[0]) {
            sayDamaged(path, damage);
            said[size_t(file)] = true;
            allRead = false;
        }
        if (readFailed) break;
    }
    if (allRead && item < itemCount) {
        char path[1100], damage[160];
        if (firstEmpty >= 0) {
            // Where the missing records most likely were.
            dataPath(firstEmpty, path, sizeof path);
            snprintf(damage, sizeof damage, "it is empty");
        } else {
            headerPath(dir, path, sizeof path);
            snprintf(damage, sizeof damage, "it counts more items (%d) than the data files hold (%d)",
                     int(itemCount), item);
        }
        sayDamaged(path, damage);
    }

    // Pictures that cannot be drawn safely make no image.
    for (int i = 0; i < item; ++i) {
        Descriptor& d = descriptors[i];
        if (!isPicture(d.kind) || !buffers[i]) continue;
        char damage[160] = "";
        d.refused = !drawable(i, item, descriptors, damage, sizeof damage);
        if (!damage[0] || said[size_t(d.file)]) continue;
        char path[1100];
        dataPath(d.file, path, sizeof path);
        sayDamaged(path, damage);
        said[size_t(d.file)] = true;
    }
    return item;
}

bool OResourceBank::drawable(int item, int read, const Descriptor* descriptors, char* damage, size_t size) const {
    const Descriptor& d = descriptors[item];
    if (d.width > INT16_MAX || d.height > INT16_MAX) {
        snprintf(damage, size, "item %d is too large for a picture (%u x %u)", item, unsigned(d.width),
                 unsigned(d.height));
        return false;
    }
    if (d.kind != IMAGE_MASKED && d.kind != IMAGE_PALETTED) return true;
    const uint32_t m = d.extra;
    if (m >= uint32_t(itemCount)) {
        snprintf(damage, size, "item %d names mask item %u, past the %d items", item, m, int(itemCount));
        return false;
    }
    // A mask never read, or refused, follows from damage said with its own
    // file (or the header).
    if (m >= uint32_t(read) || !buffers[m]) return false;
    if (descriptors[m].kind != IMAGE_MASK_DATA) {
        snprintf(damage, size, "item %d names item %u as its mask, which is no mask", item, m);
        return false;
    }
    if (buffers[m]->size != int32_t(d.width) * d.height) {
        snprintf(damage, size, "item %d names a mask of another size (item %u)", item, m);
        return false;
    }
    return true;
}

int OResourceBank::readFile(FILE* f, int64_t end, int file, int item, Descriptor* descriptors, char* damage,
                            size_t size, bool& readFailed) {
    int64_t offset = 0;
    while (offset < end) {
        if (item >= itemCount) {
            snprintf(damage, size, "it holds more items than the %d that bmst.bin counts", int(itemCount));
            break;
        }
        // The kind sits in the low bits of the record's first byte, so even a
        // record cut short in its header is known to be a picture or not.
        uint16_t kindWord = 0, width = 0, height = 0;
        uint32_t extra = 0;
        const bool whole = end - offset >= RECORD_HEADER && readU16(f, kindWord) && readU16(f, width) &&
                           readU16(f, height) && readU32(f, extra);
        if (!whole) {
            fseek(f, long(offset), SEEK_SET);
            kindWord = uint16_t(fgetc(f) & 0xFF);
        }
        offset += RECORD_HEADER;
        const int kind = kindWord & 0xF;
        descriptors[item] = Descriptor{uint8_t(kind), width, height, extra, int16_t(file), false};
        const int64_t length = dataLength(kind, width, height);
        OBuffer* buffer = nullptr;
        int readError = 0;
        if (whole && length <= end - offset && length <= INT32_MAX) {
            buffer = OBuffer::create(int(length));
            if (length > 0 && fread(buffer->data, 1, size_t(length), f) != size_t(length)) {
                readError = ferror(f) ? errno : 0;
                delete buffer;
                buffer = nullptr;
            }
        } else if (ferror(f)) {
            readError = errno;
        }
        if (!buffer) {
            // A record cut short by the end of its file is refused, and the
            // file ends there; it keeps its item number (and its image
            // number) so that the items of the later files keep theirs. A
            // failed read ends the reading altogether: records after it may
            // follow in this file, and the later files would take their
            // numbers.
            readFailed = readError != 0;
            if (readError)
                snprintf(damage, size, "reading item %d failed (%s)", item, strerror(readError));
            else
                snprintf(damage, size, "item %d runs past the end of the file", item);
            ++item;
            break;
        }
        buffer->refCount = 1;
        buffers[item] = buffer;
        ++item;
        offset += length;
        // Records keep an even length; the last one may lack its pad byte.
        if (length % 2 && offset < end) {
            fgetc(f);
            ++offset;
        }
    }
    return item;
}
