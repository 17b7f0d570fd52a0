// Where the kit's mixed audio goes: signed 16-bit stereo frames in the
// machine's byte order. Every back end takes frames without ever blocking, so
// the audio thread is never held up by the device.
#pragma once
#include <cstdint>
#include <vector>

class OAudioOutput {
public:
    virtual ~OAudioOutput() = default;
    // Opens the device for 16-bit stereo near the rate; false when it cannot.
    virtual bool open(int rate) = 0;
    // The rate the device really plays at (valid after open).
    virtual int rate() const = 0;
    // Frames the device takes now without blocking: what is due.
    virtual int writable() = 0;
    // Hands over frames; returns how many the device took (0 when full).
    virtual int write(const int16_t* frames, int count) = 0;
};

// The OSS device "/dev/dsp".
OAudioOutput* createOssOutput();
// An ALSA device through libasound (the kit plays on "default").
OAudioOutput* createAlsaOutput(const char* device);
// A device in memory that takes a fixed number of frames per update and
// keeps them (for the tests).
OAudioOutput* createCaptureOutput();

// True when the device could be opened now (it is closed again at once).
bool ossDevicePresent();
bool alsaDevicePresent(const char* device);

// The capture device's frames per update (882, 20 ms at 44100 Hz, at start).
void setCaptureFramesPerUpdate(int frames);
// Takes what the capture device has kept so far (interleaved left, right)
// and empties it.
std::vector<int16_t> takeCapturedAudio();
