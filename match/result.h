// The running total and a finished match's result: their one owner.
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
//                     is not 0); a World Cup adds each won stage's bonuses
//                     to it (addStage).
//   RESULT_FINISHED   The result screen or game over (finish): the total is
//                     the match's result, with the level it was played at
//                     and whether one human played it.
//   RESULT_ASKED      The check found it qualifying and the keyboard asks
//                     for a name (ask).
//   RESULT_CONFIRMED  The keyboard's Ok gave the name (confirm); the entry
//                     comes once the keyboard is gone.
//   RESULT_SPENT      Left (leave): entered under a name, or nothing to
//                     enter (below the table, cancelled, two players). The
//                     total is 0.
//
// What the session's end does in each (GWindow::onDestroy, which the
// close, Exit, a quit signal, a lost display and an X error all run):
// NONE and RUNNING keep the total for the saved match; FINISHED enters a
// qualifying result under the remembered name, as the keyboard would have
// offered it; ASKED enters the field as the keyboard's Ok would take it
// (nothing once its Cancel was chosen); CONFIRMED enters the confirmed
// name; SPENT has nothing left to do.
//
// Every way out of a finished match calls leave: the session's end, the
// menu's New game, Demo and Continue, Pick game's Ok (which starts a new
// match), a dialog cancelled over game over, the name entry's Ok, and the
// two-player match that goes on by itself. A result that a way out would
// otherwise carry elsewhere cannot be entered later, nor in another table.
//
// What makes a result count is its entry in the level's table on disk. No
// per-user file may hold an earlier point of a match whose result is known,
// or a later start could play it to its end again and count it twice. The
// running match's earlier points are in file 0 when it was resumed from
// there, and in file 10000 once the demo put it aside there or Continue
// took it from there; a match in file 0 whose earlier point file 10000 also
// holds says so in file 0 (GMatchRecord::continueTie), so a later session
// knows both. As the match finishes, each of those files is removed, and an
// entry is written only once every removal has succeeded; a removal that
// fails is tried again at exit (retryFailedCommits), before the entries.
// An older match put aside and never finished is not this match: its file
// 10000 stays, and Continue resumes it.
//
// A World Cup's stage lives in the saved match and its total in the
// settings, and the exit writes them in two renames that a kill or a
// failure can separate: resumed with another point's total, a won stage
// would count twice or be lost. So a cup's saved point carries the total it
// belongs to (GMatchRecord::total), and resuming it takes that total, never
// file 50's. The settings name the cup point their own total belongs to
// (GSettings::cupPointTie, noted as the exit writes them): a saved point
// written before the total was carried (48 bytes) resumes with file 50's
// total, as it always did, unless file 50 names another point; then it is
// not resumed, and that is said.
//
// The exit commits in this order, each only after the one before has run
// (each runs whichever failed before it):
//   1. the finished match's files removed, then its entry (leave);
//   2. removals and entries that failed before (retryFailedCommits);
//   3. the saved match (file 0, Autosave on);
//   4. the settings (file 50).
// Why: an entry before its match's removal would leave a counted match
// resumable (a kill between them replays it); the saved match before the
// settings, so that an older saved match without a total never meets a
// total that is not its own (the settings' total is spent, or a newer
// stage's, once a result is left). A cut between a removal and its entry
// costs that one result, never a replay. A table that cannot be written
// keeps its entry unsaved: the total is spent from the match, and the entry
// is tried again at exit, counting as a failed save only if it still fails
// there; the menu's Top 10 Clear drops the unsaved entries of its table.
#pragma once
#include <cstdint>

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

class GResult {
public:
    enum { NAME_SIZE = 30, UNSAVED_CAPACITY = 8 };
    // The saved-match files, as bits.
    enum : uint8_t { IN_AUTOSAVE = 1, IN_CONTINUE = 2 };

    // An entry whose table could not be written.
    struct Entry {
        uint8_t level = 0;
        int32_t total = 0;
        char name[NAME_SIZE] = {};
    };

    GSettings* settings = nullptr;      // holds the total and the remembered name
    GResultTables* tables = nullptr;    // none: nothing qualifies
    uint8_t state = RESULT_NONE;
    uint8_t level = 0;                  // the finished match's level
    bool onePlayer = false;             // the finished match had one human
    char confirmedName[NAME_SIZE] = {}; // the keyboard's Ok gave it
    // The files (IN_* bits) that hold an earlier point of the running match.
    uint8_t earlierPoints = 0;
    // The fingerprint of the running match's point in file 10000, while that
    // file holds one (IN_CONTINUE).
    uint16_t continuePoint = 0;
    // The files (IN_* bits) that hold an earlier point of a finished match
    // and could not be removed yet.
    uint8_t finishedMatchFiles = 0;
    Entry unsaved[UNSAVED_CAPACITY];
    int unsavedCount = 0;
    // An unsaved entry had to make room for a newer one.
    bool unsavedLost = false;

    // The match (match_state.cpp, match_lifecycle.cpp).

    // A new match: the total 0, in no file yet.
    void startMatch();
    // A saved match resumed from per-user file n (0 or 10000): it is now the
    // running match, held in file n, and in the other file too when they are
    // tied; a cup's point brings its total. Continue taking the match that
    // the demo put aside in this session from memory changes nothing here.
    void resumeMatch(int fileNumber, const GMatchRecord& saved);
    // The running match has been written to per-user file n (0 or 10000).
    void matchSaved(int fileNumber, const GMatchRecord& saved);
    // The tie file 0 keeps to file 10000 when it is written now: the
    // fingerprint of the running match's point in file 10000, or 0.
    uint16_t continueTie() const;
    // Every frame of a match: while the total is 0 it takes the human's score.
    void markScore(int32_t humanScore);
    // A World Cup stage won: its bonuses join the total.
    void addStage(int64_t bonuses);
    // The match is over: a won match scores its bonuses, a World Cup keeps
    // the total of its won stages, a lost match scores nothing, and a result
    // below 15 counts as 0. The files holding its earlier points go first.
    // The total, which the result screen shows.
    int32_t finish(bool humanLost, bool worldCup, int64_t bonuses, uint8_t matchLevel, bool onePlayerMatch);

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
    // The one way out of a finished match: a result that qualifies (checked
    // here when it was not asked for) is entered under the confirmed name,
    // else under `name`, and the name is remembered; without a name nothing
    // is entered. The total is spent. False when a save failed (the entry
    // then waits for retryFailedCommits). Nothing outside a finished match.
    bool leave(const char* name);
    // At exit: the removals of a finished match's files and the entries whose
    // tables could not be written are tried again, in that order; an entry
    // still unsaved is said on stderr. False when one still fails or was lost.
    bool retryFailedCommits();
    // The Top 10's Clear of a level's table: its unsaved entries go too.
    void dropUnsaved(uint8_t tableLevel);

private:
    void spend();
    bool removeFinishedMatchFiles();
    bool write(const Entry& entry);
    void keepUnsaved(const Entry& entry);
};
