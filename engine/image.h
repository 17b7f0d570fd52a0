// Images and their shared pixel and mask buffers.
//
// Pixels are three bytes a pixel in the order blue, green, red, rows from
// the top down with no padding. Mask bytes: 0 opaque, 255 transparent, m in
// between keeps m/256 of what lies below.
#pragma once
#include <cstdint>

enum : uint8_t {
    IMAGE_OPAQUE = 0,
    IMAGE_KEYED = 1,
    IMAGE_MASKED = 2,
    IMAGE_PALETTED = 12,
    IMAGE_SHADOW = 14,
    IMAGE_MASK_DATA = 15,
};

// A reference-counted byte buffer; the images that use it hold the counts.
class OBuffer {
public:
    uint8_t* data = nullptr;
    int16_t refCount = 0;
    uint8_t owned = 0;  // 1: data was allocated here and is freed here
    int32_t size = 0;   // bytes in data, so that readers can check before reading

    // Borrows the given data, or allocates n bytes (uninitialised) when none.
    static OBuffer* create(int n, uint8_t* borrowed = nullptr);
    OBuffer() = default;
    ~OBuffer();
    OBuffer(const OBuffer&) = delete;
    OBuffer& operator=(const OBuffer&) = delete;

    void retain() { ++refCount; }
    // Drops one reference; deletes the buffer when none is left. Returns
    // true when it was deleted.
    bool release();
};

class OImage {
public:
    int16_t width = 0;
    int16_t height = 0;
    uint32_t key = 0;  // colour key 0xRRGGBB of a keyed image
    uint8_t kind = 0;
    OBuffer* pixels = nullptr;
    OBuffer* mask = nullptr;

    // An image with the given fields; the buffers are attached (and made
    // when not given, as attachBuffers says).
    static OImage* create(int width, int height, uint32_t key, uint8_t kind,
                          OBuffer* pixels, OBuffer* mask);
    OImage() = default;
    OImage(int width, int height, uint32_t key, uint8_t kind);
    // Releases both buffers.
    ~OImage();
    OImage(const OImage&) = delete;
    OImage& operator=(const OImage&) = delete;

    // References the given buffers; a missing pixel buffer (not for a shadow)
    // or mask buffer (kinds 2-5 and shadows) is made and owned.
    void attachBuffers(OBuffer* pixels, OBuffer* mask);

    // The pixel data (3 bytes a pixel) or mask (1 byte a pixel) when the
    // buffer holds enough bytes for the whole image, else none.
    const uint8_t* pixelData() const;
    const uint8_t* maskData() const;
    // The palette indices of a paletted image (1 byte a pixel), or none.
    const uint8_t* indexData() const;
};
