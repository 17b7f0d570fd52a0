/*
 * Keeps one process-wide sound state: the kind of output chosen, the single open output, the voice
 * slots and a buffer of mixed frames. The calls must come in order: AOpenAudio opens an output,
 * AOpenVoices needs it open, ACreateAudioVoice hands out handles only up to that count, and
 * AUpdateAudio is then called regularly to mix and write. Each update first writes the frames left
 * over from the previous one and mixes new frames only once that backlog is gone. Closing the
 * output, or choosing other outputs, stops every voice and invalidates every handle.
 */
#include "engine/seal/audio.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/regular_file.h"
#include "engine/seal/mixer.h"
#include "engine/seal/output.h"

// The kit's one process-wide state: the chosen outputs, the open output and
// the voices. The update mixes at most a few periods at a time; what the
// device did not take stays pending and goes first at the next update.

namespace {

// Caps how many frames one update mixes, however much room the device reports.
constexpr int MIX_MAX_FRAMES = 8192;
const char* const ALSA_DEVICE = "default";

struct OKitState {
    int outputs = AUDIO_OUTPUT_DEVICES;
    std::unique_ptr<OAudioOutput> output;
    AVoice voices[AUDIO_MAX_VOICES];
    int openVoices = 0;
    int createdVoices = 0;
    // Interleaved stereo: two values per frame.
    std::vector<int16_t> pending;  // mixed frames the device has not taken yet
    size_t pendingAt = 0;          // first value of pending still to write
};

OKitState& kit() {
    static OKitState state;
    return state;
}

// Only handles given out since the last AOpenVoices are valid.
bool validVoice(int voice) { return voice >= 0 && voice < kit().createdVoices; }

// Resets every slot, not just the open ones: volume 64 is the top of the volume range and panning
// 128 is the middle of 0..255.
void stopVoices() {
    for (AVoice& voice : kit().voices) {
        voice.playing = false;
        voice.wave = nullptr;
        voice.volume = 64;
        voice.panning = 128;
    }
    kit().openVoices = 0;
    kit().createdVoices = 0;
}

// The device that "any device" means for the chosen outputs, or 0.
uint16_t findDevice() {
    switch (kit().outputs) {
    case AUDIO_OUTPUT_CAPTURE:
        return AUDIO_DEVICE_CAPTURE;
    case AUDIO_OUTPUT_DEVICES:
        // OSS is preferred whenever it is present; ALSA is checked only without it.
        if (ossDevicePresent()) {
            return AUDIO_DEVICE_OSS;
        }
        if (alsaDevicePresent(ALSA_DEVICE)) {
            return AUDIO_DEVICE_ALSA;
        }
        return 0;
    default:
        return 0;
    }
}

// Writes pending frames; true when none is left.
bool flushPending() {
    OKitState& k = kit();
    while (k.pendingAt < k.pending.size()) {
        // Values left divided by two gives frames: with 1000 values and pendingAt 200 that is 400
        // frames; if the device takes 150, pendingAt moves to 500.
        const int frames = int((k.pending.size() - k.pendingAt) / 2);
        const int taken = k.output->write(k.pending.data() + k.pendingAt, frames);
        // A device that takes nothing right now stops the loop; what remains stays for the next
        // update.
        if (taken <= 0) {
            return false;
        }
        k.pendingAt += size_t(taken) * 2;
    }
    k.pending.clear();
    k.pendingAt = 0;
    return true;
}

}  // namespace

void ASelectOutput(int outputs) {
    // Changing outputs drops any open output, its voices and its pending frames.
    ACloseAudio();
    kit().outputs = outputs;
}

const char* AOutputNames() {
    switch (kit().outputs) {
    case AUDIO_OUTPUT_DEVICES:
        return "OSS \"/dev/dsp\" and ALSA \"default\"";
    case AUDIO_OUTPUT_CAPTURE:
        return "the capture device";
    default:
        return "";
    }
}

int AInitialize() { return AUDIO_ERROR_NONE; }

// Only reports which device would be chosen; nothing is opened.
int APingAudio(uint16_t* deviceId) {
    const uint16_t device = findDevice();
    if (deviceId != nullptr) {
        *deviceId = device;
    }
    return device != 0 ? AUDIO_ERROR_NONE : AUDIO_ERROR_NODEVICE;
}

int AOpenAudio(const AUDIOINFO* info) {
    if (info == nullptr || info->format != (AUDIO_FORMAT_16BITS | AUDIO_FORMAT_STEREO) ||
        info->sampleRate == 0 || info->sampleRate > 192000) {
        return AUDIO_ERROR_BADFORMAT;
    }
    // The old output is closed before trying, so a failure leaves none open.
    ACloseAudio();
    const int outputs = kit().outputs;
    const uint16_t device = info->deviceId;
    const bool any = device == AUDIO_DEVICE_MAPPER;
    const int rate = int(info->sampleRate);
    // Any device: OSS when it opens, else ALSA.
    std::unique_ptr<OAudioOutput> output;
    // The candidate is owned at once and dropped again when it does not open.
    auto tryOpen = [&](OAudioOutput* candidate) {
        output.reset(candidate);
        if (!output->open(rate)) {
            output.reset();
        }
    };
    if (outputs == AUDIO_OUTPUT_CAPTURE && (any || device == AUDIO_DEVICE_CAPTURE)) {
        tryOpen(createCaptureOutput());
    }
    if (outputs == AUDIO_OUTPUT_DEVICES && (any || device == AUDIO_DEVICE_OSS)) {
        tryOpen(createOssOutput());
    }
    // ALSA is tried only when OSS failed, so an OSS device that does not open still lets "any
    // device" play through ALSA; a device id that does not match the chosen outputs opens nothing.
    if (!output && outputs == AUDIO_OUTPUT_DEVICES && (any || device == AUDIO_DEVICE_ALSA)) {
        tryOpen(createAlsaOutput(ALSA_DEVICE));
    }
    if (!output) {
        return AUDIO_ERROR_NODEVICE;
    }
    kit().output = std::move(output);
    return AUDIO_ERROR_NONE;
}

int ACloseAudio() {
    stopVoices();
    kit().output.reset();
    kit().pending.clear();
    kit().pendingAt = 0;
    return AUDIO_ERROR_NONE;
}

int AOpenVoices(int count) {
    if (!kit().output) {
        return AUDIO_ERROR_NOTOPEN;
    }
    if (count < 1 || count > AUDIO_MAX_VOICES) {
        return AUDIO_ERROR_NOVOICES;
    }
    // Stopping the voices also sets the created count to 0, so earlier handles stop being valid.
    stopVoices();
    kit().openVoices = count;
    return AUDIO_ERROR_NONE;
}

int ACreateAudioVoice(int* voice) {
    if (voice == nullptr) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    // Handles are 0 up to count - 1 in creation order; with no AOpenVoices the answer is NOTOPEN.
    if (kit().createdVoices >= kit().openVoices) {
        return kit().openVoices == 0 ? AUDIO_ERROR_NOTOPEN : AUDIO_ERROR_NOVOICES;
    }
    *voice = kit().createdVoices++;
    return AUDIO_ERROR_NONE;
}

int ASetVoiceVolume(int voice, int volume) {
    if (!validVoice(voice)) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    // Out-of-range values are clamped, not refused: a volume of 100 becomes 64.
    kit().voices[voice].volume = std::clamp(volume, 0, 64);
    return AUDIO_ERROR_NONE;
}

int ASetVoicePanning(int voice, int panning) {
    if (!validVoice(voice)) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    kit().voices[voice].panning = std::clamp(panning, 0, 255);
    return AUDIO_ERROR_NONE;
}

int ALoadWaveFile(const char* path, AWave** wave, long offset) {
    if (path == nullptr || wave == nullptr || offset < 0) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    struct stat info;
    FILE* file = openRegularStream(path, info);
    if (file == nullptr) {
        return AUDIO_ERROR_FILE;
    }
    std::vector<uint8_t> bytes;
    // Fails when the offset lies past the end or the rest of the file exceeds WAVE_MAX_FILE_BYTES;
    // the rest is then read in one call and a short read fails.
    bool ok = info.st_size >= offset && info.st_size - offset <= WAVE_MAX_FILE_BYTES &&
              fseek(file, offset, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(size_t(info.st_size - offset));
        ok = fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    fclose(file);
    // The unique_ptr frees the wave when parsing fails; on success the caller owns it until
    // AFreeWaveFile.
    auto loaded = std::make_unique<AWave>();
    if (!ok || !parseWave(bytes.data(), bytes.size(), *loaded)) {
        return AUDIO_ERROR_FILE;
    }
    *wave = loaded.release();
    return AUDIO_ERROR_NONE;
}

int AFreeWaveFile(AWave* wave) {
    if (wave == nullptr) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    // Voices playing this wave are stopped first, so no voice keeps a pointer to it once it is
    // deleted.
    for (AVoice& voice : kit().voices) {
        if (voice.wave == wave) {
            voice.playing = false;
            voice.wave = nullptr;
        }
    }
    delete wave;
    return AUDIO_ERROR_NONE;
}

int AUpdateAudio() {
    OKitState& k = kit();
    if (!k.output) {
        return AUDIO_ERROR_NOTOPEN;
    }
    // While the backlog is not fully written, nothing new is mixed, so pending never holds more
    // than one update's frames.
    if (!flushPending()) {
        return AUDIO_ERROR_NONE;
    }
    const int due = std::min(k.output->writable(), MIX_MAX_FRAMES);
    if (due <= 0) {
        return AUDIO_ERROR_NONE;
    }
    // Reuses pending as the mix buffer, two values for each due frame.
    k.pending.resize(size_t(due) * 2);
    mixVoices(k.voices, k.openVoices, k.pending.data(), due);
    // Whatever the device does not take now stays pending for the next update.
    flushPending();
    return AUDIO_ERROR_NONE;
}

int AGetVoiceStatus(int voice, int* stopped) {
    if (!validVoice(voice) || stopped == nullptr) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    *stopped = kit().voices[voice].playing ? 0 : 1;
    return AUDIO_ERROR_NONE;
}

int APlayVoice(int voice, const AWave* wave) {
    if (!validVoice(voice) || wave == nullptr) {
        return AUDIO_ERROR_INVALHANDLE;
    }
    if (!kit().output) {
        return AUDIO_ERROR_NOTOPEN;
    }
    // The voice is started with the open output's rate.
    startVoice(kit().voices[voice], wave, kit().output->rate());
    return AUDIO_ERROR_NONE;
}
