// The saved match: what a running match needs to resume at its latest
// point or serve (per-user file 0 at exit, 10000 when the demo starts). The
// game refreshes it at every point and serve. Stored as 48 bytes,
// little-endian: the four 32-bit values, the two bytes, two bytes of
// padding, then the match's statistics.
#pragma once
#include <cstdint>

#include "match/settings.h"

// True when the scores end a match of the given length: a side has reached
// it two points ahead.
bool scoresDecideMatch(int64_t leftScore, int64_t rightScore, int32_t pointsToWin);

struct GMatchRecord {
    enum { RECORD_SIZE = 48 };
    // No match of any length gets a side this far.
    enum { SCORE_LIMIT = 99, STAGE_LIMIT = 4 };

    int32_t leftScore = 0;
    int32_t rightScore = 0;
    int32_t elapsedMillis = 0;      // the match clock
    uint32_t clockStartMillis = 0;  // currentMillis minus the clock (written, not read back)
    uint8_t rightServes = 0;        // 1: the right head serves next
    uint8_t stage = 0;              // World Cup stage 0-4, 0 outside a cup
    GLevelStats stats;              // the statistics of the match so far

    // The 48-byte layout (padding written as 0).
    void write(uint8_t* bytes) const;
    // Reads the layout: any rightServes but 0 counts as 1, and statistics
    // that cannot be statistics become 0. The values are taken as they are;
    // belongsToMatch tells whether they can be resumed.
    void read(const uint8_t* bytes);
    // True when a running match of the given length can stand so: stage
    // 0-4, scores 0-99 that do not already decide the match, a clock that is
    // neither negative nor beyond what a statistic may hold.
    bool belongsToMatch(int pointsToWin) const;
};
