// The audio kit as the sound module sees it. The base class calls our own
// kit (engine/seal/audio.h); the tests put a fake in its place to fail a call
// or to watch which voice plays which wave.
#pragma once
#include "engine/seal/audio.h"

class OAudioKit {
public:
    virtual ~OAudioKit() = default;
    virtual const char* outputNames() { return AOutputNames(); }
    virtual int initialize() { return AInitialize(); }
    virtual int pingAudio(uint16_t* deviceId) { return APingAudio(deviceId); }
    virtual int openAudio(const AUDIOINFO* info) { return AOpenAudio(info); }
    virtual int openVoices(int count) { return AOpenVoices(count); }
    virtual int createAudioVoice(int* voice) { return ACreateAudioVoice(voice); }
    virtual int setVoiceVolume(int voice, int volume) { return ASetVoiceVolume(voice, volume); }
    virtual int setVoicePanning(int voice, int panning) { return ASetVoicePanning(voice, panning); }
    virtual int loadWaveFile(const char* path, AWave** wave, long offset) {
        return ALoadWaveFile(path, wave, offset);
    }
    virtual int freeWaveFile(AWave* wave) { return AFreeWaveFile(wave); }
    virtual int updateAudio() { return AUpdateAudio(); }
    virtual int getVoiceStatus(int voice, int* stopped) { return AGetVoiceStatus(voice, stopped); }
    virtual int playVoice(int voice, const AWave* wave) { return APlayVoice(voice, wave); }
};
