#include "engine/bank.h"

#include <cstdio>
#include <cstring>

#include "engine/platform.h"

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

}  // namespace

void OResourceBank::load(const char* subDirectory) {
    if (snprintf(dir, sizeof dir, "%s%s", dataDirectory, subDirectory) >= int(sizeof dir)) dir[0] = 0;
    int fileCount = 0, items = 0;
    if (!readHeader(fileCount, items)) {
        showError("Cannot open file bmst.bin!");
        return;
    }
    if (items == 0) return;

    itemCount = int16_t(items);
    buffers = new OBuffer*[items]();
    Descriptor* descriptors = new Descriptor[items];
    const int read = readItems(fileCount, descriptors);

    int slots = 0;
    for (int i = 0; i < read; ++i)
        if (descriptors[i].kind <= IMAGE_SHADOW) ++slots;
    imageCount = int16_t(slots);
    images = new OImage*[slots]();

    // Pictures take image numbers in item order. A picture that cannot be
    // drawn safely (refused as cut short, too large for an image, a mask
    // that is missing, is no mask item or has the wrong size) keeps its
    // number but makes no image.
    int next = 0;
    for (int i = 0; i < read; ++i) {
        const Descriptor& d = descriptors[i];
        if (d.kind != IMAGE_OPAQUE && d.kind != IMAGE_KEYED && d.kind != IMAGE_MASKED &&
            d.kind != IMAGE_PALETTED && d.kind != IMAGE_SHADOW)
            continue;
        const int slot = next++;
        if (!buffers[i] || d.width > INT16_MAX || d.height > INT16_MAX) continue;
        OBuffer* pixels = buffers[i];
        OBuffer* mask = nullptr;
        uint32_t key = 0;
        if (d.kind == IMAGE_OPAQUE || d.kind == IMAGE_KEYED) {
            key = d.extra;
        } else if (d.kind == IMAGE_SHADOW) {
            mask = pixels;
            pixels = nullptr;
        } else {
            if (d.extra >= uint32_t(read) || descriptors[d.extra].kind != IMAGE_MASK_DATA || !buffers[d.extra] ||
                buffers[d.extra]->size != int32_t(d.width) * d.height)
                continue;
            mask = buffers[d.extra];
        }
        images[slot] = OImage::create(d.width, d.height, key, d.kind, pixels, mask);
    }
    delete[] descriptors;
}

bool OResourceBank::readHeader(int& fileCount, int& items) {
    char path[1100];
    snprintf(path, sizeof path, "%s/bmst.bin", dir);
    FILE* f = dir[0] ? fopen(path, "rb") : nullptr;
    if (!f) return false;
    uint16_t files = 0, count = 0;
    const bool ok = readU16(f, files) && readU16(f, count);
    fclose(f);
    fileCount = int16_t(files);
    items = int16_t(count);
    return ok && fileCount >= 0 && items >= 0;
}

int OResourceBank::readItems(int fileCount, Descriptor* descriptors) {
    int item = 0;
    for (int file = 0; file < fileCount; ++file) {
        char path[1100];
        snprintf(path, sizeof path, "%s/bmdt%d.bin", dir, file);
        FILE* f = fopen(path, "rb");
        if (!f) {
            char message[1200];
            snprintf(message, sizeof message, "Cannot open file %s", path);
            showError(message);
            return item;
        }
        item = readFile(f, item, descriptors);
        fclose(f);
    }
    return item;
}

int OResourceBank::readFile(FILE* f, int item, Descriptor* descriptors) {
    fseek(f, 0, SEEK_END);
    const int64_t size = ftell(f);
    fseek(f, 0, SEEK_SET);
    int64_t offset = 0;
    while (offset < size && item < itemCount) {
        // The kind sits in the low bits of the record's first byte, so even a
        // record cut short in its header is known to be a picture or not.
        uint16_t kindWord = 0, width = 0, height = 0;
        uint32_t extra = 0;
        const bool whole = size - offset >= RECORD_HEADER && readU16(f, kindWord) && readU16(f, width) &&
                           readU16(f, height) && readU32(f, extra);
        if (!whole) {
            fseek(f, long(offset), SEEK_SET);
            kindWord = uint16_t(fgetc(f) & 0xFF);
        }
        offset += RECORD_HEADER;
        const int kind = kindWord & 0xF;
        descriptors[item] = Descriptor{uint8_t(kind), width, height, extra};
        const int64_t length = dataLength(kind, width, height);
        OBuffer* buffer = nullptr;
        if (whole && length <= size - offset && length <= INT32_MAX) {
            buffer = OBuffer::create(int(length));
            if (length > 0 && fread(buffer->data, 1, size_t(length), f) != size_t(length)) {
                delete buffer;
                buffer = nullptr;
            }
        }
        if (!buffer) {
            // A record cut short by the end of its file is refused, and the
            // file ends there; it keeps its item number (and its image
            // number) so that the items of the later files keep theirs.
            ++item;
            break;
        }
        buffer->refCount = 1;
        buffers[item] = buffer;
        ++item;
        offset += length;
        // Records keep an even length; the last one may lack its pad byte.
        if (length % 2 && offset < size) {
            fgetc(f);
            ++offset;
        }
    }
    return item;
}
