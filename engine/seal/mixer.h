// The kit's software mixer: voices that each play one wave from its start,
// resampled to the output rate, scaled by volume (0-64) and panning (0 left,
// 128 centre, 255 right), summed into signed 16-bit stereo with saturation.
#pragma once
#include <atomic>
#include <cstdint>

#include "engine/seal/wave.h"

struct AVoice {
    // Volume and panning are set from the main thread while the audio
    // thread mixes, hence atomics; the rest belongs to the mixing thread.
    std::atomic<int> volume{64};
    std::atomic<int> panning{128};
    const AWave* wave = nullptr;
    uint64_t position = 0;  // 32.32 frames into the wave
    uint64_t step = 0;      // 32.32 wave frames per output frame
    bool playing = false;
};

// Starts a wave from its first frame on a voice, for an output of the rate.
void startVoice(AVoice& voice, const AWave* wave, int outputRate);

// The left and right gains of a panning, in 1/256 (256 = full).
void panningGains(int panning, int& left, int& right);

// Mixes the playing voices into frames stereo frames at out (overwritten);
// a voice that reaches the end of its wave stops.
void mixVoices(AVoice* voices, int count, int16_t* out, int frames);
