// PNG with stored (uncompressed) deflate blocks: no compression library,
// and every viewer reads it.
#include "tools/png.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/surface.h"

namespace {

// Bitwise CRC-32 with the reflected polynomial PNG uses; it returns the running register without
// the final inversion, so `chunk` XORs the result with 0xFFFFFFFF itself.
uint32_t crc(const uint8_t* p, size_t n, uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c;
}

// Appends `x` big-endian, most significant byte first, as PNG lengths, sizes and CRCs require.
void put32(std::vector<uint8_t>& v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(uint8_t(x >> s));
}

void chunk(FILE* f, const char* type, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    put32(b, uint32_t(data.size()));
    b.insert(b.end(), type, type + 4);
    b.insert(b.end(), data.begin(), data.end());
    // The CRC covers the four type bytes and the data but not the length, hence the start four
    // bytes into `b`.
    const uint32_t c = crc(b.data() + 4, b.size() - 4) ^ 0xFFFFFFFFu;
    put32(b, c);
    fwrite(b.data(), 1, b.size(), f);
}

// Writes `raw` (each row its filter byte 0, then its pixels) as a PNG of
// the given colour type (2: RGB, 6: RGBA), 8 bits a channel.
bool writeRows(const std::string& path, int width, int height, uint8_t colourType,
               const std::vector<uint8_t>& raw) {
    // zlib stream header; the deflate data that follows is only stored blocks, so no compression
    // is done.
    std::vector<uint8_t> z = {0x78, 0x01};
    // Stored blocks hold at most 65535 bytes; a 200000-byte `raw` becomes blocks of 65535, 65535,
    // 65535 and 3395 bytes.
    for (size_t i = 0; i < raw.size(); i += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - i);
        // Block header byte: 1 marks the final block, 0 any earlier one; the block type bits stay
        // 0 (stored).
        z.push_back(i + n == raw.size() ? 1 : 0);
        // LEN little-endian, then NLEN, its one's complement, which decoders check against LEN.
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + long(i), raw.begin() + long(i + n));
    }
    // Adler-32 of the uncompressed rows, appended big-endian as the zlib trailer.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    put32(z, b << 16 | a);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 13, 10, 26, 10};
    fwrite(sig, 1, 8, f);
    std::vector<uint8_t> ihdr;
    put32(ihdr, uint32_t(width));
    put32(ihdr, uint32_t(height));
    ihdr.insert(ihdr.end(), {8, colourType, 0, 0, 0});
    chunk(f, "IHDR", ihdr);
    chunk(f, "IDAT", z);
    chunk(f, "IEND", {});
    return fclose(f) == 0;
}

}  // namespace

bool writePng(const std::string& path, OSurface& s) {
    std::vector<uint8_t> raw;
    s.lock();
    for (int y = 0; y < s.height; ++y) {
        // Filter byte 0 (none) before each row.
        raw.push_back(0);
        for (int x = 0; x < s.width; ++x) {
            const uint8_t* p = s.pixelAt(x, y);
            // Surface bytes are blue, green, red; they are reversed here into PNG's red, green,
            // blue order.
            raw.push_back(p[2]);
            raw.push_back(p[1]);
            raw.push_back(p[0]);
        }
    }
    s.unlock();
    return writeRows(path, s.width, s.height, 2, raw);
}

bool writePngRgba(const std::string& path, int width, int height, const uint8_t* rgba) {
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> raw;
    raw.reserve((row + 1) * size_t(height));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        // Copies one whole row of `width` × 4 bytes; `rgba` must hold `width` × `height` × 4
        // bytes.
        raw.insert(raw.end(), rgba + row * size_t(y), rgba + row * size_t(y + 1));
    }
    return writeRows(path, width, height, 6, raw);
}

bool writeZoom(const std::string& path, OSurface& s, int x0, int y0, int w, int h, int k) {
    OSurface* z = OSurface::create(w * k, h * k, 24);
    s.lock();
    z->lock();
    for (int y = 0; y < h * k; ++y)
        for (int x = 0; x < w * k; ++x) {
            // Each destination pixel reads source pixel (x0 + x / k, y0 + y / k); with k = 3,
            // destination columns 0, 1 and 2 all take source column x0.
            const uint8_t* p = s.pixelAt(x0 + x / k, y0 + y / k);
            uint8_t* d = z->pixelAt(x, y);
            // Bytes are copied in surface order; the swap to RGB happens in `writePng`.
            d[0] = p[0], d[1] = p[1], d[2] = p[2];
        }
    z->unlock();
    s.unlock();
    const bool written = writePng(path, *z);
    delete z;
    return written;
}
