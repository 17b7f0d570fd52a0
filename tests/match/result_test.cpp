// The owner of the running total and of a finished match's result: how each
// way out leaves it and under which name, a World Cup's total, the saved
// files of a finished match going before its result counts (and held back
// by a file that may still hold it), entries whose table could not be
// written, and the ids a new match passes over.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/text.h"
#include "match/match_record.h"
#include "match/result.h"
#include "match/saved_matches.h"
#include "match/settings.h"
#include "support/user_files.h"

namespace {

// Something stands at per-user file n's name (a link that leads nowhere too).
bool present(int n) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(test::UserFiles::path(n), error));
}

// Tables that record what is entered, and which saved-match files were
// still there at that moment.
class FakeTables : public GResultTables {
public:
    bool qualifying = true;
    std::vector<bool> writes;  // the answers of the next enters; then true
    std::vector<std::string> entered;

    bool qualifies(uint8_t, int32_t total) override { return qualifying && total > 0; }
    bool enter(uint8_t level, const char* name, int32_t total) override {
        const bool saved = writes.empty() ? true : writes.front();
        if (!writes.empty()) writes.erase(writes.begin());
        const bool autosave = present(USER_FILE_AUTOSAVE);
        const bool aside = present(USER_FILE_CONTINUE);
        entered.push_back(std::to_string(level) + " " + name + " " + std::to_string(total) +
                          (autosave ? " (file 0 there)" : "") + (aside ? " (file 10000 there)" : "") +
                          (saved ? "" : " (failed)"));
        return saved;
    }
};

// The keyboard as the result asks it: the remembered name it offers, and
// its field (none after its Cancel).
class FakeNames : public GResultName {
public:
    const char* offered = "Lobbo";
    const char* typed = "Ace";
    const char* offeredName() override { return offered; }
    const char* typedName() override { return typed; }
};

class ResultTest : public ::testing::Test {
protected:
    test::UserFiles files;
    GSettings settings;
    FakeTables tables;
    FakeNames names;
    GSavedMatches saved;
    GResult result;

    ResultTest() {
        newSession();
        textCopy(settings.playerName, "Lobbo");
    }
    // The result and the saved matches as a new session has them.
    void newSession() {
        saved = GSavedMatches();
        result = GResult();
        result.settings = &settings;
        result.tables = &tables;
        result.names = &names;
        result.savedMatches = &saved;
    }
    // A match of this id won with these bonuses at the level, one human playing.
    void win(int32_t bonuses, uint8_t level = LEVEL_NOVICE, bool onePlayer = true, uint16_t id = 7) {
        GMatchEnd end;
        end.bonuses = bonuses;
        end.level = level;
        end.onePlayer = onePlayer;
        end.matchId = id;
        result.finish(end);
    }
    static bool there(int n) { return present(n); }
    static void saveWithId(int n, uint16_t id, int32_t leftScore = 1) {
        GMatchRecord r;
        r.leftScore = leftScore;
        r.matchId = id;
        ASSERT_TRUE(r.save(n));
    }
};

}  // namespace

// Each state left: only a finished one-player result that qualifies (or was
// asked for) is entered, once, in the level it was played at, under the
// name of its state: before the keyboard asks, the name it would offer;
// while it asks, its field (none after Cancel); after its Ok, the name
// confirmed then, whatever the field says since. Anything finished is
// spent; a match still running keeps its total.
TEST_F(ResultTest, EachWayOutLeavesTheResultOnceUnderTheNameOfItsState) {
    enum Drive { RUNNING_MARKED, FINISHED, FINISHED_TWO_PLAYERS, FINISHED_LOW, ASKED, ASKED_LOW, CONFIRMED };
    struct Case {
        const char* name;
        Drive drive;
        const char* typed;  // the keyboard's field; none: its Cancel
        bool qualifying;
        std::vector<std::string> entered;
        int32_t totalAfter;
        const char* remembered;
    } cases[] = {
        {"a match being played keeps its mark", RUNNING_MARKED, "Ace", true, {}, 3, "Lobbo"},
        {"finished, qualifying: the name offered", FINISHED, "Ace", true, {"3 Lobbo 5000"}, 0, "Lobbo"},
        {"finished, below the table", FINISHED, "Ace", false, {}, 0, "Lobbo"},
        {"finished by two players", FINISHED_TWO_PLAYERS, "Ace", true, {}, 0, "Lobbo"},
        {"finished below 15", FINISHED_LOW, "Ace", true, {}, 0, "Lobbo"},
        {"asked: the field", ASKED, "Ace", true, {"3 Ace 5000"}, 0, "Ace"},
        {"asked, the table filled since", ASKED, "Ace", false, {"3 Ace 5000"}, 0, "Ace"},
        {"asked, then cancelled", ASKED, nullptr, true, {}, 0, "Lobbo"},
        {"asked below 15", ASKED_LOW, "Ace", true, {}, 0, "Lobbo"},
        {"confirmed: the name of the Ok", CONFIRMED, "Edited since", true, {"3 Cee 5000"}, 0, "Cee"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textCopy(settings.playerName, "Lobbo");
        tables.entered.clear();
        tables.qualifying = true;
        names.typed = c.typed;
        result.startMatch(7, false);
        switch (c.drive) {
        case RUNNING_MARKED: result.markScore(3); break;
        case FINISHED: win(5000, LEVEL_MASTER); break;
        case FINISHED_TWO_PLAYERS: win(5000, LEVEL_MASTER, false); break;
        case FINISHED_LOW: win(14, LEVEL_MASTER); break;
        case ASKED:
        case ASKED_LOW:
        case CONFIRMED:
            win(c.drive == ASKED_LOW ? 14 : 5000, LEVEL_MASTER);
            result.ask();
            if (c.drive == CONFIRMED) result.confirm("Cee");
            break;
        }
        tables.qualifying = c.qualifying;
        EXPECT_TRUE(result.leave());
        names.typed = "Again";
        EXPECT_TRUE(result.leave()) << "a second way out finds nothing";
        EXPECT_EQ(tables.entered, c.entered);
        EXPECT_EQ(result.total(), c.totalAfter);
        EXPECT_STREQ(settings.playerName, c.remembered);
        EXPECT_TRUE(result.retryFailedCommits()) << "nothing waits";
    }
}

// A World Cup's total is the sum of the bonuses of the stages won: the first
// won stage's replace the mark of the human's first point, each later one's
// add to them, and the cup ends with that sum (a lost first stage with 0).
// The settings name the cup match the total belongs to while it runs.
TEST_F(ResultTest, AWorldCupsTotalIsTheSumOfItsWonStagesBonuses) {
    struct Case {
        const char* name;
        std::vector<int64_t> stagesWon;  // their bonuses, from stage 0
        bool lostAfter;                  // the next stage lost, else the fifth won with 8000
        int32_t result;
    } cases[] = {
        {"lost in its first stage after a point", {}, true, 0},
        {"the first stage won, the second lost", {21000}, true, 21000},
        {"three stages won, the fourth lost", {21000, 18000, 9000}, true, 48000},
        {"won whole", {21000, 18000, 9000, 7000}, false, 63000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        result.startMatch(0x2222, true);
        EXPECT_EQ(settings.cupMatchId, 0x2222);
        result.markScore(1);
        ASSERT_EQ(result.total(), 1) << "the mark";
        int64_t sum = 0;
        int32_t stage = 0;
        for (const int64_t bonuses : c.stagesWon) {
            result.addStage(bonuses, stage++);
            sum += bonuses;
            EXPECT_EQ(result.total(), sum) << "the TOTAL the stage shows";
            result.markScore(5);
            EXPECT_EQ(result.total(), sum) << "no mark once a stage is won";
        }
        GMatchEnd end;
        end.worldCup = true;
        end.humanLost = c.lostAfter;
        end.stage = c.lostAfter ? stage : 4;
        end.bonuses = c.lostAfter ? 0 : 8000;
        end.level = LEVEL_WORLD_CUP;
        end.onePlayer = true;
        end.matchId = 0x2222;
        EXPECT_EQ(result.finish(end), c.result);
        EXPECT_EQ(settings.cupMatchId, 0) << "the total is the result now";
        result.leave();
    }
}

// As a match ends, every saved-match file whose record holds its id goes,
// before its result can count: the file it was resumed from, the later
// point the demo put aside, whatever session wrote them. Files of other
// matches stay, even one whose content would give the finished match's id;
// two records from before ids that hold the same point are one match.
TEST_F(ResultTest, EveryFileOfTheEndedMatchGoesBeforeItsResultCounts) {
    constexpr uint16_t ID = 0x5A5A;
    // Another match whose content gives ID, stored with an id of its own.
    GMatchRecord lookalike;
    lookalike.matchId = 0x0101;
    // One clock in 65536 or so gives it: a bound well past that ends the
    // search when contentId is broken.
    for (int32_t clock = 0; clock < (1 << 22) && lookalike.contentId() != ID; ++clock) lookalike.elapsedMillis = clock;
    ASSERT_EQ(lookalike.contentId(), ID) << "no clock gives the finished match's id";
    GMatchRecord older;  // written before ids
    older.leftScore = 3;
    struct Case {
        const char* name;
        int in0, in10000;  // what each file holds: 0 none, 1 the match, 2 another match, 3 the lookalike, 4 older
        uint16_t ending;   // the id of the match that ends (0: older's own)
        bool gone0, gone10000;
    } cases[] = {
        {"neither file holds it", 2, 2, ID, false, false},
        {"resumed from file 0", 1, 2, ID, true, false},
        {"put aside by the demo", 2, 1, ID, false, true},
        {"resumed, put aside, the session cut short since", 1, 1, ID, true, true},
        {"a lookalike in file 10000", 1, 3, ID, true, false},
        {"one point from before ids in both files", 4, 4, 0, true, true},
        {"from before ids in file 0, put aside since", 4, 1, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t ending = c.ending ? c.ending : older.contentId();
        const auto put = [&](int n, int what) {
            if (what == 1) saveWithId(n, ending, 2);
            if (what == 2) saveWithId(n, 0x0202);
            if (what == 3) {
                ASSERT_TRUE(lookalike.save(n));
            }
            if (what == 4) {
                ASSERT_TRUE(older.save(n));
            }
        };
        put(USER_FILE_AUTOSAVE, c.in0);
        put(USER_FILE_CONTINUE, c.in10000);
        tables.entered.clear();
        result.startMatch(ending, false);
        win(5000, LEVEL_NOVICE, true, ending);
        EXPECT_EQ(there(USER_FILE_AUTOSAVE), !c.gone0) << "file 0 as the match ends";
        EXPECT_EQ(there(USER_FILE_CONTINUE), !c.gone10000) << "file 10000";
        EXPECT_TRUE(result.leave());
        EXPECT_EQ(tables.entered, std::vector<std::string>{std::string("1 Lobbo 5000") +
                                                           (c.gone0 ? "" : " (file 0 there)") +
                                                           (c.gone10000 ? "" : " (file 10000 there)")});
        std::filesystem::remove(test::UserFiles::path(USER_FILE_AUTOSAVE));
        std::filesystem::remove(test::UserFiles::path(USER_FILE_CONTINUE));
    }

    // A file that cannot go (made immutable): nothing is entered while it
    // stands, the match is not resumed from it, and the exit tries again.
    for (const int n : {USER_FILE_AUTOSAVE, USER_FILE_CONTINUE}) {
        SCOPED_TRACE(n);
        const std::string file = test::UserFiles::path(n);
        saveWithId(n, ID);
        if (!test::setImmutable(file, true)) GTEST_SKIP() << "the file system or the user cannot make a file immutable";
        tables.entered.clear();
        result.startMatch(ID, false);
        testing::internal::CaptureStderr();
        win(5000, LEVEL_NOVICE, true, ID);
        EXPECT_FALSE(result.leave()) << "a failed save";
        EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot remove"), std::string::npos);
        EXPECT_EQ(result.total(), 0) << "spent from the match";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        GMatchRecord resumed;
        EXPECT_FALSE(saved.read(n, 5, resumed)) << "a match whose result is known is not resumed";
        EXPECT_FALSE(result.retryFailedCommits()) << "still there at exit";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        test::setImmutable(file, false);
        EXPECT_TRUE(result.retryFailedCommits());
        EXPECT_FALSE(there(n));
        EXPECT_EQ(tables.entered.size(), 1u);
        EXPECT_TRUE(result.retryFailedCommits());
        EXPECT_EQ(tables.entered.size(), 1u) << "entered once";
    }
}

// A table that cannot be written keeps its entry for the exit, which writes
// it once; an entry that still fails there, or that newer ones pushed out,
// is a failed save.
TEST_F(ResultTest, AnEntryWhoseTableFailsIsTriedAgainAtExit) {
    result.startMatch(7, false);
    win(5000);
    tables.writes = {false};
    EXPECT_FALSE(result.leave());
    EXPECT_EQ(result.total(), 0);
    EXPECT_STREQ(settings.playerName, "Lobbo") << "remembered all the same";
    names.offered = "Bee";
    result.startMatch(8, false);
    win(3000, LEVEL_EXPERT, true, 8);
    EXPECT_TRUE(result.leave()) << "the next table is written";
    tables.writes = {false};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(result.retryFailedCommits()) << "the disk is still full";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "not entered in the Novice best results: Lobbo, 5000\n");
    EXPECT_TRUE(result.retryFailedCommits());
    EXPECT_TRUE(result.retryFailedCommits());
    EXPECT_EQ(tables.entered, (std::vector<std::string>{"1 Lobbo 5000 (failed)", "2 Bee 3000", "1 Lobbo 5000 (failed)",
                                                        "1 Lobbo 5000"}));

    // More failures than are kept: the oldest goes, said at once, and the
    // exit fails.
    tables.entered.clear();
    names.offered = "Cee";
    testing::internal::CaptureStderr();
    for (int i = 0; i <= GResult::UNSAVED_CAPACITY; ++i) {
        result.startMatch(uint16_t(20 + i), false);
        win(1000 + i, LEVEL_NOVICE, true, uint16_t(20 + i));
        tables.writes = {false};
        result.leave();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "not entered in the Novice best results: Cee, 1000 (too many results wait to be written)\n");
    tables.entered.clear();
    EXPECT_FALSE(result.retryFailedCommits());
    ASSERT_EQ(tables.entered.size(), size_t(GResult::UNSAVED_CAPACITY));
    EXPECT_EQ(tables.entered.front(), "1 Cee 1001") << "the newest are kept";
}

// A file that may still hold the ended match holds its result back: one
// that cannot go (made immutable), or one that is there but cannot be read
// (a link that leads to itself, which no user can open, as a file of mode
// 000 is for its user). Nothing is entered while it stands, the file is
// kept as it is, and the exit tries again: a lost match too, with nothing
// to enter, fails the exit while its file stands, and is done once the file
// can go.
TEST_F(ResultTest, AFileThatMayStillHoldTheEndedMatchHoldsItsResultBack) {
    constexpr uint16_t ID = 0x6B6B;
    enum Block { UNREADABLE, IMMUTABLE };
    const struct Case {
        const char* name;
        Block block;
        int file;
        bool won;
    } cases[] = {
        {"file 0 cannot be read, the match won", UNREADABLE, USER_FILE_AUTOSAVE, true},
        {"file 10000 cannot be read, the match lost", UNREADABLE, USER_FILE_CONTINUE, false},
        {"file 10000 cannot go, the match lost", IMMUTABLE, USER_FILE_CONTINUE, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of its own: a file found unreadable stays so for the run.
        textCopy(userDirectory, test::temporaryDirectory().c_str());
        newSession();
        const std::string file = test::UserFiles::path(c.file);
        saveWithId(c.file, ID);
        if (c.block == UNREADABLE) {
            std::filesystem::remove(file);
            std::filesystem::create_symlink(file, file);
        } else if (!test::setImmutable(file, true)) {
            GTEST_SKIP() << "the file system or the user cannot make a file immutable";
        }
        tables.entered.clear();
        result.startMatch(ID, false);
        testing::internal::CaptureStderr();
        GMatchEnd end;
        end.humanLost = !c.won;
        end.bonuses = 5000;
        end.level = LEVEL_NOVICE;
        end.onePlayer = true;
        end.matchId = ID;
        result.finish(end);
        EXPECT_EQ(result.leave(), !c.won) << "an entry held back is a failed save";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        EXPECT_FALSE(result.retryFailedCommits()) << "still there at exit";
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.block == UNREADABLE ? "cannot read" : "cannot remove"), std::string::npos) << said;
        EXPECT_EQ(said.find("not entered in the Novice best results: Lobbo, 5000") != std::string::npos, c.won)
            << said;
        EXPECT_TRUE(std::filesystem::is_symlink(file) || c.block != UNREADABLE) << "kept as it is";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        if (c.block == IMMUTABLE) {
            test::setImmutable(file, false);
            EXPECT_TRUE(result.retryFailedCommits()) << "gone at exit";
            EXPECT_FALSE(there(c.file));
        }
    }
}

// A new match takes none of the ids still in use: a saved file's, that of
// the match the demo put aside (its file 10000 never written), that of a
// result still waiting for its table or not yet left, whose entry would
// remove the new match's files. The number source's candidate is passed
// over, and 0 never is an id.
TEST_F(ResultTest, ANewMatchNeverTakesAnIdStillInUse) {
    constexpr uint16_t ID = 0x3000;
    const struct Case {
        const char* name;
        std::function<void()> hold;
        uint32_t candidate;
        uint16_t expected;
    } cases[] = {
        {"held by file 0", [&] { saveWithId(USER_FILE_AUTOSAVE, ID); }, ID, ID + 1},
        {"held by file 10000", [&] { saveWithId(USER_FILE_CONTINUE, ID); }, ID, ID + 1},
        {"the match the demo put aside, its file not written",
         [&] {
             GMatchRecord point;
             point.matchId = ID;
             saved.putAside(&point);
         },
         ID, ID + 1},
        {"a result waiting for its table",
         [&] {
             result.startMatch(ID, false);
             win(5000, LEVEL_NOVICE, true, ID);
             tables.writes = {false};
             result.leave();
         },
         ID, ID + 1},
        {"a finished match's result not yet left",
         [&] {
             result.startMatch(ID, false);
             win(5000, LEVEL_NOVICE, true, ID);
         },
         ID, ID + 1},
        {"nothing holds it", [] {}, ID, ID},
        {"a candidate of 0", [] {}, 0x10000, 1},
    };
    static uint32_t candidate = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textCopy(userDirectory, test::temporaryDirectory().c_str());
        newSession();
        c.hold();
        candidate = c.candidate;
        saved.numberSource = [] { return candidate; };
        EXPECT_EQ(saved.newMatchId(result), c.expected);
    }
}
