// Inside the sound module: its process-wide state (one set per process),
// `seal_init` (main thread, at start), `seal_exec` (the audio thread's tick)
// and the audio thread with its start/stop handshake on `soundThreadState`.
// OSound is the way in; this header is for the module and its tests.
#pragma once
#include <pthread.h>

#include <atomic>
#include <cstdint>

#include "engine/seal/kit.h"

constexpr int32_t PERIOD_AUDIO_US = 20000;  // the audio thread's period
constexpr int SOUND_CAPACITY = 16;          // most sounds a module takes
constexpr int EFFECT_VOICE_COUNT = 4;

// 1 at load; 0 once the kit, the device or the output failed: the kit is
// then left alone and the game is silent.
extern std::atomic<int32_t> soundEnabled;
// The handshake word: 1 at load and while the thread is made, 0 once made
// (and again when the thread has ended), 1 while the thread runs, 2 = stop.
extern std::atomic<int32_t> soundThreadState;
extern int32_t soundCount;
extern int effectVoices[EFFECT_VOICE_COUNT];
// 1 = sound n is to be started at the next tick that finds a free voice.
extern std::atomic<int32_t> soundRequest[SOUND_CAPACITY];
extern AWave* waves[SOUND_CAPACITY];
extern int32_t waveLoaded[SOUND_CAPACITY];
// The Sound option (1 effects heard) and the effect voices' volume (0-64).
extern std::atomic<int32_t> effectsOn;
extern std::atomic<int32_t> effectVolume;

// The kit the module calls; nullptr puts our own kit back.
void sealUseKit(OAudioKit* kit);
OAudioKit& sealKit();

// Opens the kit, the output and the voices and loads the waves; 0 = the
// audio thread must not start (voices or a wave missing), 1 = start it.
int seal_init();
// Opens the output and the effect voices; 0 when the voices failed.
int openAudio();
// One tick: update the kit, then start each requested sound on the first
// stopped effect voice, lower sound numbers first.
void seal_exec();
// Gives the effect voices their volume: effectVolume, or 0 while the
// effects are off (only while the kit is in use).
void applyEffectVolume();

// Microseconds since the previous reading (0 at the first), in 32 bits.
struct OAudioClock {
    bool started = false;
    uint32_t previous = 0;
    uint32_t elapsedMicros(uint32_t now);
};
// What a pass asks to sleep: one period less the elapsed time plus the lag
// (the previous pass's request), kept within 32 bits.
int32_t passWait(uint32_t elapsed, int32_t lag);
// How long sleepMicros(v) really sleeps: v mod 1 s, at most one period, 0
// when v <= 0. sleepMicros itself returns max(v, 0), the next lag.
int32_t sleepLength(int32_t v);

// Starts the audio thread; prints "pthread_create() failed\n" and ends the
// process with code 1 when it cannot be made.
void startAudioThread();
// Asks the thread to stop, waits (polling briefly) until it has, joins it.
void stopAudioThread();
// Writes the audio thread's wake-up descriptor (after a request, at the
// start and at the stop): its sleep ends at once.
void wakeAudioThread();
// An audio thread made by startAudioThread has not been stopped yet.
bool audioThreadRunning();
// The audio thread sleeps without a time limit: nothing plays and nothing
// is asked for (or the game is silent).
bool audioThreadAsleep();
// How the thread is made (pthread_create; the tests make it fail).
extern int (*createAudioThread)(pthread_t* thread, void* (*run)(void*));

// Puts the module back as at program load, with our own kit (for the tests;
// only while no audio thread runs).
void sealReset();
