#include <algorithm>
#include <mutex>

#include "engine/seal/output.h"

// The capture device lives in memory for the tests; they read it from their
// own thread while an audio thread may write, so it keeps a lock of its own.

namespace {

std::mutex captureLock;
std::vector<int16_t> captured;
int captureFrames = 882;

class OCaptureOutput : public OAudioOutput {
public:
    bool open(int wanted) override {
        playRate = wanted;
        std::lock_guard<std::mutex> hold(captureLock);
        captured.clear();
        return true;
    }
    int rate() const override { return playRate; }
    int writable() override {
        std::lock_guard<std::mutex> hold(captureLock);
        return captureFrames;
    }
    int write(const int16_t* frames, int count) override {
        std::lock_guard<std::mutex> hold(captureLock);
        captured.insert(captured.end(), frames, frames + size_t(count) * 2);
        return count;
    }

private:
    int playRate = 0;
};

}  // namespace

OAudioOutput* createCaptureOutput() { return new OCaptureOutput; }

void setCaptureFramesPerUpdate(int frames) {
    std::lock_guard<std::mutex> hold(captureLock);
    captureFrames = std::max(frames, 0);
}

std::vector<int16_t> takeCapturedAudio() {
    std::lock_guard<std::mutex> hold(captureLock);
    std::vector<int16_t> taken;
    taken.swap(captured);
    return taken;
}
