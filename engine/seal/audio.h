// Our audio kit: device set-up, voices, WAV waves, playback and the periodic
// update that mixes what is due and hands it to the device without blocking.
// Every operation returns AUDIO_ERROR_NONE (0) on success. The kit is one
// per process and the sound module is its only user, on two threads. The
// main thread opens the output and the voices and loads the waves while no
// audio thread runs. While it runs, the audio thread alone updates, asks a
// voice's status and plays, and the main thread only sets the effect
// voices' volume and panning (the Sound and Volume options, through
// OSound's setEnabled, setVolume and setPanning). That is safe: volume and
// panning are atomics of the voice that the mixer reads at each update
// (mixer.h), and the voices they name were all made before the thread
// started, so nothing else of the kit changes under either thread.
#pragma once
#include <cstdint>

#include "engine/seal/wave.h"

enum : int {
    AUDIO_ERROR_NONE = 0,
    AUDIO_ERROR_NODEVICE = 1,      // no device could be found or opened
    AUDIO_ERROR_NOTOPEN = 2,       // the output or the voices are not open
    AUDIO_ERROR_INVALHANDLE = 3,   // no such voice or wave
    AUDIO_ERROR_BADFORMAT = 4,     // an output format the kit does not offer
    AUDIO_ERROR_NOVOICES = 5,      // more voices than the kit has
    AUDIO_ERROR_FILE = 6,          // a wave file that cannot be read or decoded
};

// Device numbers reported by APingAudio and asked of AOpenAudio.
enum : uint16_t {
    AUDIO_DEVICE_OSS = 1,
    AUDIO_DEVICE_ALSA = 2,
    AUDIO_DEVICE_CAPTURE = 3,
    AUDIO_DEVICE_MAPPER = 0xFFFF,  // any device: the one APingAudio finds
};

enum : uint16_t {
    AUDIO_FORMAT_16BITS = 0x0001,
    AUDIO_FORMAT_STEREO = 0x0100,
};

// The output format asked of the kit.
struct AUDIOINFO {
    uint16_t deviceId;
    uint16_t format;
    uint32_t sampleRate;
};

// Which outputs the kit looks for: the sound devices (OSS "/dev/dsp", else
// ALSA "default"), the in-memory capture device, or none at all.
enum : int {
    AUDIO_OUTPUT_DEVICES = 0,
    AUDIO_OUTPUT_CAPTURE = 1,
    AUDIO_OUTPUT_NONE = 2,
};

constexpr int AUDIO_MAX_VOICES = 32;

// Chooses the outputs the kit looks for (the sound devices at start); closes
// an open output.
void ASelectOutput(int outputs);
// The outputs the kit looks for, named for a player: OSS "/dev/dsp" and
// ALSA "default" for the sound devices; empty when it looks for none.
const char* AOutputNames();

// Prepares the kit.
int AInitialize();
// Looks for a device: its number in *deviceId, or AUDIO_ERROR_NODEVICE.
int APingAudio(uint16_t* deviceId);
// Opens the output (16-bit stereo only), closing one already open.
int AOpenAudio(const AUDIOINFO* info);
// Closes the output and every voice.
int ACloseAudio();
// Opens count voices (1..AUDIO_MAX_VOICES), all stopped and none created.
int AOpenVoices(int count);
// Hands out the next open voice: volume 64, panning 128, stopped.
int ACreateAudioVoice(int* voice);
// Voice volume 0-64 (clamped).
int ASetVoiceVolume(int voice, int volume);
// Voice panning 0 left, 128 centre, 255 right (clamped).
int ASetVoicePanning(int voice, int panning);
// Reads a WAV file whose RIFF header starts at offset into a new wave.
int ALoadWaveFile(const char* path, AWave** wave, long offset);
// Frees a wave that no voice plays any more.
int AFreeWaveFile(AWave* wave);
// Mixes what the device takes now and hands it over; never blocks.
int AUpdateAudio();
// *stopped = 1 when the voice plays nothing.
int AGetVoiceStatus(int voice, int* stopped);
// Plays the wave on the voice from its first frame, at the wave's own rate.
int APlayVoice(int voice, const AWave* wave);
