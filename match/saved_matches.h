// The saved matches and their one owner: per-user file 0 (the match running
// when a session ended with Autosave on, resumed as the title is left) and
// file 10000 (the match the demo put aside, resumed by the menu's
// Continue). Nothing in the game reads, writes or removes those two files
// but this owner (the benchmarks write file 0 through GMatchRecord to set a
// match up before the game starts).
//
// Every saved record names its match (GMatchRecord::matchId): a match takes
// a new id when it starts and keeps it when it is resumed, put aside or
// kept at exit. Which files hold a match is therefore on disk the moment
// each is written, never only in memory until the exit: when a match ends,
// every file whose record holds its id goes (each read at that moment),
// whatever cut a session short before (a kill in the demo, a full disk at
// exit). A file that cannot go then, or cannot be read then and so may hold
// the match, is kept as it is and remembered (up to ENDED_CAPACITY ended
// matches at once): it is tried again before the match's result is
// entered, and at exit; until no file can hold the match that result waits
// (match/result.h), and no file of a remembered match is resumed. A record
// from before ids takes an id made from its content, the same in every
// session that reads it.
//
// The files are this copy's only while it holds their lock
// (engine/saved_match_lock.h), which it takes the first time it asks
// (take): the application asks as the title gives way, or at exit when the
// title never gave way, and reads the settings again at that moment
// (app/window.h). A copy refused the lock, because another running copy
// holds it, resumes, writes and removes none of the files, and keeps no
// settings either: whichever of two copies ended last would set the
// other's statistics back.
#pragma once
#include <cstdint>

#include "engine/platform.h"
#include "match/match_record.h"

class GResult;

class GSavedMatches {
public:
    // What the demo put aside in this session.
    enum : uint8_t { ASIDE_NONE, ASIDE_RUNNING, ASIDE_FINISHED };
    // Ended matches whose files could not all go, remembered at once.
    enum { ENDED_CAPACITY = 8 };

    // Where a new id's first candidate comes from; a test hands in its own.
    uint32_t (*numberSource)() = freshNumber;

    // Takes the saved matches for this copy of the game the first time it is
    // asked, and gives that first answer again at every later call: true
    // while this copy holds them (and so keeps the settings too), and where
    // files cannot be locked at all; false while another running copy holds
    // them, said in one line the first time.
    bool take();
    // The id of a match that starts now: never 0, and none that files 0 and
    // 10000 hold now, that the match the demo put aside holds, that an ended
    // match whose files could not all go holds, or that a result still
    // waiting for its entry holds (its entry would remove the new match's
    // files).
    uint16_t newMatchId(const GResult& waiting);

    // The match saved in file n, when this copy may resume it for a match
    // of the given length: its record, with its id. False, with the record
    // as it was, when the file is missing, short or unreadable, holds what
    // no running match can have left, holds an ended match that is still
    // remembered, or is another copy's.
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
    uint8_t matchPutAside(GMatchRecord& point) const;

    // The match of this id has ended: Continue no longer brings it back
    // from memory, and every file whose record holds it is removed now
    // (removeFilesOf).
    bool matchEnded(uint16_t matchId);
    // Removes every file whose record holds the id; true once none can hold
    // it. A file that cannot go, or cannot be read, is kept as it is and
    // the id remembered, to be tried again.
    bool removeFilesOf(uint16_t matchId);
    // At exit: the files of remembered ended matches are tried again; true
    // when none is left.
    bool retryRemovals();

private:
    uint8_t asideState = ASIDE_NONE;
    GMatchRecord asidePoint;
    uint16_t ended[ENDED_CAPACITY] = {};  // ended matches some file may still hold
    int endedCount = 0;

    bool hasEnded(uint16_t matchId) const;
    void forgetEnded(uint16_t matchId);
};
