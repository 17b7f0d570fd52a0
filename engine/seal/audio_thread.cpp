#include <sys/eventfd.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/seal/seal.h"

// The audio thread and its handshake on soundThreadState. The main thread
// holds the word at 1 while it makes the thread and then sets 0; the thread
// waits for 0 and takes it to 1 with a compare-and-swap, so a stop request
// (2) that came first is never overwritten and the thread leaves at once;
// it runs while the word stays 1 and sets 0 on leaving. The thread sleeps
// in select on a wake-up descriptor, so a stop does not wait out a period.
//
// Between sounds the thread does not wake at all: once every effect voice
// has been silent and no sound asked for during AUDIO_IDLE_PASSES passes
// (long enough for the device to play out what it was given), it waits on
// audioWake until a sound is asked for or the thread is stopped. A silent
// game (no device) waits for the stop alone.

namespace {

// Passes of silence after which the thread waits to be asked (100 ms).
constexpr int AUDIO_IDLE_PASSES = 5;

pthread_t audioThread;
bool threadRunning = false;
int wakeDescriptor = -1;
// Moves on at every request and at the stop: what an idle thread waits on.
std::atomic<uint32_t> audioWake{0};
// True while the thread waits with nothing to play.
std::atomic<bool> asleep{false};

int makeThread(pthread_t* thread, void* (*run)(void*)) {
    return pthread_create(thread, nullptr, run, nullptr);
}

uint32_t monotonicMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u);
}

// A timed sleep that a stop request cuts short.
void sleepFor(int32_t micros) {
    timeval wait{0, micros};
    fd_set woken;
    FD_ZERO(&woken);
    if (wakeDescriptor >= 0) {
        FD_SET(wakeDescriptor, &woken);
    }
    select(wakeDescriptor + 1, wakeDescriptor >= 0 ? &woken : nullptr, nullptr, nullptr, &wait);
}

int32_t sleepMicros(int32_t v) {
    const int32_t length = sleepLength(v);
    if (length > 0) {
        sleepFor(length);
    }
    return std::max(v, 0);
}

bool soundAsked() {
    for (int n = 0; n < soundCount; ++n) {
        if (soundRequest[n] != 0) {
            return true;
        }
    }
    return false;
}

// Nothing is playing and nothing is asked for.
bool audioIdle() {
    if (soundAsked()) {
        return false;
    }
    for (int voice : effectVoices) {
        int stopped = 1;
        if (voice >= 0 && sealKit().getVoiceStatus(voice, &stopped) == AUDIO_ERROR_NONE && stopped == 0) {
            return false;
        }
    }
    return true;
}

// Sleeps until a sound is asked for or the thread is to stop. A request or
// stop made after `seen` was read moves audioWake on, so the wait returns
// at once; one made before it is seen by the checks.
void waitUntilAsked() {
    const uint32_t seen = audioWake;
    if (soundThreadState != 1 || soundAsked()) {
        return;
    }
    asleep = true;
    audioWake.wait(seen);
    asleep = false;
}

void* audioThreadMain(void*) {
    int32_t state = soundThreadState;
    while (state == 1) {
        soundThreadState.wait(1);
        state = soundThreadState;
    }
    int32_t expected = 0;
    if (state == 0 && soundThreadState.compare_exchange_strong(expected, 1)) {
        OAudioClock clock;
        int32_t lag = 0;
        int idlePasses = 0;
        while (soundThreadState == 1) {
            if (soundEnabled != 1) {
                // Silent: no kit to serve, nothing to do until the stop.
                asleep = true;
                soundThreadState.wait(1);
                asleep = false;
                continue;
            }
            const uint32_t e = clock.elapsedMicros(monotonicMicros());
            lag = sleepMicros(passWait(e, lag));
            seal_exec();
            idlePasses = audioIdle() ? idlePasses + 1 : 0;
            if (idlePasses >= AUDIO_IDLE_PASSES) {
                // The first pass after the wait finds its period long gone:
                // it serves the request at once, and the pace resumes.
                waitUntilAsked();
                idlePasses = 0;
            }
        }
    }
    soundThreadState = 0;
    return nullptr;
}

}  // namespace

int (*createAudioThread)(pthread_t* thread, void* (*run)(void*)) = makeThread;

void wakeAudioThread() {
    ++audioWake;
    audioWake.notify_all();
}

uint32_t OAudioClock::elapsedMicros(uint32_t now) {
    const uint32_t elapsed = started ? now - previous : 0;
    started = true;
    previous = now;
    return elapsed;
}

int32_t passWait(uint32_t elapsed, int32_t lag) {
    const int64_t v = int64_t(PERIOD_AUDIO_US) - int64_t(elapsed) + int64_t(lag);
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

int32_t sleepLength(int32_t v) {
    return v > 0 ? std::min(v % 1000000, PERIOD_AUDIO_US) : 0;
}

void startAudioThread() {
    soundThreadState = 1;
    wakeDescriptor = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (createAudioThread(&audioThread, audioThreadMain) != 0) {
        fputs("pthread_create() failed\n", stdout);
        fflush(stdout);
        exit(1);
    }
    threadRunning = true;
    soundThreadState = 0;
    soundThreadState.notify_all();
}

void stopAudioThread() {
    if (!threadRunning) {
        return;
    }
    soundThreadState = 2;
    soundThreadState.notify_all();
    wakeAudioThread();
    if (wakeDescriptor >= 0) {
        const uint64_t one = 1;
        (void)!write(wakeDescriptor, &one, sizeof one);
    }
    // The thread leaves within one pass; check often rather than every half
    // second, so closing the game is not held up.
    while (soundThreadState != 0) {
        const timespec poll{0, 1000000};
        nanosleep(&poll, nullptr);
    }
    pthread_join(audioThread, nullptr);
    threadRunning = false;
    if (wakeDescriptor >= 0) {
        close(wakeDescriptor);
        wakeDescriptor = -1;
    }
}

bool audioThreadRunning() { return threadRunning; }

bool audioThreadAsleep() { return asleep; }
