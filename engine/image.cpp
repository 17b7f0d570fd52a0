/*
 * Builds images and the reference-counted buffers they share, and hands out pixel, mask or index
 * bytes only when the buffer holds enough for the whole image. An image takes one reference to
 * each buffer it attaches, making a missing one itself, and releases both when destroyed. The last
 * release deletes the buffer, which frees its data only when it allocated that data itself.
 */
#include "engine/image.h"

#include "engine/platform.h"

OBuffer* OBuffer::create(int n, uint8_t* borrowed) {
    OBuffer* buffer = new OBuffer;
    onNew(buffer);
    // A negative size is stored as 0, yet at least one byte is allocated, so data is never null: n
    // of 0 gives size 0 with one byte.
    buffer->size = n > 0 ? n : 0;
    if (borrowed) {
        buffer->data = borrowed;
    } else {
        buffer->data = new uint8_t[n > 0 ? n : 1];
        buffer->owned = 1;
    }
    return buffer;
}

OBuffer::~OBuffer() {
    if (owned) delete[] data;
    data = nullptr;
    owned = 0;
}

bool OBuffer::release() {
    // A new buffer counts 0 and each attach retains it once, so its last holder's release takes
    // the count to 0 and deletes it.
    if (--refCount <= 0) {
        delete this;
        return true;
    }
    return false;
}

OImage::OImage(int w, int h, uint32_t k, uint8_t t)
    : width(int16_t(w)), height(int16_t(h)), key(k), kind(t) {}

OImage* OImage::create(int w, int h, uint32_t key, uint8_t kind, OBuffer* pixels, OBuffer* mask) {
    OImage* image = new OImage(w, h, key, kind);
    onNew(image);
    image->attachBuffers(pixels, mask);
    return image;
}

void OImage::attachBuffers(OBuffer* p, OBuffer* m) {
    if (p) {
        pixels = p;
        pixels->retain();
    } else if (kind != IMAGE_SHADOW) {
        // Four bytes a pixel are allocated while readers check for three: a 2 by 3 image gets 24
        // bytes and passes pixelData's check of 18.
        pixels = OBuffer::create(width * height * 4);
        pixels->retain();
    }
    if (m) {
        mask = m;
        mask->retain();
    } else if ((kind >= 2 && kind <= 5) || kind == IMAGE_SHADOW) {
        mask = OBuffer::create(width * height);
        mask->retain();
    }
}

OImage::~OImage() {
    if (pixels && pixels->release()) pixels = nullptr;
    if (mask && mask->release()) mask = nullptr;
    pixels = nullptr;
    mask = nullptr;
}

namespace {

// The bytes an image of the size needs at bytesPerPixel, in 64 bits: three
// bytes a pixel of the largest image do not fit in 32.
int64_t bytesNeeded(int16_t width, int16_t height, int bytesPerPixel) {
    return int64_t(width) * height * bytesPerPixel;
}

}  // namespace

const uint8_t* OImage::pixelData() const {
    if (!pixels || !pixels->data || width <= 0 || height <= 0) return nullptr;
    // A 100 by 50 image needs 15000 bytes, so a smaller buffer gives null.
    return pixels->size >= bytesNeeded(width, height, 3) ? pixels->data : nullptr;
}

const uint8_t* OImage::maskData() const {
    if (!mask || !mask->data || width <= 0 || height <= 0) return nullptr;
    return mask->size >= bytesNeeded(width, height, 1) ? mask->data : nullptr;
}

const uint8_t* OImage::indexData() const {
    if (!pixels || !pixels->data || width <= 0 || height <= 0) return nullptr;
    return pixels->size >= bytesNeeded(width, height, 1) ? pixels->data : nullptr;
}
