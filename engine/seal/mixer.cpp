#include "engine/seal/mixer.h"

#include <algorithm>
#include <vector>

void startVoice(AVoice& voice, const AWave* wave, int outputRate) {
    voice.wave = wave;
    voice.position = 0;
    voice.step = outputRate > 0 ? (uint64_t(wave->rate) << 32) / uint64_t(outputRate) : 0;
    voice.playing = wave->frames > 0 && voice.step > 0;
}

void panningGains(int panning, int& left, int& right) {
    // Centre plays both sides at full strength; towards a side the other
    // side fades out, so a centred mono wave comes out unchanged.
    panning = std::clamp(panning, 0, 255);
    left = panning <= 128 ? 256 : (255 - panning) * 256 / 127;
    right = panning >= 128 ? 256 : panning * 2;
}

namespace {

// The wave's value on channel c at a 32.32 position, linearly interpolated
// towards the next frame (the last frame holds at the end). At the output
// rate the fraction stays 0 and the samples come out exactly.
int32_t sampleAt(const AWave& wave, uint64_t position, int c) {
    const int64_t frame = int64_t(position >> 32);
    const int64_t next = std::min<int64_t>(frame + 1, wave.frames - 1);
    const int32_t a = wave.samples[size_t(frame * wave.channels + c)];
    const int32_t b = wave.samples[size_t(next * wave.channels + c)];
    const int32_t fraction = int32_t((position >> 17) & 0x7FFF);  // 15 bits
    return a + (((b - a) * fraction) >> 15);
}

}  // namespace

void mixVoices(AVoice* voices, int count, int16_t* out, int frames) {
    if (frames <= 0) {
        return;
    }
    std::vector<int32_t> sum(size_t(frames) * 2, 0);
    for (int v = 0; v < count; ++v) {
        AVoice& voice = voices[v];
        if (!voice.playing) {
            continue;
        }
        const AWave& wave = *voice.wave;
        const int32_t volume = std::clamp(voice.volume.load(std::memory_order_relaxed), 0, 64);
        int left = 0;
        int right = 0;
        panningGains(voice.panning.load(std::memory_order_relaxed), left, right);
        // volume / 64 times gain / 256: a product of 2^14 is full scale.
        const int32_t leftScale = volume * left;
        const int32_t rightScale = volume * right;
        const int rightChannel = wave.channels == 2 ? 1 : 0;
        for (int f = 0; f < frames; ++f) {
            if ((voice.position >> 32) >= uint64_t(wave.frames)) {
                voice.playing = false;
                break;
            }
            sum[size_t(f) * 2] += (sampleAt(wave, voice.position, 0) * leftScale) >> 14;
            sum[size_t(f) * 2 + 1] += (sampleAt(wave, voice.position, rightChannel) * rightScale) >> 14;
            voice.position += voice.step;
        }
        if ((voice.position >> 32) >= uint64_t(wave.frames)) {
            voice.playing = false;
        }
    }
    for (size_t i = 0; i < sum.size(); ++i) {
        out[i] = int16_t(std::clamp<int32_t>(sum[i], -32768, 32767));
    }
}
