// The kit's WAV reader and its mixer.
//
// The input is a WAV file, written to a file of the process's own and read
// by the kit's real loader. What it accepts must be a consistent wave;
// mixed alone at its own rate at full volume and centred it must come out
// sample for sample, and mixed on four voices through the capture device,
// and resampled to other rates, it must only ever read inside the wave.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/seal/audio.h"
#include "engine/seal/mixer.h"
#include "engine/seal/output.h"
#include "fuzz.h"

namespace {

// Enough output to hear a short effect through; longer waves are cut here.
constexpr int MIX_FRAMES = 4096;

void checkWave(const AWave& wave) {
    FUZZ_CHECK(wave.channels == 1 || wave.channels == 2);
    FUZZ_CHECK(wave.rate > 0);
    FUZZ_CHECK(wave.frames >= 0);
    FUZZ_CHECK(wave.samples.size() == size_t(wave.frames) * size_t(wave.channels));
}

// One voice at the wave's own rate, volume 64, centred: the samples unchanged
// (a mono wave on both sides), then silence once the voice has stopped.
void mixAtItsOwnRate(const AWave& wave) {
    AVoice voice;
    startVoice(voice, &wave, wave.rate);
    FUZZ_CHECK(voice.playing == (wave.frames > 0));
    const int frames = std::min(wave.frames, MIX_FRAMES) + 2;
    std::vector<int16_t> out(size_t(frames) * 2);
    mixVoices(&voice, 1, out.data(), frames);
    for (int f = 0; f < frames; ++f) {
        const bool inside = f < wave.frames;
        const size_t at = size_t(f) * size_t(wave.channels);
        const int16_t left = inside ? wave.samples[at] : 0;
        const int16_t right = inside ? wave.samples[at + size_t(wave.channels - 1)] : 0;
        FUZZ_CHECK(out[size_t(f) * 2] == left && out[size_t(f) * 2 + 1] == right);
    }
    FUZZ_CHECK(voice.playing == (wave.frames > MIX_FRAMES + 2));
}

// Four voices at other output rates, volumes and pannings, in blocks.
void mixResampled(const AWave& wave) {
    const int rates[] = {8000, 22050, 48000, 192000};
    for (int rate : rates) {
        AVoice voices[4];
        const int pannings[] = {0, 100, 200, 255};
        for (int v = 0; v < 4; ++v) {
            startVoice(voices[v], &wave, rate);
            voices[v].volume = 16 * (v + 1);
            voices[v].panning = pannings[v];
        }
        std::vector<int16_t> out(size_t(1024) * 2);
        for (int block = 0; block < 4; ++block) mixVoices(voices, 4, out.data(), 1024);
    }
}

// The kit's own path: load, four voices on the capture device, updates.
void playThroughTheKit(AWave* wave) {
    ASelectOutput(AUDIO_OUTPUT_CAPTURE);
    const AUDIOINFO info{AUDIO_DEVICE_MAPPER, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_STEREO, 44100};
    FUZZ_CHECK(AOpenAudio(&info) == AUDIO_ERROR_NONE);
    FUZZ_CHECK(AOpenVoices(4) == AUDIO_ERROR_NONE);
    const int pannings[] = {0, 128, 175, 255};
    for (int panning : pannings) {
        int voice = -1;
        FUZZ_CHECK(ACreateAudioVoice(&voice) == AUDIO_ERROR_NONE);
        ASetVoicePanning(voice, panning);
        ASetVoiceVolume(voice, panning / 4);
        FUZZ_CHECK(APlayVoice(voice, wave) == AUDIO_ERROR_NONE);
    }
    for (int update = 0; update < 4; ++update) AUpdateAudio();
    const std::vector<int16_t> heard = takeCapturedAudio();
    FUZZ_CHECK(heard.size() % 2 == 0);
    ACloseAudio();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::scratchDirectory() + "wave.wav";
    FUZZ_CHECK(fuzz::writeFile(path, data, size));
    AWave* wave = nullptr;
    if (ALoadWaveFile(path.c_str(), &wave, 0) != AUDIO_ERROR_NONE) {
        FUZZ_CHECK(wave == nullptr);
        return 0;
    }
    FUZZ_CHECK(wave != nullptr);
    checkWave(*wave);
    mixAtItsOwnRate(*wave);
    mixResampled(*wave);
    playThroughTheKit(wave);
    AFreeWaveFile(wave);
    return 0;
}
