#include "engine/platform.h"

#include <sys/time.h>

uint32_t currentMillis() {
    timeval now;
    gettimeofday(&now, nullptr);
    // Seconds modulo 2^24, in microseconds, wrapping in 32 bits.
    uint32_t micros = uint32_t(now.tv_sec % (1 << 24)) * 1000000u + uint32_t(now.tv_usec);
    return micros / 1000u;
}
