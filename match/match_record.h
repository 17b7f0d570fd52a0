// The saved match: what a running match needs to resume at its latest
// point or serve (per-user file 0 at exit, 10000 when the demo starts). The
// game refreshes it at every point and serve. Stored as 48 bytes,
// little-endian: the four 32-bit values, the two bytes, two bytes of
// padding, then the match's statistics.
#pragma once
#include <cstdint>

#include "match/settings.h"

struct GMatchRecord {
    enum { RECORD_SIZE = 48 };

    int32_t leftScore = 0;
    int32_t rightScore = 0;
    int32_t elapsedMillis = 0;      // the match clock
    uint32_t clockStartMillis = 0;  // currentMillis minus the clock (written, not read back)
    uint8_t rightServes = 0;        // 1: the right head serves next
    uint8_t stage = 0;              // World Cup stage 0-4, 0 outside a cup
    GLevelStats stats;              // the statistics of the match so far
};
