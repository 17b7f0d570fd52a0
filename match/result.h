// The running total and a finished match's result: their one owner. The
// road of a result, from the match's last point to its table on disk, is
// told once, with the road of a frame and of a key, at the top of
// app/main.cpp.
//
// The total is GSettings::totalScore (file 50 keeps it where it always
// stood), and nothing but this class writes it, apart from reading the
// settings file. Its life, in the state that holds it:
//
//   RESULT_NONE       No match in this session yet: the total is what file
//                     50 held, kept for a saved match without a total of its
//                     own that leaving the title may resume.
//   RESULT_RUNNING    A match is played (startMatch, or resumeMatch: a saved
//                     World Cup point brings the total it was saved with,
//                     any other keeps the total as it stands), also while
//                     the demo keeps it aside. The total stands at 0 until
//                     the human scores, then marks that they have
//                     (markScore: the menu's New game asks first while it
//                     is not 0). In a World Cup the first won stage's
//                     bonuses replace the mark and each later one's add to
//                     them (addStage): the total is the sum of the bonuses
//                     of the stages won.
//   RESULT_FINISHED   The result screen or game over (finish): the total is
//                     the match's result, with the level it was played at,
//                     whether one human played it, and its id.
//   RESULT_ASKED      The check found it qualifying and the keyboard asks
//                     for a name (ask).
//   RESULT_CONFIRMED  The keyboard's Ok gave the name (confirm); the entry
//                     comes once the keyboard is gone.
//   RESULT_SPENT      Left (leave): entered under a name, or nothing to
//                     enter (below the table, cancelled, two players). The
//                     total is 0.
//
// The ways out of a finished match, each of which calls leave, and the
// only callers of it:
//   - the match leaves its result screen (GGame::setState from MATCH_OVER
//     to any other state): a new match, a resumed one, the demo, and the
//     next two-player match, which starts by itself;
//   - the name entry's Ok (GWindow::enterTypedName), so that the table it
//     shows next holds the entry;
//   - the session's end (GWindow::onDestroy: the close, Exit, a quit
//     signal, a lost display and an X error all run it).
// leave chooses the name the result is entered under (nameNow): the one
// confirmed with the keyboard's Ok; while the keyboard asks, its field as
// its Ok would take it, none once its Cancel was chosen; before it asked,
// the remembered name as the keyboard would offer it.
//
// A result counts once it is in its level's table on disk, so no saved
// match may still hold the finished match then: finish has the saved
// matches' owner remove every file of the match's id (match/saved_matches.h),
// and an entry is written only once no file can hold it; a file that could
// not go, or could not be read, holds the entry back (unsaved), tried again
// at exit (retryFailedCommits); the menu's Top 10 Clear drops the unsaved
// entries of its table. A new match never takes the id of an entry still
// waiting (waitsFor), whose retry would remove that match's files.
//
// A World Cup's saved point carries its total (52 bytes), so its stage and
// its total are one record. A cup's point saved without it (48 bytes, by a
// build before points carried their total) takes file 50's total, which
// the settings say belongs to a cup match by its id (cupMatchId) from the
// moment this owner takes or starts one: an id names a match, not a point,
// so a total that belongs to any cup match may be a later stage's, and such
// a point is resumed only while the settings name none (knowsTotalOf).
#pragma once
#include <cstdint>

class GSavedMatches;
struct GMatchRecord;
struct GSettings;

enum : uint8_t {
    RESULT_NONE,
    RESULT_RUNNING,
    RESULT_FINISHED,
    RESULT_ASKED,
    RESULT_CONFIRMED,
    RESULT_SPENT,
};

// The best-results tables as the result's owner uses them; the toolkit's
// per-user table files are the real ones, a test hands in its own.
class GResultTables {
public:
    virtual ~GResultTables() = default;
    // True when the total enters the level's table.
    virtual bool qualifies(uint8_t level, int32_t total) = 0;
    // Enters the name and the total in the level's table and writes it; true
    // when the table is on disk with the entry.
    virtual bool enter(uint8_t level, const char* name, int32_t total) = 0;
};

// The name entry as the result's owner sees it: the application's keyboard;
// a test hands in its own.
class GResultName {
public:
    virtual ~GResultName() = default;
    // The remembered name as the keyboard offers it.
    virtual const char* offeredName() = 0;
    // While the keyboard asks: its field as its Ok would take it; none once
    // its Cancel was chosen.
    virtual const char* typedName() = 0;
};

// How a match ended, as its result is made from it.
struct GMatchEnd {
    bool humanLost = false;
    bool worldCup = false;
    int32_t stage = 0;        // a World Cup's stage 0-4 (its stages won)
    int64_t bonuses = 0;      // the win and time bonuses of the match
    uint8_t level = 0;        // the level it was played at
    bool onePlayer = false;   // one human played it
    uint16_t matchId = 0;     // the match's id (GMatchRecord::matchId)
};

class GResult {
public:
    enum { NAME_SIZE = 30, UNSAVED_CAPACITY = 8 };

    // An entry whose table could not be written yet.
    struct Entry {
        uint8_t level = 0;
        int32_t total = 0;
        char name[NAME_SIZE] = {};
        uint16_t matchId = 0;  // its match: no file may hold it at the entry
    };

    GSettings* settings = nullptr;          // holds the total and the remembered name
    GResultTables* tables = nullptr;        // none: nothing qualifies
    GResultName* names = nullptr;           // none: the remembered name, as it stands
    GSavedMatches* savedMatches = nullptr;  // none: no saved match to remove
    uint8_t state = RESULT_NONE;
    uint8_t level = 0;                  // the finished match's level
    bool onePlayer = false;             // the finished match had one human
    uint16_t matchId = 0;               // the finished match's id
    char confirmedName[NAME_SIZE] = {}; // the keyboard's Ok gave it
    Entry unsaved[UNSAVED_CAPACITY];
    int unsavedCount = 0;
    // An unsaved entry had to make room for a newer one.
    bool unsavedLost = false;

    // The match (match_state.cpp, match_lifecycle.cpp).

    // A new match of this id: the total 0, and the settings name it as the
    // cup match their total belongs to when it is a World Cup (else none).
    void startMatch(uint16_t newMatchId, bool worldCup);
    // True when the total the saved point belongs to is known, so that it
    // can be resumed with it: a cup's point saved with its total, any other
    // point, or, for a cup's point saved without it, the total of this
    // session or file 50's while the settings name no cup match.
    bool knowsTotalOf(const GMatchRecord& saved, bool worldCup) const;
    // The saved match resumed: a cup's point brings its total, and the
    // settings name it as the cup match (none for another level).
    void resumeMatch(const GMatchRecord& saved, bool worldCup);
    // Every frame of a match: while the total is 0 it takes the human's score.
    void markScore(int32_t humanScore);
    // A World Cup's stage won: its bonuses replace the mark after the first
    // stage, and join the total after a later one.
    void addStage(int64_t bonuses, int32_t stage);
    // The match is over: every saved file of its id goes first. A won match
    // scores its bonuses, a World Cup the bonuses of its won stages, a lost
    // match nothing, and a result below 15 counts as 0. The total, which the
    // result screen shows.
    int32_t finish(const GMatchEnd& end);

    // The application (app/best_results.cpp, app/window.cpp, and the Top 10's
    // Clear).

    int32_t total() const;
    // True while the finished match's result waits and enters its table.
    bool qualifies() const;
    // The check asks for a name.
    void ask();
    // The keyboard's Ok: the name (cut to the table's field) is the one the
    // result enters, whatever ends the session before the entry.
    void confirm(const char* name);
    // The way out of a finished match: a result that qualifies (checked
    // here when it was not asked for) is entered under the name chosen now
    // (nameNow), and the name is remembered; without a name nothing is
    // entered. The total is spent. False when a save failed (the entry then
    // waits for retryFailedCommits). Nothing outside a finished match.
    bool leave();
    // At exit: the removals of finished matches' files (also of matches with
    // nothing to enter) and the entries whose tables could not be written
    // are tried again, in that order; an entry still unsaved is said on
    // stderr. False when one still fails or was lost.
    bool retryFailedCommits();
    // The Top 10's Clear of a level's table: its unsaved entries go too.
    void dropUnsaved(uint8_t tableLevel);
    // True while the finished match's result or an unsaved entry belongs to
    // the match of this id.
    bool waitsFor(uint16_t id) const;

private:
    bool waiting() const;
    const char* nameNow() const;
    void spend();
    bool write(const Entry& entry);
    void keepUnsaved(const Entry& entry);
};
