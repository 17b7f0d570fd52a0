#include "engine/seal/wave.h"

#include <utility>

// A WAV file is "RIFF" <size> "WAVE" and then chunks, each a four-letter id,
// a little-endian 32-bit size and that many bytes, padded to an even length.
// Only "fmt " and "data" matter here; every size is checked against what is
// really there before a byte is read, so a truncated file or a lying header
// is refused rather than read past its end.

namespace {

uint32_t read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t read32(const uint8_t* p) { return read16(p) | read16(p + 2) << 16; }
bool hasId(const uint8_t* p, const char* id) {
    return p[0] == id[0] && p[1] == id[1] && p[2] == id[2] && p[3] == id[3];
}

constexpr uint32_t WAVE_FORMAT_PCM = 1;

}  // namespace

bool parseWave(const uint8_t* data, size_t size, AWave& wave) {
    if (data == nullptr || size < 12 || !hasId(data, "RIFF") || !hasId(data + 8, "WAVE")) {
        return false;
    }
    // The RIFF size counts everything after its own field.
    const uint64_t riffEnd = uint64_t(read32(data + 4)) + 8;
    if (riffEnd > size) {
        return false;
    }
    const uint8_t* format = nullptr;
    const uint8_t* samples = nullptr;
    uint32_t sampleBytes = 0;
    uint64_t at = 12;
    while (at + 8 <= riffEnd) {
        const uint8_t* chunk = data + at;
        const uint64_t length = read32(chunk + 4);
        if (at + 8 + length > riffEnd) {
            return false;
        }
        if (hasId(chunk, "fmt ")) {
            if (format != nullptr || length < 16) {
                return false;
            }
            format = chunk + 8;
        } else if (hasId(chunk, "data")) {
            if (samples != nullptr) {
                return false;
            }
            samples = chunk + 8;
            sampleBytes = uint32_t(length);
        }
        at += 8 + length + (length & 1);
    }
    if (format == nullptr || samples == nullptr) {
        return false;
    }
    const uint32_t tag = read16(format);
    const uint32_t channels = read16(format + 2);
    const uint32_t rate = read32(format + 4);
    const uint32_t blockAlign = read16(format + 12);
    const uint32_t bits = read16(format + 14);
    if (tag != WAVE_FORMAT_PCM || (channels != 1 && channels != 2) || (bits != 8 && bits != 16) ||
        rate == 0 || rate > 1000000 || blockAlign != channels * bits / 8) {
        return false;
    }
    // A partial frame at the end is dropped.
    const uint32_t frames = sampleBytes / blockAlign;
    std::vector<int16_t> decoded(size_t(frames) * channels);
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (bits == 8) {
            // 8-bit samples are unsigned with silence at 128.
            decoded[i] = int16_t((int(samples[i]) - 128) * 256);
        } else {
            decoded[i] = int16_t(read16(samples + 2 * i));
        }
    }
    wave.channels = int(channels);
    wave.rate = int(rate);
    wave.frames = int(frames);
    wave.samples = std::move(decoded);
    return true;
}
