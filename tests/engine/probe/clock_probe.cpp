// A small program for the clock's test, run under libfaketime: reads the
// millisecond clock and the time of day, steps the time of day by writing
// the offset file libfaketime reads (its path is the argument), reads both
// again and prints one line: the two clock readings and the two times of
// day in seconds.
#include <sys/time.h>

#include <cstdio>

#include "engine/platform.h"

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    timeval before, after;
    gettimeofday(&before, nullptr);
    const uint32_t first = currentMillis();
    FILE* offset = fopen(argv[1], "w");
    if (!offset) return 1;
    fputs("-10m\n", offset);
    fclose(offset);
    const uint32_t second = currentMillis();
    gettimeofday(&after, nullptr);
    printf("%u %u %lld %lld\n", first, second, static_cast<long long>(before.tv_sec),
           static_cast<long long>(after.tv_sec));
    return 0;
}
