/*
 * Plays the kit's 16-bit stereo frames on the OSS device without blocking: open asks for
 * fragments, format, channels and rate, and keeps the rate the device grants. Writable and write
 * count frames of 4 bytes, and ossDevicePresent only opens and closes the device.
 */
#include <fcntl.h>
#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/seal/output.h"

namespace {

const char* const OSS_DEVICE = "/dev/dsp";

// Four fragments of 4096 bytes (1024 frames, about 23 ms at 44100 Hz): one
// fragment is about one 20-ms update, and four keep latency under 0.1 s.
constexpr int OSS_FRAGMENTS = (4 << 16) | 12;

class OOssOutput : public OAudioOutput {
public:
    ~OOssOutput() override {
        if (fd >= 0) {
            close(fd);
        }
    }
    bool open(int wanted) override {
        fd = ::open(OSS_DEVICE, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        int fragments = OSS_FRAGMENTS;
        ioctl(fd, SNDCTL_DSP_SETFRAGMENT, &fragments);
        int format = AFMT_S16_NE;
        int channels = 2;
        playRate = wanted;
        // SNDCTL_DSP_SPEED writes the granted rate back into playRate, which rate() then reports;
        // any refusal closes fd and sets it to -1, so the destructor does not close it again.
        if (ioctl(fd, SNDCTL_DSP_SETFMT, &format) < 0 || format != AFMT_S16_NE ||
            ioctl(fd, SNDCTL_DSP_CHANNELS, &channels) < 0 || channels != 2 ||
            ioctl(fd, SNDCTL_DSP_SPEED, &playRate) < 0 || playRate <= 0) {
            close(fd);
            fd = -1;
            return false;
        }
        return true;
    }
    int rate() const override { return playRate; }
    int writable() override {
        audio_buf_info space{};
        if (ioctl(fd, SNDCTL_DSP_GETOSPACE, &space) < 0 || space.bytes < 0) {
            return 0;
        }
        // A frame is two 16-bit channels, 4 bytes: 4096 free bytes are 1024 frames.
        return space.bytes / 4;
    }
    int write(const int16_t* frames, int count) override {
        const ssize_t written = ::write(fd, frames, size_t(count) * 4);
        // Only whole frames are counted; a full non-blocking device returns -1, so 0.
        return written > 0 ? int(written / 4) : 0;
    }

private:
    int fd = -1;
    int playRate = 0;
};

}  // namespace

OAudioOutput* createOssOutput() { return new OOssOutput; }

bool ossDevicePresent() {
    const int fd = open(OSS_DEVICE, O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    close(fd);
    return true;
}
