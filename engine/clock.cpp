#include "engine/platform.h"

#include <sys/time.h>

uint32_t millisFromTimeOfDay(uint64_t seconds, uint32_t micros) {
    // Seconds modulo 2^24, in microseconds, wrapping in 32 bits.
    const uint32_t total = uint32_t(seconds % (1u << 24)) * 1000000u + micros;
    return total / 1000u;
}

uint32_t currentMillis() {
    timeval now;
    gettimeofday(&now, nullptr);
    return millisFromTimeOfDay(uint64_t(now.tv_sec), uint32_t(now.tv_usec));
}
