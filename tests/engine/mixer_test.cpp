/*
 * Tests the audio kit's software mixer through its capture output, where each update mixes a fixed
 * number of frames and takeCapturedAudio hands back the interleaved left/right samples gathered
 * since it was last called. The fixture opens 16-bit stereo at 44100 Hz with four voices, plays
 * generated waves on them, and compares captured samples with numbers worked out from the wave.
 * Capture output and the frames per update are process-wide settings, so TearDown puts the device
 * output and 882 frames (20 ms at 44100 Hz) back for the tests that follow.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/seal/audio.h"
#include "engine/seal/output.h"
#include "engine/seal/wave.h"
#include "support/wave_files.h"

namespace {

// The kit on its capture device: 44100 Hz, four voices, a chosen number of
// frames per update.
class MixerTest : public ::testing::Test {
protected:
    // Filled by ACreateAudioVoice in SetUp; because AOpenVoices(4) is called first, all four slots
    // are taken and a fifth creation is refused.
    int voices[4] = {};
    // Output and frame count are chosen before AInitialize and AOpenAudio, so each update produces
    // exactly 64 stereo frames, which is 128 int16 values.
    void SetUp() override {
        ASelectOutput(AUDIO_OUTPUT_CAPTURE);
        setCaptureFramesPerUpdate(64);
        const AUDIOINFO info = {AUDIO_DEVICE_MAPPER, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_STEREO, 44100};
        ASSERT_EQ(AInitialize(), AUDIO_ERROR_NONE);
        ASSERT_EQ(AOpenAudio(&info), AUDIO_ERROR_NONE);
        ASSERT_EQ(AOpenVoices(4), AUDIO_ERROR_NONE);
        for (int& v : voices) ASSERT_EQ(ACreateAudioVoice(&v), AUDIO_ERROR_NONE);
    }
    void TearDown() override {
        ASelectOutput(AUDIO_OUTPUT_DEVICES);
        setCaptureFramesPerUpdate(882);
    }

    // A parse failure is recorded by EXPECT_TRUE, but the wave is still returned, so the caller
    // goes on with whatever parseWave left in it.
    static AWave wave(int channels, int rate, const std::vector<int>& samples) {
        std::vector<uint8_t> bytes = test::makeWave(channels, 16, rate, samples);
        AWave w;
        EXPECT_TRUE(parseWave(bytes.data(), bytes.size(), w));
        return w;
    }
    // Runs updates until voice 0 stops (at most a second of audio).
    static std::vector<int16_t> playOut(int voice) {
        // Captured audio builds up across updates, so a wave longer than one update (441 frames at
        // 8000 Hz takes seven) comes back whole from the single takeCapturedAudio at the end.
        for (int i = 0; i < 1000; ++i) {
            AUpdateAudio();
            int stopped = 0;
            AGetVoiceStatus(voice, &stopped);
            if (stopped == 1) break;
        }
        return takeCapturedAudio();
    }
};

}  // namespace

TEST_F(MixerTest, FullVolumeAtCentreReproducesTheSamples) {
    const AWave mono = wave(1, 44100, {0, 1, -1, 32767, -32768, 1000});
    const AWave stereo = wave(2, 44100, {5, -5, 32767, -32768, 123, 456});
    ASSERT_EQ(APlayVoice(voices[0], &mono), AUDIO_ERROR_NONE);
    ASSERT_EQ(AUpdateAudio(), AUDIO_ERROR_NONE);
    std::vector<int16_t> out = takeCapturedAudio();
    // One update of 64 frames: a mono sample is copied to both sides unchanged, and every value
    // after the 6 wave frames (index 12 on) is silence.
    ASSERT_EQ(out.size(), 128u);
    for (size_t f = 0; f < 6; ++f) {
        EXPECT_EQ(out[f * 2], mono.samples[f]) << f;
        EXPECT_EQ(out[f * 2 + 1], mono.samples[f]) << f;
    }
    for (size_t i = 12; i < out.size(); ++i) EXPECT_EQ(out[i], 0) << "silence after the wave, " << i;

    // The stereo wave's 3 frames come out in the same left/right order as the samples, so the
    // first 6 values equal them exactly.
    APlayVoice(voices[2], &stereo);
    AUpdateAudio();
    out = takeCapturedAudio();
    EXPECT_EQ(std::vector<int16_t>(out.begin(), out.begin() + 6), stereo.samples);
}

TEST_F(MixerTest, VolumeAndPanningScaleEachSide) {
    const AWave mono = wave(1, 44100, {16384});
    struct Case {
        int volume, panning;
        int16_t left, right;
    } cases[] = {
        {64, 128, 16384, 16384}, {64, 0, 16384, 0},    {64, 255, 0, 16384}, {64, 175, 10304, 16384},
        {64, 80, 16384, 10240},  {32, 128, 8192, 8192}, {0, 128, 0, 0},     {99, -5, 16384, 0},
    };
    // Each case restarts voice 1 from its first frame, so only sample 16384 is checked. Volume
    // scales linearly (32 of 64 gives 8192); off centre, only the far side drops while the near
    // side stays at 16384; volume 99 and panning -5 behave like 64 and 0.
    for (const Case& c : cases) {
        ASetVoiceVolume(voices[1], c.volume);
        ASetVoicePanning(voices[1], c.panning);
        APlayVoice(voices[1], &mono);
        AUpdateAudio();
        std::vector<int16_t> out = takeCapturedAudio();
        EXPECT_EQ(out[0], c.left) << "volume " << c.volume << ", panning " << c.panning;
        EXPECT_EQ(out[1], c.right) << "volume " << c.volume << ", panning " << c.panning;
    }
}

TEST_F(MixerTest, VoicesAddUpAndSaturate) {
    const AWave quiet = wave(1, 44100, {1000, -1000});
    const AWave loud = wave(1, 44100, {30000, -30000});
    APlayVoice(voices[0], &quiet);
    APlayVoice(voices[1], &quiet);
    AUpdateAudio();
    std::vector<int16_t> out = takeCapturedAudio();
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[2], -2000);

    // Voice 0 is started again after the quiet wave ended; 30000 + 30000 is clipped to 32767, and
    // the negative sum is clipped to -32768.
    APlayVoice(voices[0], &loud);
    APlayVoice(voices[3], &loud);
    AUpdateAudio();
    out = takeCapturedAudio();
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], 32767);
    EXPECT_EQ(out[2], -32768);
    EXPECT_EQ(out[3], -32768);
}

TEST_F(MixerTest, AnotherRateIsResampledToTheRightLength) {
    struct Case {
        int rate, frames;
    } cases[] = {{44100, 100}, {22050, 100}, {11025, 50}, {8000, 80}, {48000, 300}};
    for (const Case& c : cases) {
        const AWave steady = wave(1, c.rate, std::vector<int>(size_t(c.frames), 1000));
        APlayVoice(voices[0], &steady);
        std::vector<int16_t> out = playOut(voices[0]);
        int sounding = 0;
        // A frame counts as sounding when its left sample is non-zero; 80 frames at 8000 Hz should
        // give 80 * 44100 / 8000 = 441, and 300 at 48000 gives 275.6, within one frame.
        for (size_t f = 0; f < out.size() / 2; ++f) sounding += out[f * 2] != 0;
        const double expected = double(c.frames) * 44100.0 / c.rate;
        EXPECT_LE(std::abs(sounding - expected), 1.0) << c.rate << " Hz: " << sounding << " frames";
        // A constant wave must stay at 1000 at every sounding frame, so the start and end of the
        // wave are not blended with the silence around it.
        for (size_t f = 0; f < out.size() / 2; ++f) {
            if (out[f * 2] != 0) {
                EXPECT_EQ(out[f * 2], 1000) << c.rate << " Hz, frame " << f;
            }
        }
    }
}

TEST_F(MixerTest, ResamplingInterpolatesBetweenFrames) {
    const AWave ramp = wave(1, 22050, {0, 1000, 2000});
    APlayVoice(voices[0], &ramp);
    std::vector<int16_t> out = playOut(voices[0]);
    // At 22050 Hz each source frame spans two output frames, so the output halves the steps (500,
    // 1500); the last frame has no successor and is held, and silence begins at frame 6, index 12.
    const int16_t expected[] = {0, 500, 1000, 1500, 2000, 2000};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(out[size_t(f) * 2], expected[f]) << f;
    EXPECT_EQ(out[12], 0);
}

TEST_F(MixerTest, VoiceStatusFollowsTheWave) {
    const AWave shortWave = wave(1, 44100, std::vector<int>(100, 1));
    int stopped = 0;
    ASSERT_EQ(AGetVoiceStatus(voices[0], &stopped), AUDIO_ERROR_NONE);
    EXPECT_EQ(stopped, 1) << "a new voice plays nothing";
    APlayVoice(voices[0], &shortWave);
    AGetVoiceStatus(voices[0], &stopped);
    EXPECT_EQ(stopped, 0);
    // Of the 100 frames, 64 are mixed here and 36 remain, so the voice still counts as playing
    // until the second update.
    AUpdateAudio();  // 64 of 100 frames
    AGetVoiceStatus(voices[0], &stopped);
    EXPECT_EQ(stopped, 0);
    AUpdateAudio();
    AGetVoiceStatus(voices[0], &stopped);
    EXPECT_EQ(stopped, 1);
    APlayVoice(voices[0], &shortWave);  // starts again from its first frame
    AGetVoiceStatus(voices[0], &stopped);
    EXPECT_EQ(stopped, 0);
}

TEST_F(MixerTest, BadHandlesAndClosedOutputAreRefused) {
    const AWave w = wave(1, 44100, {1});
    int extra = -1;
    int stopped = 0;
    // Handles 4, -1 and 7 and a null wave all give the same INVALHANDLE code.
    EXPECT_EQ(ACreateAudioVoice(&extra), AUDIO_ERROR_NOVOICES) << "four voices were opened";
    EXPECT_EQ(APlayVoice(4, &w), AUDIO_ERROR_INVALHANDLE);
    EXPECT_EQ(APlayVoice(voices[0], nullptr), AUDIO_ERROR_INVALHANDLE);
    EXPECT_EQ(AGetVoiceStatus(-1, &stopped), AUDIO_ERROR_INVALHANDLE);
    EXPECT_EQ(ASetVoiceVolume(7, 10), AUDIO_ERROR_INVALHANDLE);
    // Flags 0 request neither 16 bits nor stereo, and that format is refused.
    const AUDIOINFO mono8 = {AUDIO_DEVICE_MAPPER, 0, 44100};
    EXPECT_EQ(AOpenAudio(&mono8), AUDIO_ERROR_BADFORMAT);
    // Once audio is closed, updating and opening voices both give NOTOPEN and do not reopen the
    // device.
    ACloseAudio();
    EXPECT_EQ(AUpdateAudio(), AUDIO_ERROR_NOTOPEN);
    EXPECT_EQ(AOpenVoices(4), AUDIO_ERROR_NOTOPEN);
}

TEST(AudioDevices, NoOutputsMeansNoDevice) {
    ASelectOutput(AUDIO_OUTPUT_NONE);
    uint16_t device = 7;
    EXPECT_EQ(APingAudio(&device), AUDIO_ERROR_NODEVICE);
    // A failed ping clears the device to 0 and does not keep the 7 it held before.
    EXPECT_EQ(device, 0);
    const AUDIOINFO info = {AUDIO_DEVICE_MAPPER, AUDIO_FORMAT_16BITS | AUDIO_FORMAT_STEREO, 44100};
    EXPECT_EQ(AOpenAudio(&info), AUDIO_ERROR_NODEVICE);
    // This test has no fixture, so it puts the device output back itself.
    ASelectOutput(AUDIO_OUTPUT_DEVICES);
}

TEST(AudioDevices, LookingForTheSoundDevicesPrintsNothing) {
    // ALSA would complain on standard error about a missing card; the kit
    // keeps it quiet whether or not this machine has a device.
    ASelectOutput(AUDIO_OUTPUT_DEVICES);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    uint16_t device = 0;
    const int found = APingAudio(&device);
    // Flushes anything the C library still holds for stderr, so it reaches the captured stream
    // before that stream is read.
    fflush(stderr);
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    if (found == AUDIO_ERROR_NONE) {
        EXPECT_TRUE(device == AUDIO_DEVICE_OSS || device == AUDIO_DEVICE_ALSA);
    } else {
        EXPECT_EQ(device, 0);
    }
}

TEST(AudioDevices, AlsaOutputTakesFramesWithoutBlocking) {
    // ALSA's "null" device exists without a sound card and plays into nothing.
    std::unique_ptr<OAudioOutput> output(createAlsaOutput("null"));
    ASSERT_TRUE(output->open(44100));
    EXPECT_EQ(output->rate(), 44100);
    // Room is counted in stereo frames; the test needs between one 882-frame period and eight of
    // them.
    const int room = output->writable();
    EXPECT_GE(room, 882) << "at least one 20-ms period";
    EXPECT_LE(room, 8 * 882) << "a few periods, not seconds";
    // The whole room is filled, two values per frame, and write must accept every frame in one
    // call.
    std::vector<int16_t> frames(size_t(room) * 2, 100);
    EXPECT_EQ(output->write(frames.data(), room), room);
}
