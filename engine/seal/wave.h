// Waves of our audio kit: PCM samples read from RIFF WAV files (8 or 16 bits,
// mono or stereo, any rate), kept as signed 16-bit interleaved frames.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct AWave {
    int channels = 0;              // 1 mono, 2 stereo (left, right)
    int rate = 0;                  // frames per second
    int frames = 0;                // frames in samples
    std::vector<int16_t> samples;  // channels values per frame
};

// Largest WAV file the kit reads (the game's effects are a few kilobytes).
constexpr long WAVE_MAX_FILE_BYTES = 64L << 20;

// Decodes a WAV file held in memory; false (wave untouched) for anything
// that is not a complete PCM file of 8 or 16 bits with 1 or 2 channels.
bool parseWave(const uint8_t* data, size_t size, AWave& wave);
