// A fake audio kit for the sound module's tests: any one call can be made to
// fail, voices are stopped or busy as the test says, and every volume,
// panning and play is recorded. Only the test's own thread may touch it
// while no audio thread runs; with a thread, only `updates` is safe to read.
#pragma once
#include <atomic>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/seal/kit.h"

namespace test {

class FakeKit : public OAudioKit {
public:
    std::string failing;            // name of the call that fails, if any
    int stopped[4] = {1, 1, 1, 1};  // AGetVoiceStatus of each voice
    std::vector<std::pair<int, int>> plays;  // (voice index, sound number)
    std::map<int, int> volume;               // voice index -> last volume
    std::map<int, int> panning;              // voice index -> last panning
    std::vector<std::string> loaded;         // paths, in load order
    std::atomic<int> updates{0};

    // Voices get handles 10, 11, ... so that a test sees handles, not indices.
    static constexpr int FIRST_HANDLE = 10;

    int initialize() override { return result("initialize"); }
    int pingAudio(uint16_t* device) override {
        *device = AUDIO_DEVICE_CAPTURE;
        return failing == "pingAudio" ? AUDIO_ERROR_NODEVICE : AUDIO_ERROR_NONE;
    }
    int openAudio(const AUDIOINFO* info) override {
        asked = *info;
        return result("openAudio");
    }
    int openVoices(int count) override {
        created = 0;
        openCount = count;
        return result("openVoices");
    }
    int createAudioVoice(int* voice) override {
        if (failing == "createAudioVoice" || created >= openCount) return AUDIO_ERROR_NOVOICES;
        *voice = FIRST_HANDLE + created++;
        return AUDIO_ERROR_NONE;
    }
    int setVoiceVolume(int voice, int v) override {
        volume[voice - FIRST_HANDLE] = v;
        return AUDIO_ERROR_NONE;
    }
    int setVoicePanning(int voice, int p) override {
        panning[voice - FIRST_HANDLE] = p;
        return AUDIO_ERROR_NONE;
    }
    int loadWaveFile(const char* path, AWave** wave, long) override {
        if (failing == "loadWaveFile") return AUDIO_ERROR_FILE;
        *wave = new AWave;
        const std::string name = path;
        numbers[*wave] = std::stoi(name.substr(name.rfind('/') + 1));  // "wav/N.wav" -> N
        loaded.push_back(path);
        return AUDIO_ERROR_NONE;
    }
    int freeWaveFile(AWave* wave) override {
        numbers.erase(wave);
        delete wave;
        return AUDIO_ERROR_NONE;
    }
    int updateAudio() override {
        ++updates;
        return AUDIO_ERROR_NONE;
    }
    int getVoiceStatus(int voice, int* s) override {
        *s = stopped[voice - FIRST_HANDLE];
        return AUDIO_ERROR_NONE;
    }
    int playVoice(int voice, const AWave* wave) override {
        plays.push_back({voice - FIRST_HANDLE, numbers.at(wave)});
        stopped[voice - FIRST_HANDLE] = 0;
        return AUDIO_ERROR_NONE;
    }

    AUDIOINFO asked{};

private:
    int result(const char* call) const { return failing == call ? AUDIO_ERROR_NODEVICE : AUDIO_ERROR_NONE; }
    int created = 0;
    int openCount = 0;
    std::map<const AWave*, int> numbers;
};

}  // namespace test
