/*
 * Tests the sound module against a fake sound kit and against a capture output. They cover
 * start-up failures and their notices, how each tick gives requests to voices, volume, panning and
 * muting, and the life of the audio thread. Each SoundTest gets a data directory of its own
 * holding four steady waves, and it resets the process-wide sound state before and after, so no
 * case inherits another's state. Tests that need no thread build a Module and drive seal_init and
 * seal_exec by hand; the others create the real module and read what its thread wrote to the
 * capture. A Watchdog aborts the run if a step hangs.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform.h"
#include "engine/seal/output.h"
#include "engine/seal/seal.h"
#include "engine/seal/sound.h"
#include "engine/text.h"
#include "support/fixtures.h"
#include "support/sound_kit.h"
#include "support/wave_files.h"

namespace {

// A module made without init: it only reaches the process-wide state, so a
// test can run seal_init and seal_exec itself, with no audio thread.
class Module : public OSound {
public:
    Module() = default;
};

// Ends the test program when a step hangs, rather than hanging the run.
class Watchdog {
public:
    // The guard thread waits on woken until done turns true or the limit passes. The predicate
    // form of wait_for absorbs spurious wake-ups, and a timeout with done still false aborts the
    // whole process.
    explicit Watchdog(std::chrono::seconds limit)
        : guard([this, limit] {
              std::unique_lock<std::mutex> hold(lock);
              if (!woken.wait_for(hold, limit, [this] { return done; })) {
                  fprintf(stderr, "watchdog: the sound module hung\n");
                  std::abort();
              }
          }) {}
    // done is set under the lock before the notify, so the guard cannot miss it between checking
    // the predicate and waiting. The join keeps the thread from outliving the members it reaches
    // through this.
    ~Watchdog() {
        {
            std::lock_guard<std::mutex> hold(lock);
            done = true;
        }
        woken.notify_all();
        guard.join();
    }

private:
    std::mutex lock;
    std::condition_variable woken;
    bool done = false;
    // Declared last, so it is constructed after lock, woken and done, which its body uses as soon
    // as it starts.
    std::thread guard;
};

// A data directory of its own with four good waves: sound n is 441 frames
// (10 ms) of the value 1000 * (n + 1) at 44100 Hz.
class SoundTest : public ::testing::Test {
protected:
    // Read when the fixture is constructed, before SetUp overwrites dataDirectory; TearDown copies
    // it back.
    std::string saved = dataDirectory;
    std::string dir = test::temporaryDirectory();
    test::FakeKit fake;

    void SetUp() override {
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_CAPTURE);
        // The mkdir below and wavePath join dir and "wav" directly, so both rely on dir ending in
        // a separator.
        textCopy(dataDirectory, dir.c_str());
        ASSERT_EQ(mkdir((dir + "wav").c_str(), 0755), 0);
        for (int n = 0; n < 4; ++n) {
            // Wave n holds the value 1000 * (n + 1): wave 0 is 1000 and wave 2 is 3000. Tests
            // below match captured samples against these values.
            ASSERT_TRUE(test::writeBytes(wavePath(n), test::makeSteadyWave(44100, 441, 1000 * (n + 1))));
        }
    }
    void TearDown() override {
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_DEVICES);
        textCopy(dataDirectory, saved.c_str());
        // remove_all also takes away any folder or FIFO a case left at a wave's path.
        std::filesystem::remove_all(dir);
    }
    std::string wavePath(int n) const { return dir + "wav/" + std::to_string(n) + ".wav"; }

    // Creates a module and returns what it printed on standard output;
    // what it printed on standard error is kept in errors.
    std::string errors;
    // Only the creation is captured, so errors and the return value hold what OSound::create
    // printed and nothing from later calls. Resetting the pointer destroys the module.
    std::string create(std::unique_ptr<OSound>& sound) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        sound.reset(OSound::create(4, nullptr));
        errors = testing::internal::GetCapturedStderr();
        return testing::internal::GetCapturedStdout();
    }
};

const std::string SILENT_NOTICE =
    "No sound device could be opened (tried OSS \"/dev/dsp\" and ALSA \"default\"): the game plays silent.\n";

}  // namespace

// Each case names the kit step made to fail and lists the expected stdout, stderr, thread state
// and soundEnabled. For example, a failing "pingAudio" prints SILENT_NOTICE on stderr only, keeps
// the thread running and sets soundEnabled to 0. A failing "openVoices" starts no thread yet
// leaves soundEnabled at 1. An empty name is the case where nothing fails.
TEST_F(SoundTest, StartUpFailures) {
    // The fake kit stands for the sound devices: the notice names them.
    ASelectOutput(AUDIO_OUTPUT_DEVICES);
    struct Case {
        const char* failing;
        std::string message;
        std::string errors;
        bool thread;
        int enabled;
    } cases[] = {
        {"", "", "", true, 1},
        {"initialize", "Ainitialise() failed\n", "", true, 0},
        {"pingAudio", "", SILENT_NOTICE, true, 0},
        {"openAudio", "AOpenAudio() failed", SILENT_NOTICE, true, 0},
        {"openVoices", "AOpenVoices() failed", "", false, 1},
        {"createAudioVoice", "ACreateAudioVoice() failed\n", "", false, 1},
        {"loadWaveFile", " Synthetic Audio Library, wave file no found :\n" + wavePath(0), "", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // A reset and a fresh kit for each case keep one case's failure from lasting into the
        // next. The kit is a local, so the module must be destroyed before the loop iteration
        // ends.
        sealReset();
        test::FakeKit kit;
        kit.failing = c.failing;
        sealUseKit(&kit);
        std::unique_ptr<OSound> sound;
        EXPECT_EQ(create(sound), c.message);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(audioThreadRunning(), c.thread);
        EXPECT_EQ(soundEnabled, c.enabled);
        sound.reset();
        EXPECT_FALSE(audioThreadRunning());
        // The game object made again in the same run says nothing more.
        create(sound);
        EXPECT_EQ(errors, "") << "the notice is given once a run";
        sound.reset();
        sealReset();
    }
}

// After seal_init with the fake kit, checks the device, format and rate asked for. It also checks
// that each of the four voices got volume 64 and panning 128, and that waves 0 to 3 were loaded in
// that order.
TEST_F(SoundTest, OpensStereo16BitsAt44100WithCentredVoicesAndAllWaves) {
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    EXPECT_EQ(fake.asked.deviceId, AUDIO_DEVICE_MAPPER);
    EXPECT_EQ(fake.asked.format, 0x0101);
    EXPECT_EQ(fake.asked.sampleRate, 44100u);
    EXPECT_EQ(fake.volume, (std::map<int, int>{{0, 64}, {1, 64}, {2, 64}, {3, 64}}));
    EXPECT_EQ(fake.panning, (std::map<int, int>{{0, 128}, {1, 128}, {2, 128}, {3, 128}}));
    EXPECT_EQ(fake.loaded, (std::vector<std::string>{wavePath(0), wavePath(1), wavePath(2), wavePath(3)}));
}

// Each case sets which voices report stopped (1 means free), posts its requests, runs one tick,
// and compares the (voice, sound) pairs played with the requests still set. In "one free voice",
// voices 0 to 2 are busy and requests 2 and 0 are posted; the tick gives sound 0 to voice 3 and
// request 2 stays. Requesting the same sound twice plays it once.
TEST_F(SoundTest, TicksServeRequestsOnTheFirstFreeVoiceLowerSoundsFirst) {
    using Plays = std::vector<std::pair<int, int>>;  // (voice, sound)
    struct Case {
        const char* what;
        int stopped[4];
        std::vector<int> requests;
        Plays plays;
        std::vector<int> waiting;  // sounds whose request stays set
    } cases[] = {
        {"four requests, four free voices", {1, 1, 1, 1}, {3, 1, 0, 2}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {}},
        {"all voices busy", {0, 0, 0, 0}, {1}, {}, {1}},
        {"one free voice", {0, 0, 0, 1}, {2, 0}, {{3, 0}}, {2}},
        {"voices 2 and 3 free", {0, 0, 1, 1}, {3, 2}, {{2, 2}, {3, 3}}, {}},
        {"the same sound twice", {1, 1, 1, 1}, {1, 1}, {{0, 1}}, {}},
    };
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one module and one seal_init, so each resets the voices, the plays and
        // the requests itself.
        std::copy(c.stopped, c.stopped + 4, fake.stopped);
        fake.plays.clear();
        for (int n = 0; n < 4; ++n) soundRequest[n] = 0;
        for (int n : c.requests) module.play(n);
        seal_exec();
        EXPECT_EQ(fake.plays, c.plays);
        std::vector<int> waiting;
        for (int n = 0; n < 4; ++n) {
            if (soundRequest[n] != 0) waiting.push_back(n);
        }
        EXPECT_EQ(waiting, c.waiting);
    }
}

// With every voice busy, the request survives two ticks unserved while the kit is still updated
// each time. Once voice 2 stops, the next tick plays it there and clears it, so a fourth tick
// plays nothing.
TEST_F(SoundTest, ARequestWaitsUntilAVoiceStops) {
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    std::fill(fake.stopped, fake.stopped + 4, 0);
    module.play(SOUND_POINT);
    seal_exec();
    seal_exec();
    EXPECT_TRUE(fake.plays.empty());
    EXPECT_EQ(fake.updates, 2) << "the kit is updated every tick";
    fake.stopped[2] = 1;
    seal_exec();
    EXPECT_EQ(fake.plays, (std::vector<std::pair<int, int>>{{2, SOUND_POINT}}));
    seal_exec();
    EXPECT_EQ(fake.plays.size(), 1u) << "served once";
}

// With pingAudio failing, seal_init still returns 1, but no call on the module and no tick reaches
// the kit.
TEST_F(SoundTest, ASilentModuleLeavesTheKitAlone) {
    fake.failing = "pingAudio";
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    module.play(0);
    module.setVolume(2);
    module.setPanning(1);
    module.setEnabled(0);
    seal_exec();
    EXPECT_EQ(fake.updates, 0);
    EXPECT_TRUE(fake.plays.empty());
    EXPECT_TRUE(fake.volume.empty());
    EXPECT_TRUE(fake.panning.empty());
}

TEST_F(SoundTest, BadSoundNumbersDoNothing) {
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    // Numbers below 0 or from 4 up are dropped before any request is set, so no tick can act on
    // them.
    for (int n : {-1, 4, 16, 1000, -100000}) module.play(n);
    for (const auto& request : soundRequest) EXPECT_EQ(request, 0);
    seal_exec();
    EXPECT_TRUE(fake.plays.empty());
}

// Options 0, 1 and 2 give volumes 24, 44 and 64 and pannings 128, 175 and 255. After option 2, the
// options 7 and -1 expect volume 64 and panning 128.
TEST_F(SoundTest, VolumeOptionSetsLoudnessAndPanningKeepsItsMapping) {
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    struct Case {
        int option, volume, panning;
    } cases[] = {{0, 24, 128}, {1, 44, 175}, {2, 64, 255}, {7, 64, 128}, {-1, 64, 128}};
    for (const Case& c : cases) {
        module.setVolume(c.option);
        module.setPanning(c.option);
        for (int v = 0; v < 4; ++v) {
            EXPECT_EQ(fake.volume[v], c.volume) << "option " << c.option << ", voice " << v;
            EXPECT_EQ(fake.panning[v], c.panning) << "option " << c.option << ", voice " << v;
        }
    }
}

// Switching sound off zeroes every voice and drops the pending request. A setVolume(2) made while
// off keeps the voices at 0, yet it is the volume (64) the voices get when sound comes back on.
TEST_F(SoundTest, SoundOffMutesTheVoicesAndDropsRequests) {
    sealUseKit(&fake);
    ASSERT_EQ(seal_init(), 1);
    Module module;
    module.setVolume(1);
    module.play(SOUND_TOUCH);
    module.setEnabled(0);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(fake.volume[v], 0) << v;
    module.play(SOUND_BOUNCE);
    module.setVolume(2);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(fake.volume[v], 0) << "still off, " << v;
    seal_exec();
    EXPECT_TRUE(fake.plays.empty()) << "the pending request and the later one are dropped";

    module.setEnabled(1);
    for (int v = 0; v < 4; ++v) EXPECT_EQ(fake.volume[v], 64) << "back at the chosen volume, " << v;
    module.play(SOUND_BOUNCE);
    seal_exec();
    EXPECT_EQ(fake.plays, (std::vector<std::pair<int, int>>{{0, SOUND_BOUNCE}}));
}

// Each case spoils wave 2 in its own way. Creation must print the same message naming that path,
// start no thread, and leave exactly two waves marked loaded.
TEST_F(SoundTest, ABadThirdWaveIsReportedAndNoThreadRuns) {
    struct Case {
        const char* what;
        void (*spoil)(const std::string& path);
    } cases[] = {
        {"missing", [](const std::string& path) { unlink(path.c_str()); }},
        {"a directory",
         [](const std::string& path) {
             unlink(path.c_str());
             mkdir(path.c_str(), 0755);
         }},
        {"not a wave", [](const std::string& path) { test::writeBytes(path, {'R', 'I', 'F', 'F', 9, 9}); }},
        {"a FIFO",
         [](const std::string& path) {
             unlink(path.c_str());
             mkfifo(path.c_str(), 0644);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sealReset();
        c.spoil(wavePath(2));
        std::unique_ptr<OSound> sound;
        EXPECT_EQ(create(sound), " Synthetic Audio Library, wave file no found :\n" + wavePath(2));
        EXPECT_FALSE(audioThreadRunning());
        EXPECT_EQ(waveLoaded[0] + waveLoaded[1] + waveLoaded[2] + waveLoaded[3], 2);
        sound->play(SOUND_BOUNCE);
        sound.reset();
        // remove_all rather than unlink, since wave 2 may now be a folder. A good wave of value
        // 3000 is then written back for the next case.
        std::filesystem::remove_all(wavePath(2));
        ASSERT_TRUE(test::writeBytes(wavePath(2), test::makeSteadyWave(44100, 441, 3000)));
    }
}

// With no output chosen, nothing is probed, so nothing is printed. Sound stays disabled while the
// thread runs idle, and the calls made afterwards still let destruction stop it.
TEST_F(SoundTest, NoOutputChosenRunsSilentWithoutAWord) {
    ASelectOutput(AUDIO_OUTPUT_NONE);
    std::unique_ptr<OSound> sound;
    EXPECT_EQ(create(sound), "");
    EXPECT_EQ(errors, "") << "nothing was looked for, so nothing failed";
    EXPECT_EQ(soundEnabled, 0);
    EXPECT_TRUE(audioThreadRunning()) << "the thread idles";
    sound->setVolume(0);
    sound->setEnabled(1);
    sound->play(SOUND_GAME_OVER);
    sound.reset();
    EXPECT_FALSE(audioThreadRunning());
}

TEST_F(SoundTest, CreatingAndAtOnceDestroyingNeverHangs) {
    // Each stop must take well under half a second; a hang ends the run.
    const int rounds = 100;
    Watchdog watchdog(std::chrono::seconds(rounds / 2));
    for (int outputs : {AUDIO_OUTPUT_CAPTURE, AUDIO_OUTPUT_NONE}) {
        ASelectOutput(outputs);
        for (int i = 0; i < rounds; ++i) {
            sealReset();
            std::unique_ptr<OSound> sound;
            ASSERT_EQ(create(sound), "");
            ASSERT_TRUE(audioThreadRunning());
            // Odd rounds post sound 1 or 3 just before destruction, so a stop with a request
            // pending is exercised as well.
            if (i % 2 == 1) sound->play(i % 4);
            sound.reset();
            ASSERT_FALSE(audioThreadRunning());
            ASSERT_EQ(soundThreadState, 0);
        }
    }
    // Made again without a reset, as the game object is made again: the
    // silent state carries over and the thread still stops.
    for (int i = 0; i < 10; ++i) {
        // Uses no create helper and no reset, so state from the last round carries into this loop.
        std::unique_ptr<OSound> sound(OSound::create(4, nullptr));
        sound.reset();
        ASSERT_FALSE(audioThreadRunning());
    }
}

// Between sounds the thread waits without waking; a request wakes it and
// is heard in full, and a stop ends the waiting thread at once. A silent
// game's thread waits for the stop alone.
TEST_F(SoundTest, TheThreadSleepsBetweenSoundsAndWakesForARequestOrTheStop) {
    Watchdog watchdog(std::chrono::seconds(20));
    auto waitAsleep = [] {
        while (!audioThreadAsleep()) std::this_thread::yield();
    };
    std::unique_ptr<OSound> sound;
    ASSERT_EQ(create(sound), "");
    waitAsleep();
    // Drains whatever was captured before the request, so only frames written after it are
    // counted.
    takeCapturedAudio();
    sound->play(SOUND_POINT);
    int frames = 0;  // of the wave's value on both channels
    while (frames < 441) {
        const std::vector<int16_t> out = takeCapturedAudio();
        // Samples alternate left and right, so i steps by two. A frame counts only when both
        // channels carry 3000, the value of wave 2.
        for (size_t i = 0; i + 1 < out.size(); i += 2) frames += out[i] == 3000 && out[i + 1] == 3000 ? 1 : 0;
        std::this_thread::yield();
    }
    // The loop stops at 441 or more; requiring exactly 441 checks that the last batch held no
    // extra frames.
    EXPECT_EQ(frames, 441) << "the whole wave";
    waitAsleep();
    sound.reset();
    EXPECT_FALSE(audioThreadRunning());

    // The second half repeats the sequence with no output. The request is posted to a silent
    // thread, and the stop must still end it.
    ASelectOutput(AUDIO_OUTPUT_NONE);
    sealReset();
    ASSERT_EQ(create(sound), "");
    waitAsleep();
    sound->play(SOUND_POINT);
    sound.reset();
    EXPECT_FALSE(audioThreadRunning());
}

// A module created while another lives starts no thread of its own, so destroying it leaves the
// first one's thread running.
TEST_F(SoundTest, ASecondModuleWhileTheFirstLivesStartsNothing) {
    std::unique_ptr<OSound> first;
    ASSERT_EQ(create(first), "");
    std::unique_ptr<OSound> second;
    ASSERT_EQ(create(second), "");
    second.reset();
    EXPECT_TRUE(audioThreadRunning()) << "the first module's thread goes on";
    first.reset();
    EXPECT_FALSE(audioThreadRunning());
}

TEST_F(SoundTest, TheAudioThreadPlaysRequestsOnTheDevice) {
    Watchdog watchdog(std::chrono::seconds(20));
    std::unique_ptr<OSound> sound;
    ASSERT_EQ(create(sound), "");
    EXPECT_EQ(errors, "") << "an output opened: no notice";
    // Waits until the capture holds the whole wave (441 frames of value).
    auto heard = [](int value) {
        int frames = 0;
        while (frames < 441) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::vector<int16_t> out = takeCapturedAudio();
            for (size_t i = 0; i + 1 < out.size(); i += 2) {
                if (out[i] == value && out[i + 1] == value) {
                    ++frames;
                } else {
                    EXPECT_EQ(out[i], 0) << "only silence besides the wave";
                }
            }
        }
        return frames;
    };
    sound->play(SOUND_TOUCH);
    EXPECT_EQ(heard(2000), 441);
    sound->setVolume(0);  // 24 of 64
    sound->play(SOUND_TOUCH);
    // Volume option 0 gives 24 of 64, so the samples expected are 2000 * 24 / 64 = 750.
    EXPECT_EQ(heard(2000 * 24 / 64), 441);
}

// The cases fit wait = 20000 + lag − elapsed, kept within int32, for example 20000 + 19000 − 25000
// = 14000. sleepLength then keeps that wait between 0 and one period of 20000.
TEST(AudioPacing, EachPassSleepsOnePeriodLessWhatTheRestTook) {
    struct Case {
        uint32_t elapsed;
        int32_t lag, wait, sleeps;
    } cases[] = {
        {0, 0, 20000, 20000},                   // first pass: one period
        {20500, 20000, 19500, 19500},           // the rest took 0.5 ms
        {25000, 19000, 14000, 14000},           // a late wake-up is made up
        {60000, 10000, -30000, 0},              // far behind: no sleep
        {0, 1500000, 1520000, 20000},           // whole seconds dropped, at most a period
        {4294967295u, 0, INT32_MIN, 0},         // a stalled clock stays within 32 bits
        {0, INT32_MAX, INT32_MAX, 20000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passWait(c.elapsed, c.lag), c.wait) << c.elapsed << ", " << c.lag;
        EXPECT_EQ(sleepLength(passWait(c.elapsed, c.lag)), c.sleeps) << c.elapsed << ", " << c.lag;
    }
    OAudioClock clock;
    EXPECT_EQ(clock.elapsedMicros(1000), 0u) << "no earlier reading";
    EXPECT_EQ(clock.elapsedMicros(21000), 20000u);
    // Across the wrap, 0x100 − 0xFFFFFF00 taken modulo 2^32 gives 0x200.
    clock.previous = 0xFFFFFF00u;
    EXPECT_EQ(clock.elapsedMicros(0x100), 0x200u) << "across the 32-bit wrap";
}

TEST_F(SoundTest, AThreadThatCannotBeMadeEndsTheProgram) {
    // The "threadsafe" style runs the death test in a freshly started copy of the test program,
    // which suits a process that already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the message is on standard output
            createAudioThread = [](pthread_t*, void* (*)(void*)) { return 11; };
            OSound::create(4, nullptr);
        },
        testing::ExitedWithCode(1), "pthread_create\\(\\) failed\n");
}

// The audio thread starts with the quit signals blocked, so that they reach
// the main thread only, whose sleep they cut short; the thread that made it
// has its own mask back.
TEST_F(SoundTest, TheAudioThreadLeavesTheQuitSignalsToTheMainThread) {
    // Static because a lambda converts to a plain function pointer only without captures. The
    // wrapper reaches audioMain and threadMask through these statics.
    static void* (*audioMain)(void*) = nullptr;
    static sigset_t threadMask;
    static std::atomic<bool> maskRead{false};
    const auto makeThread = createAudioThread;
    createAudioThread = [](pthread_t* thread, void* (*run)(void*)) {
        audioMain = run;
        return pthread_create(
            thread, nullptr,
            [](void* argument) {
                // The new thread first reads its own mask (a null set changes nothing), then runs
                // the real body.
                pthread_sigmask(SIG_BLOCK, nullptr, &threadMask);
                maskRead = true;
                return audioMain(argument);
            },
            nullptr);
    };
    Watchdog watchdog(std::chrono::seconds(20));
    sigset_t before, after;
    pthread_sigmask(SIG_BLOCK, nullptr, &before);
    std::unique_ptr<OSound> sound;
    ASSERT_EQ(create(sound), "");
    // Read right after creation to compare with before: the creating thread must have its own mask
    // back.
    pthread_sigmask(SIG_BLOCK, nullptr, &after);
    while (!maskRead) std::this_thread::yield();
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        EXPECT_EQ(sigismember(&threadMask, number), 1) << strsignal(number) << " blocked in the audio thread";
        EXPECT_EQ(sigismember(&after, number), sigismember(&before, number)) << strsignal(number);
    }
    sound.reset();
    // Restores the real creator so that later tests use it.
    createAudioThread = makeThread;
}
