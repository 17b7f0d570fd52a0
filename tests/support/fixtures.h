// Small fixtures shared by the headless tests: images made by hand, a bank
// filled with them, and a window that owns a surface but no display.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/bank.h"
#include "engine/image.h"
#include "engine/platform.h"
#include "engine/surface.h"
#include "engine/window.h"

namespace test {

// An image of one colour; masked kinds get a mask of one value.
inline OImage* makeImage(uint8_t kind, int w, int h, uint32_t colour = 0, uint8_t maskValue = 0) {
    OBuffer* pixels = nullptr;
    OBuffer* mask = nullptr;
    if (kind != IMAGE_SHADOW) {
        const int bytesPerPixel = kind == IMAGE_PALETTED ? 1 : 3;
        pixels = OBuffer::create(w * h * bytesPerPixel);
        for (int i = 0; i < w * h; ++i) {
            if (bytesPerPixel == 1) {
                pixels->data[i] = uint8_t(colour);
            } else {
                pixels->data[i * 3] = uint8_t(colour);
                pixels->data[i * 3 + 1] = uint8_t(colour >> 8);
                pixels->data[i * 3 + 2] = uint8_t(colour >> 16);
            }
        }
    }
    if (kind == IMAGE_MASKED || kind == IMAGE_SHADOW || kind == IMAGE_PALETTED) {
        mask = OBuffer::create(w * h);
        memset(mask->data, maskValue, size_t(w * h));
    }
    // The image holds the only reference to each buffer.
    return OImage::create(w, h, 0, kind, pixels, mask);
}

// Sets one pixel of an image's own pixel data.
inline void setPixel(OImage* image, int x, int y, uint32_t colour) {
    uint8_t* p = image->pixels->data + (y * image->width + x) * 3;
    p[0] = uint8_t(colour);
    p[1] = uint8_t(colour >> 8);
    p[2] = uint8_t(colour >> 16);
}

// The reading of currentMillis `ms` after `reading` (less than a wrap):
// past MILLIS_WRAP the readings start again from 0.
inline uint32_t millisAfter(uint32_t reading, uint32_t ms) {
    const uint64_t later = uint64_t(reading) + ms;
    return uint32_t(later > MILLIS_WRAP ? later - MILLIS_WRAP : later);
}

// A window with a surface and no display; every present is counted.
class HeadlessWindow : public OWindow {
public:
    explicit HeadlessWindow(int w = 640, int h = 480) { openHeadless(int16_t(w), int16_t(h)); }
    int onCreate() override { return 1; }
};

// Fills the whole surface with one colour.
inline void paint(OSurface& s, uint32_t colour) {
    s.lock();
    s.fill(colour);
    s.unlock();
}

// A fresh, empty directory under the system's temporary folder, ending in "/".
std::string temporaryDirectory();

}  // namespace test
