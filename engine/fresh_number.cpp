// Numbers from the kernel's random source, never waiting for it. They can
// repeat, rarely: the callers rely only on a repeat being unlikely, and each
// makes one harmless. A match's id passes over the ids in use
// (GSavedMatches::newMatchId); a temporary file's name that is taken already
// is refused by its exclusive creation, and another is drawn.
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
