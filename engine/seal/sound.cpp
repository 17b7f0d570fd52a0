/*
 * Holds the effect settings and hands the playing to an audio thread: play only raises a request
 * flag for a valid sound and wakes that thread. init starts the thread only when none runs yet and
 * seal_init succeeds, and only then does the destructor stop it.
 */
#include "engine/seal/sound.h"

#include <algorithm>

#include "engine/platform.h"
#include "engine/seal/seal.h"

namespace {

// Voice volumes of the Volume option (Low, Medium, High) on the kit's 0-64.
constexpr int VOLUME_LEVELS[3] = {24, 44, 64};

}  // namespace

OSound* OSound::create(int soundCount, OWindow*) {
    OSound* sound = new OSound;
    onNew(sound);
    sound->init(soundCount);
    return sound;
}

OSound::~OSound() {
    if (ownsThread) {
        stopAudioThread();
    }
}

void OSound::init(int count) {
    if (audioThreadRunning()) {
        return;
    }
    // A negative count becomes 0 and one above SOUND_CAPACITY becomes SOUND_CAPACITY, so play's
    // check on n keeps soundRequest indexes in range.
    soundCount = std::clamp(count, 0, SOUND_CAPACITY);
    effectsOn = 1;
    effectVolume = 64;
    if (seal_init() == 0) {
        return;
    }
    startAudioThread();
    ownsThread = true;
}

void OSound::play(int n) {
    if (n < 0 || n >= soundCount || effectsOn == 0) {
        return;
    }
    soundRequest[n] = 1;
    wakeAudioThread();
}

void OSound::setVolume(int option) {
    // Option 1 gives 44, while 3 or -1 give 64.
    effectVolume = option >= 0 && option < 3 ? VOLUME_LEVELS[option] : 64;
    applyEffectVolume();
}

void OSound::setPanning(int option) {
    const int panning = option == 1 ? 175 : option == 2 ? 255 : 128;
    // Voice numbers below zero are skipped, and nothing is applied unless soundEnabled is 1.
    if (soundEnabled != 1) {
        return;
    }
    for (int voice : effectVoices) {
        if (voice >= 0) {
            sealKit().setVoicePanning(voice, panning);
        }
    }
}

void OSound::setEnabled(int flag) {
    effectsOn = flag != 0 ? 1 : 0;
    if (effectsOn == 0) {
        for (int n = 0; n < SOUND_CAPACITY; ++n) {
            soundRequest[n] = 0;
        }
    }
    applyEffectVolume();
}
