#include <sys/eventfd.h>
#include <sys/select.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "engine/line_output.h"
#include "engine/quit_signals.h"
#include "engine/seal/seal.h"

// The audio thread and its handshake on soundThreadState. The main thread
// holds the word at 1 while it makes the thread and then sets 0; the thread
// waits for 0 and takes it to 1 with a compare-and-swap, so a stop request
// (2) that came first is never overwritten and the thread leaves at once;
// it runs while the word stays 1 and sets 0 on leaving.
//
// The thread has one way to wake: it sleeps in select on an eventfd, which
// the main thread writes after it sets 0 at the start, at every request and
// at the stop. While a sound plays, the select is timed and paces the
// 20-ms update that refills the device; a request or the stop cuts the wait
// short. Between sounds the thread does not wake at all: once every effect
// voice has been silent and no sound asked for during AUDIO_IDLE_PASSES
// passes (long enough for the device to play out what it was given), the
// select has no time limit. A silent game (no device) sleeps so from the
// start. After each wake the thread reads the eventfd back to zero and
// only then looks at the words, so a write it took back always comes with
// a request or a state it sees, and a later write ends the next select.

namespace {

// Passes of silence after which the thread waits to be asked (100 ms).
constexpr int AUDIO_IDLE_PASSES = 5;

pthread_t audioThread;
bool threadRunning = false;
int wakeDescriptor = -1;
// True while the thread sleeps without a time limit.
std::atomic<bool> asleep{false};

int makeThread(pthread_t* thread, void* (*run)(void*)) {
    return pthread_create(thread, nullptr, run, nullptr);
}

uint32_t monotonicMicros() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint32_t(uint64_t(now.tv_sec) * 1000000u + uint64_t(now.tv_nsec) / 1000u);
}

// Sleeps in select on the wake-up descriptor until it is written or the
// limit (none when nullptr) has passed, then reads it back to zero. Without
// a descriptor (eventfd failed) a sleep lasts at most one period, so the
// thread still sees the start and the stop.
void sleepUntilWoken(timeval* limit) {
    timeval period{0, PERIOD_AUDIO_US};
    if (wakeDescriptor < 0) {
        select(0, nullptr, nullptr, nullptr, limit != nullptr ? limit : &period);
        return;
    }
    fd_set woken;
    FD_ZERO(&woken);
    FD_SET(wakeDescriptor, &woken);
    if (select(wakeDescriptor + 1, &woken, nullptr, nullptr, limit) > 0) {
        uint64_t count = 0;
        (void)!read(wakeDescriptor, &count, sizeof count);
    }
}

// Sleeps until the next request or the stop.
void sleepUntilAsked() {
    asleep = true;
    sleepUntilWoken(nullptr);
    asleep = false;
}

// A timed sleep that a request or the stop cuts short.
void sleepFor(int32_t micros) {
    timeval wait{0, micros};
    sleepUntilWoken(&wait);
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

void* audioThreadMain(void*) {
    int32_t state = soundThreadState;
    while (state == 1) {
        sleepUntilWoken(nullptr);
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
                sleepUntilAsked();
                continue;
            }
            const uint32_t e = clock.elapsedMicros(monotonicMicros());
            lag = sleepMicros(passWait(e, lag));
            seal_exec();
            idlePasses = audioIdle() ? idlePasses + 1 : 0;
            // A stop or a request whose write the last read took back is
            // seen here, so the sleep never outlasts it.
            if (idlePasses >= AUDIO_IDLE_PASSES && soundThreadState == 1 && !soundAsked()) {
                // The first pass after the sleep finds its period long gone:
                // it serves the request at once, and the pace resumes.
                sleepUntilAsked();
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
    if (wakeDescriptor >= 0) {
        const uint64_t one = 1;
        (void)!write(wakeDescriptor, &one, sizeof one);
    }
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
    // The thread inherits the blocked quit signals, so that they reach the
    // main thread only, whose sleep and wait they cut short.
    sigset_t previous;
    blockQuitSignals(&previous);
    const int made = createAudioThread(&audioThread, audioThreadMain);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (made != 0) {
        printOutput("pthread_create() failed\n");
        exit(1);
    }
    threadRunning = true;
    soundThreadState = 0;
    wakeAudioThread();
}

void stopAudioThread() {
    if (!threadRunning) {
        return;
    }
    soundThreadState = 2;
    wakeAudioThread();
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
