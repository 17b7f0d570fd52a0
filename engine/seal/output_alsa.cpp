#include <alsa/asoundlib.h>

#include <cerrno>

#include "engine/seal/output.h"

namespace {

// 80 ms of buffer, which ALSA splits into four periods of 20 ms: one period
// per update of the audio thread.
constexpr unsigned ALSA_LATENCY_US = 80000;

// ALSA prints its own complaints on standard error (no card, no
// configuration); the game reports what it must itself.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

void silenceAlsa() {
    static const bool done = (snd_lib_error_set_handler(quietAlsa), true);
    (void)done;
}

class OAlsaOutput : public OAudioOutput {
public:
    explicit OAlsaOutput(const char* device) : device(device) {}
    ~OAlsaOutput() override {
        if (pcm != nullptr) {
            snd_pcm_close(pcm);
        }
    }
    bool open(int wanted) override {
        silenceAlsa();
        if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            pcm = nullptr;
            return false;
        }
        // Resampling by ALSA is allowed, so the device plays at the rate asked.
        if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED, 2,
                               unsigned(wanted), 1, ALSA_LATENCY_US) < 0) {
            snd_pcm_close(pcm);
            pcm = nullptr;
            return false;
        }
        playRate = wanted;
        return true;
    }
    int rate() const override { return playRate; }
    int writable() override {
        snd_pcm_sframes_t room = snd_pcm_avail_update(pcm);
        if (room < 0) {
            // An underrun or a suspend: start again; the next update refills.
            snd_pcm_recover(pcm, int(room), 1);
            room = snd_pcm_avail_update(pcm);
        }
        return room > 0 ? int(room) : 0;
    }
    int write(const int16_t* frames, int count) override {
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, snd_pcm_uframes_t(count));
        if (written == -EAGAIN) {
            return 0;
        }
        if (written < 0) {
            snd_pcm_recover(pcm, int(written), 1);
            return 0;
        }
        return int(written);
    }

private:
    const char* device;
    snd_pcm_t* pcm = nullptr;
    int playRate = 0;
};

}  // namespace

OAudioOutput* createAlsaOutput(const char* device) { return new OAlsaOutput(device); }

bool alsaDevicePresent(const char* device) {
    silenceAlsa();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
        return false;
    }
    snd_pcm_close(pcm);
    return true;
}
