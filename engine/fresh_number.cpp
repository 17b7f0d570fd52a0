// Numbers that another run of the game, or another copy running now, does
// not repeat: from the kernel's random source, never waiting for it.
#include <sys/random.h>
#include <unistd.h>

#include "engine/platform.h"

uint32_t freshNumber() {
    uint32_t number = 0;
    if (getrandom(&number, sizeof number, GRND_NONBLOCK) == ssize_t(sizeof number)) return number;
    // No random source yet (early at boot): the process and a counter.
    static uint32_t counter = 0;
    return uint32_t(getpid()) * 2654435761u ^ ++counter * 40503u;
}
