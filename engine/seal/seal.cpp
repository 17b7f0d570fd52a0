#include "engine/seal/seal.h"

#include <sys/stat.h>

#include <cstdio>

#include "engine/line_output.h"
#include "engine/platform.h"

std::atomic<int32_t> soundEnabled{1};
std::atomic<int32_t> soundThreadState{1};
int32_t soundCount = 4;
int effectVoices[EFFECT_VOICE_COUNT] = {-1, -1, -1, -1};
std::atomic<int32_t> soundRequest[SOUND_CAPACITY];
AWave* waves[SOUND_CAPACITY];
int32_t waveLoaded[SOUND_CAPACITY];
std::atomic<int32_t> effectsOn{1};
std::atomic<int32_t> effectVolume{64};

namespace {

OAudioKit ownKit;
OAudioKit* currentKit = &ownKit;

// 16-bit stereo at 44100 Hz on whatever device the kit finds.
const AUDIOINFO OUTPUT_FORMAT = {AUDIO_DEVICE_MAPPER, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_STEREO, 44100};

// The start-up messages go to standard output at once, before anything
// else the program prints.
void say(const char* text) { printOutput("%s", text); }

// Whether the player was told that no sound device opened (once a run).
bool silenceTold = false;

// One line on standard error when the outputs the kit looked for could not
// be opened, so that a silent game is not taken for a fault or a setting.
// A kit that looks for no output was chosen silent and says nothing.
void tellSilent() {
    const char* tried = sealKit().outputNames();
    if (silenceTold || tried == nullptr || tried[0] == 0) {
        return;
    }
    silenceTold = true;
    printError("No sound device could be opened (tried %s): the game plays silent.\n", tried);
}

void clearRequests() {
    for (auto& request : soundRequest) {
        request = 0;
    }
}

}  // namespace

void sealUseKit(OAudioKit* kit) { currentKit = kit != nullptr ? kit : &ownKit; }
OAudioKit& sealKit() { return *currentKit; }

int openAudio() {
    OAudioKit& kit = sealKit();
    if (soundEnabled == 0) {
        clearRequests();
        return 1;
    }
    if (kit.openAudio(&OUTPUT_FORMAT) != AUDIO_ERROR_NONE) {
        say("AOpenAudio() failed");
        soundEnabled = 0;
        tellSilent();
        return 1;
    }
    if (kit.openVoices(EFFECT_VOICE_COUNT) != AUDIO_ERROR_NONE) {
        say("AOpenVoices() failed");
        return 0;
    }
    for (int& voice : effectVoices) {
        if (kit.createAudioVoice(&voice) != AUDIO_ERROR_NONE) {
            voice = -1;
            say("ACreateAudioVoice() failed\n");
            return 0;
        }
        kit.setVoiceVolume(voice, 64);
        kit.setVoicePanning(voice, 128);
    }
    clearRequests();
    return 1;
}

int seal_init() {
    OAudioKit& kit = sealKit();
    if (soundEnabled == 0) {
        return 1;
    }
    if (kit.initialize() != AUDIO_ERROR_NONE) {
        say("Ainitialise() failed\n");
        soundEnabled = 0;
        return 1;
    }
    uint16_t device = 0;
    if (kit.pingAudio(&device) != AUDIO_ERROR_NONE) {
        // No device at all: a silent game, with one line on standard error.
        soundEnabled = 0;
        tellSilent();
        return 1;
    }
    if (openAudio() == 0) {
        return 0;
    }
    if (soundEnabled == 0) {
        return 1;
    }
    for (int n = 0; n < soundCount; ++n) {
        char path[sizeof dataDirectory + 32];
        snprintf(path, sizeof path, "%swav/%d.wav", dataDirectory, n);
        // A module made again reads its waves again; the voices that played
        // the old ones were stopped when they were opened again.
        if (waveLoaded[n] != 0) {
            kit.freeWaveFile(waves[n]);
            waves[n] = nullptr;
            waveLoaded[n] = 0;
        }
        // Only a regular file can hold a wave; a FIFO is never opened.
        struct stat info;
        AWave* wave = nullptr;
        if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) ||
            kit.loadWaveFile(path, &wave, 0) != AUDIO_ERROR_NONE) {
            say(" Synthetic Audio Library, wave file no found :\n");
            say(path);
            return 0;
        }
        waves[n] = wave;
        waveLoaded[n] = 1;
    }
    return 1;
}

void seal_exec() {
    if (soundEnabled == 0) {
        return;
    }
    OAudioKit& kit = sealKit();
    kit.updateAudio();
    for (int n = 0; n < soundCount; ++n) {
        if (soundRequest[n] == 0) {
            continue;
        }
        for (int voice : effectVoices) {
            int stopped = 0;
            if (kit.getVoiceStatus(voice, &stopped) == AUDIO_ERROR_NONE && stopped == 1) {
                soundRequest[n] = 0;
                kit.playVoice(voice, waves[n]);
                break;
            }
        }
    }
}

void applyEffectVolume() {
    if (soundEnabled == 0) {
        return;
    }
    const int volume = effectsOn != 0 ? int(effectVolume) : 0;
    for (int voice : effectVoices) {
        if (voice >= 0) {
            sealKit().setVoiceVolume(voice, volume);
        }
    }
}

void sealReset() {
    soundEnabled = 1;
    silenceTold = false;
    soundThreadState = 1;
    soundCount = 4;
    for (int& voice : effectVoices) {
        voice = -1;
    }
    clearRequests();
    for (int n = 0; n < SOUND_CAPACITY; ++n) {
        if (waveLoaded[n] != 0) {
            sealKit().freeWaveFile(waves[n]);
        }
        waves[n] = nullptr;
        waveLoaded[n] = 0;
    }
    effectsOn = 1;
    effectVolume = 64;
    sealUseKit(nullptr);
}
