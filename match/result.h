// The running total and a finished match's result: their one owner.
//
// The total is GSettings::totalScore (file 50 keeps it where it always
// stood), and nothing but this class writes it, apart from reading the
// settings file. Its life, in the state that holds it:
//
//   RESULT_NONE      No match in this session yet: the total is what file 50
//                    held, kept for the saved match that leaving the title
//                    may resume.
//   RESULT_RUNNING   A match is played (startMatch, or resumeMatch with the
//                    total it was saved with), also while the demo keeps it
//                    aside. The total stands at 0 until the human scores,
//                    then marks that they have (markScore: the menu's New
//                    game asks first while it is not 0); a World Cup adds
//                    each won stage's bonuses to it (addStage).
//   RESULT_FINISHED  The result screen or game over (finish): the total is
//                    the match's result, with the level it was played at and
//                    whether one human played it.
//   RESULT_ASKED     The check found it qualifying and the keyboard asks for
//                    a name (ask).
//   RESULT_SPENT     Left (leave): entered under a name, or nothing to enter
//                    (below the table, cancelled, two players). The total is 0.
//
// Every way out of a finished match calls leave: the session's end, the
// menu's New game, Demo and Continue, Pick game's Ok (which starts a new
// match), a dialog cancelled over game over, the name entry's Ok, and the
// two-player match that goes on by itself. A result that a way out would
// otherwise carry elsewhere cannot be entered later, nor in another table.
//
// What makes a result count is its entry in the level's table on disk, and
// the order of the commits keeps a cut-short session (a kill, a power cut)
// from counting it twice or resuming a finished match: a match resumed from
// file 0 removes file 0 the moment it finishes (so nothing can resume it once
// its result is known), and an entry is written only once that removal has
// succeeded. A table that cannot be written keeps the entry unsaved: the
// total is spent from the match, but the entry is tried again at exit
// (saveUnsaved), and counts as a failed save only if it still fails there.
#pragma once
#include <cstdint>

struct GSettings;

enum : uint8_t { RESULT_NONE, RESULT_RUNNING, RESULT_FINISHED, RESULT_ASKED, RESULT_SPENT };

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
    // The running match is the one file 0 holds at an earlier point.
    bool fromSavedMatch = false;
    // File 0 holds a match that has finished, and removing it failed.
    bool finishedMatchSaved = false;
    Entry unsaved[UNSAVED_CAPACITY];
    int unsavedCount = 0;
    // An unsaved entry had to make room for a newer one.
    bool unsavedLost = false;

    // The match (match_state.cpp, match_lifecycle.cpp).

    // A new match: the total 0.
    void startMatch();
    // A saved match resumed from per-user file n: the total carries on as it
    // stands. From the demo's file it is the match that the demo put aside
    // while the state still runs, another one otherwise.
    void resumeMatch(int fileNumber);
    // Every frame of a match: while the total is 0 it takes the human's score.
    void markScore(int32_t humanScore);
    // A World Cup stage won: its bonuses join the total.
    void addStage(int64_t bonuses);
    // The match is over: a won match scores its bonuses, a World Cup keeps
    // the total of its won stages, a lost match scores nothing, and a result
    // below 15 counts as 0. File 0 goes first when it holds this match. The
    // total, which the result screen shows.
    int32_t finish(bool humanLost, bool worldCup, int64_t bonuses, uint8_t matchLevel, bool onePlayerMatch);

    // The application (app/best_results.cpp and app/window.cpp).

    int32_t total() const;
    // True while the finished match's result waits and enters its table.
    bool qualifies() const;
    // The check asks for a name.
    void ask();
    // The one way out of a finished match: a result that qualifies (checked
    // here when it was not asked for) is entered under `name` and the name is
    // remembered; without a name nothing is entered. The total is spent. False
    // when a save failed (the entry then waits for saveUnsaved). Nothing
    // outside a finished match.
    bool leave(const char* name);
    // At exit: file 0 of a finished match, and the entries whose tables could
    // not be written, are tried again; false when one still fails or was lost.
    bool saveUnsaved();

private:
    void spend();
    bool removeFinishedMatch();
    bool write(const Entry& entry);
    void keepUnsaved(const Entry& entry);
};
