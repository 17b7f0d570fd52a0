// The saved matches and their one owner: per-user file 0 (the match running
// when a session ended with Autosave on, resumed as the title is left) and
// file 10000 (the match the demo put aside, resumed by the menu's
// Continue). Nothing else reads, writes or removes those two files.
//
// Every saved record names its match (GMatchRecord::matchId): a match takes
// a new id when it starts, unlike the ids both files hold then, and keeps
// it when it is resumed, put aside or kept at exit. Which files hold a
// match is therefore on disk the moment each is written, never only in
// memory until the exit: when a match ends, every file whose record holds
// its id goes (each read at that moment), whatever cut a session short
// before (a kill in the demo, a full disk at exit). A file that cannot go
// then is tried again before the match's result is entered, and at exit;
// until it is gone that result waits (match/result.h), and this session
// never resumes the match. A record from before ids takes an id made from
// its content, the same in every session that reads it.
//
// The files are this copy's only while it holds their lock
// (engine/saved_match_lock.h): another copy on the same folder resumes,
// writes and removes none of them, and keeps no settings either, since
// whichever ended last would set the other's statistics back.
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "match/match_record.h"

class GSavedMatches {
public:
    // What the demo put aside in this session.
    enum : uint8_t { ASIDE_NONE, ASIDE_RUNNING, ASIDE_FINISHED };
    // Ended matches whose files could not all go, remembered at once.
    enum { ENDED_CAPACITY = 8 };

    // Where a new id's first candidate comes from; a test hands in its own.
    uint32_t (*numberSource)() = freshNumber;

    // True while this copy of the game holds the saved matches (and so
    // keeps the settings too); the first refusal is said in one line.
    bool held();
    // The id of a match that starts now: never 0, unlike the ids that files
    // 0 and 10000 hold now and the match the demo put aside.
    uint16_t newMatchId();

    // The match saved in file n, when this copy may resume it for a match
    // of the given length: its record, with its id. False, with the record
    // as it was, when the file is missing, short or unreadable, holds what
    // no running match can have left, holds a match that has ended in this
    // session, or is another copy's.
    bool read(int fileNumber, int pointsToWin, GMatchRecord& saved);
    // Writes the point to file n; true when written (a failure keeps the
    // older file and is said by the save; another copy's files are left).
    bool write(int fileNumber, const GMatchRecord& point);
    // Removes file n; true when it is gone, or is another copy's to keep.
    bool remove(int fileNumber);

    // The demo starts over the running match (its point), or over one that
    // has ended (none): kept in memory for Continue, whatever becomes of
    // file 10000's save.
    void putAside(const GMatchRecord* point);
    // What the demo put aside in this session; a running match's point
    // goes into `point`.
    uint8_t aside(GMatchRecord& point) const;

    // The match of this id has ended: every file whose record holds it is
    // removed now. True when none holds it any longer.
    bool matchEnded(uint16_t matchId);
    // True once no file holds the id; removals that failed are tried again.
    bool matchGone(uint16_t matchId);
    // At exit: the files of ended matches that could not go are tried
    // again; true when none is left.
    bool retryRemovals();

private:
    uint8_t asideState = ASIDE_NONE;
    GMatchRecord asidePoint;
    uint16_t ended[ENDED_CAPACITY] = {};  // ended matches some file may still hold
    int endedCount = 0;

    bool hasEnded(uint16_t matchId) const;
    void forgetEnded(uint16_t matchId);
};
