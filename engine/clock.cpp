#include "engine/platform.h"

#include <ctime>

uint32_t millisFromClock(uint64_t seconds, uint32_t micros) {
    // Seconds modulo 2^24, in microseconds, wrapping in 32 bits.
    const uint32_t total = uint32_t(seconds % (1u << 24)) * 1000000u + micros;
    return total / 1000u;
}

uint32_t currentMillis() {
    // The monotonic clock never steps: a change of the time of day (a
    // correction from the network, a clock set by hand) never reaches a
    // difference of two readings.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return millisFromClock(uint64_t(now.tv_sec), uint32_t(now.tv_nsec / 1000));
}

uint32_t millisBetween(uint32_t earlier, uint32_t later) {
    // A later reading below the earlier one was taken after the wrap.
    return later >= earlier ? later - earlier : later + MILLIS_WRAP - earlier;
}
