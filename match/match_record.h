// The saved match: what a running match needs to resume at its latest
// point or serve (per-user file 0 at exit, 10000 when the demo starts). The
// game refreshes it at every point and serve. Stored as 48 bytes,
// little-endian: the four 32-bit values, the two bytes, the 16-bit id of
// the match (two bytes of padding in older files: 0, or in a file 0 that
// the build just before ids wrote, the number that tied it to file 10000's
// copy of its match, which is that copy's contentId), then the match's
// statistics. A World Cup's point is followed by the cup's total
// (4 more bytes, 52 in all): the stage and the total it belongs to are one
// record, renamed into place at once. A reader that takes 48 bytes ignores
// the total; a 48-byte file carries none.
//
// The id says which match a record belongs to, whatever else is on disk or
// in memory: every point of one match carries the same id, and a new match
// takes none of the ids in use (match/saved_matches.h).
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "match/settings.h"

// True when the scores end a match of the given length: a side has reached
// it two points ahead.
bool scoresDecideMatch(int64_t leftScore, int64_t rightScore, int32_t pointsToWin);

struct GMatchRecord {
    enum { RECORD_SIZE = 48, CUP_RECORD_SIZE = 52 };
    // No match of any length gets a side this far.
    enum { SCORE_LIMIT = 99, STAGE_LIMIT = 4 };

    int32_t leftScore = 0;
    int32_t rightScore = 0;
    int32_t elapsedMillis = 0;      // the match clock
    uint32_t clockStartMillis = 0;  // currentMillis minus the clock (written, not read back)
    uint8_t rightServes = 0;        // 1: the right head serves next
    uint8_t stage = 0;              // World Cup stage 0-4, 0 outside a cup
    // The match this point belongs to; never 0 once read (a record written
    // before records had ids takes the id its content gives).
    uint16_t matchId = 0;
    GLevelStats stats;              // the statistics of the match so far
    bool carriesTotal = false;      // a World Cup's point: the total follows
    int32_t total = 0;              // the cup's running total at this point

    // The bytes of the layout: 52 with the total, else 48.
    int size() const { return carriesTotal ? CUP_RECORD_SIZE : RECORD_SIZE; }
    // The layout in size() bytes (padding written as 0).
    void write(uint8_t* bytes) const;
    // Reads the layout from 48 or 52 bytes: any rightServes but 0 counts as
    // 1, statistics that cannot be statistics become 0, and an id of 0 (a
    // record from before ids) becomes contentId(). The values are taken as
    // they are; belongsToMatch tells whether they can be resumed.
    void read(const uint8_t* bytes, int size = RECORD_SIZE);
    // True when a running match of the given length can stand so: stage
    // 0-4, scores 0-99 that do not already decide the match, a clock that is
    // neither negative nor beyond what a statistic may hold, and a total, if
    // any, that a running total may be.
    bool belongsToMatch(int pointsToWin) const;
    // The id of a record written before records had ids: a 16-bit number,
    // never 0, made from the point as read back (its id and total left
    // out), so that every session that reads it gives it the same id, and
    // two such records of one point are one match.
    uint16_t contentId() const;

    // Per-user file n: the 52 bytes of a cup's point, else 48. Anything but
    // USER_FILE_READ (missing or short, or there but unreadable) leaves the
    // record as it was.
    UserFileRead loadFile(int fileNumber);
    // True when loadFile answers USER_FILE_READ.
    bool load(int fileNumber) { return loadFile(fileNumber) == USER_FILE_READ; }
    // Writes per-user file n whole; a failure keeps the older file and is
    // said on stderr by the save itself.
    bool save(int fileNumber) const;
};
