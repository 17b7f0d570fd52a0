// Placeholder until the audio kit layer lands: a silent module.
#include "engine/seal/sound.h"

#include "engine/platform.h"

OSound* OSound::create(int soundCount, OWindow*) {
    OSound* sound = new OSound;
    onNew(sound);
    sound->init(soundCount);
    return sound;
}

OSound::~OSound() = default;
void OSound::init(int) {}
void OSound::play(int) {}
void OSound::setVolume(int) {}
void OSound::setPanning(int) {}
void OSound::setEnabled(int) {}
