// WAV files made by the tests: a canonical 44-byte header and PCM data, with
// the header's fields at fixed offsets so a test can make it lie.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace test {

// Offsets of the canonical header's fields.
enum : size_t {
    WAV_RIFF_SIZE = 4,
    WAV_FMT_ID = 12,
    WAV_FMT_SIZE = 16,
    WAV_FORMAT_TAG = 20,
    WAV_CHANNELS = 22,
    WAV_RATE = 24,
    WAV_BLOCK_ALIGN = 32,
    WAV_BITS = 34,
    WAV_DATA_ID = 36,
    WAV_DATA_SIZE = 40,
    WAV_HEADER = 44,
};

inline void put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A PCM WAV file; samples are the file's own values (0-255 for 8 bits,
// signed for 16), channels interleaved.
inline std::vector<uint8_t> makeWave(int channels, int bits, int rate, const std::vector<int>& samples) {
    const uint32_t dataBytes = uint32_t(samples.size()) * uint32_t(bits / 8);
    std::vector<uint8_t> b(WAV_HEADER + dataBytes, 0);
    const char* ids[] = {"RIFF", "WAVE", "fmt ", "data"};
    const size_t at[] = {0, 8, WAV_FMT_ID, WAV_DATA_ID};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 4; ++c) b[at[i] + c] = uint8_t(ids[i][c]);
    }
    put32(b, WAV_RIFF_SIZE, uint32_t(b.size() - 8));
    put32(b, WAV_FMT_SIZE, 16);
    put16(b, WAV_FORMAT_TAG, 1);
    put16(b, WAV_CHANNELS, uint32_t(channels));
    put32(b, WAV_RATE, uint32_t(rate));
    put32(b, 28, uint32_t(rate * channels * bits / 8));
    put16(b, WAV_BLOCK_ALIGN, uint32_t(channels * bits / 8));
    put16(b, WAV_BITS, uint32_t(bits));
    put32(b, WAV_DATA_SIZE, dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        if (bits == 8) {
            b[WAV_HEADER + i] = uint8_t(samples[i]);
        } else {
            put16(b, WAV_HEADER + 2 * i, uint32_t(samples[i]) & 0xFFFF);
        }
    }
    return b;
}

// A mono 16-bit wave of frames copies of one value.
inline std::vector<uint8_t> makeSteadyWave(int rate, int frames, int value) {
    return makeWave(1, 16, rate, std::vector<int>(size_t(frames), value));
}

inline bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}

}  // namespace test
