// The owner of the running total and of a finished match's result: how each
// way out leaves it, the saved match of a finished match going before the
// result counts, and entries whose table could not be written.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "engine/text.h"
#include "match/match_record.h"
#include "match/result.h"
#include "match/settings.h"
#include "support/user_files.h"

namespace {

// Tables that record what is entered, and whether file 0 was still there
// at that moment.
class FakeTables : public GResultTables {
public:
    bool qualifying = true;
    std::vector<bool> writes;  // the answers of the next enters; then true
    std::vector<std::string> entered;

    bool qualifies(uint8_t, int32_t total) override { return qualifying && total > 0; }
    bool enter(uint8_t level, const char* name, int32_t total) override {
        const bool saved = writes.empty() ? true : writes.front();
        if (!writes.empty()) writes.erase(writes.begin());
        const bool autosave = std::filesystem::exists(test::UserFiles::path(USER_FILE_AUTOSAVE));
        const bool aside = std::filesystem::exists(test::UserFiles::path(USER_FILE_CONTINUE));
        entered.push_back(std::to_string(level) + " " + name + " " + std::to_string(total) +
                          (autosave ? " (file 0 there)" : "") + (aside ? " (file 10000 there)" : "") +
                          (saved ? "" : " (failed)"));
        return saved;
    }
};

class ResultTest : public ::testing::Test {
protected:
    test::UserFiles files;
    GSettings settings;
    FakeTables tables;
    GResult result;

    ResultTest() {
        result.settings = &settings;
        result.tables = &tables;
        textCopy(settings.playerName, "Lobbo");
    }
    // A match won with these bonuses at the level, one human playing.
    void win(int32_t bonuses, uint8_t level = LEVEL_NOVICE, bool onePlayer = true) {
        result.finish(false, false, bonuses, level, onePlayer);
    }
    static bool savedMatchThere(int n) { return std::filesystem::exists(test::UserFiles::path(n)); }
    // What FakeTables notes of the saved-match files still there when all
    // but the removed ones were there before.
    static std::string filesAt(int removed) {
        return std::string((removed & 1) ? "" : " (file 0 there)") + ((removed & 2) ? "" : " (file 10000 there)");
    }
};

}  // namespace

// Each state left with or without a name: only a finished one-player result
// that qualifies (or was asked for) is entered, once, in the level it was
// played at; anything finished is spent; a match still running keeps its total.
TEST_F(ResultTest, EachWayOutLeavesTheResultOnce) {
    enum Drive { RUNNING_MARKED, CUP_RUNNING, FINISHED, FINISHED_TWO_PLAYERS, FINISHED_LOW, ASKED, ASKED_LOW };
    struct Case {
        const char* name;
        Drive drive;
        const char* leftWith;  // the name the way out gives; none: nothing to enter
        bool qualifying;
        std::vector<std::string> entered;
        int32_t totalAfter;
        const char* remembered;
    } cases[] = {
        {"a match being played keeps its mark", RUNNING_MARKED, "Ace", true, {}, 3, "Lobbo"},
        {"a World Cup keeps its won stages", CUP_RUNNING, "Ace", true, {}, 6001, "Lobbo"},
        {"finished, qualifying", FINISHED, "Ace", true, {"3 Ace 5000"}, 0, "Ace"},
        {"finished, below the table", FINISHED, "Ace", false, {}, 0, "Lobbo"},
        {"finished, no name given", FINISHED, nullptr, true, {}, 0, "Lobbo"},
        {"finished by two players", FINISHED_TWO_PLAYERS, "Ace", true, {}, 0, "Lobbo"},
        {"finished below 15", FINISHED_LOW, "Ace", true, {}, 0, "Lobbo"},
        {"asked, the name typed", ASKED, "Ace", true, {"3 Ace 5000"}, 0, "Ace"},
        {"asked, the table filled since", ASKED, "Ace", false, {"3 Ace 5000"}, 0, "Ace"},
        {"asked, then cancelled", ASKED, nullptr, true, {}, 0, "Lobbo"},
        {"asked below 15", ASKED_LOW, "Ace", true, {}, 0, "Lobbo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        textCopy(settings.playerName, "Lobbo");
        tables.entered.clear();
        tables.qualifying = true;
        result.startMatch();
        switch (c.drive) {
        case RUNNING_MARKED: result.markScore(3); break;
        case CUP_RUNNING:
            result.markScore(1);
            result.addStage(6000);
            break;
        case FINISHED: win(5000, LEVEL_MASTER); break;
        case FINISHED_TWO_PLAYERS: win(5000, LEVEL_MASTER, false); break;
        case FINISHED_LOW: win(14, LEVEL_MASTER); break;
        case ASKED:
        case ASKED_LOW:
            win(c.drive == ASKED ? 5000 : 14, LEVEL_MASTER);
            result.ask();
            break;
        }
        tables.qualifying = c.qualifying;
        EXPECT_TRUE(result.leave(c.leftWith));
        EXPECT_TRUE(result.leave("Again")) << "a second way out finds nothing";
        EXPECT_EQ(tables.entered, c.entered);
        EXPECT_EQ(result.total(), c.totalAfter);
        EXPECT_STREQ(settings.playerName, c.remembered);
        EXPECT_TRUE(result.retryFailedCommits()) << "nothing waits";
    }
}

// Every saved-match file that holds an earlier point of the match goes as
// it finishes, before its result can count: file 0 it was resumed from,
// file 10000 that the demo put it aside in or Continue took it from, and
// the other one where file 0 says the two are tied. A match that neither
// holds, and an older match that one of them holds, leave that file alone.
// A removal that fails holds the entry back until it succeeds at exit.
TEST_F(ResultTest, EveryFileHoldingAnEarlierPointGoesBeforeTheResultCounts) {
    enum Step { RESUME_0, RESUME_CONTINUE, PUT_ASIDE, FINISH_AND_LEAVE };
    enum Files { NEITHER = 0, FILE_0 = 1, FILE_10000 = 2, BOTH = 3 };
    enum Tie { UNTIED, TIED, TIED_TO_AN_OLDER_CONTINUE };
    struct Case {
        const char* name;
        Tie tie;                  // what file 0 says of file 10000 at the start
        std::vector<Step> steps;  // after a new match; then the match finishes
        Files removed;
    } cases[] = {
        {"a new match", UNTIED, {}, NEITHER},
        {"resumed from file 0", UNTIED, {RESUME_0}, FILE_0},
        {"put aside by the demo, continued", UNTIED, {PUT_ASIDE}, FILE_10000},
        {"resumed from file 0, put aside, continued", UNTIED, {RESUME_0, PUT_ASIDE}, BOTH},
        {"Continue of an older file 10000", UNTIED, {RESUME_CONTINUE}, FILE_10000},
        {"resumed from file 0 that a former session tied to file 10000", TIED, {RESUME_0}, BOTH},
        {"continued from file 10000 that file 0 is tied to", TIED, {RESUME_CONTINUE}, BOTH},
        {"file 10000 holds another match since the tie", TIED_TO_AN_OLDER_CONTINUE, {RESUME_0}, FILE_0},
        {"a finished match left, then Continue of an older file 10000", UNTIED,
         {RESUME_0, FINISH_AND_LEAVE, RESUME_CONTINUE}, BOTH},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GMatchRecord inContinue, inAutosave;
        inContinue.leftScore = 2;
        inAutosave.leftScore = 3;
        inAutosave.continueTie = c.tie == UNTIED ? 0 : inContinue.fingerprint();
        if (c.tie == TIED_TO_AN_OLDER_CONTINUE) inContinue.rightScore = 1;
        ASSERT_TRUE(inContinue.save(USER_FILE_CONTINUE));
        ASSERT_TRUE(inAutosave.save(USER_FILE_AUTOSAVE));
        tables.entered.clear();
        result.startMatch();
        for (Step step : c.steps) {
            GMatchRecord point;
            switch (step) {
            case RESUME_0: result.resumeMatch(USER_FILE_AUTOSAVE, inAutosave); break;
            case RESUME_CONTINUE: result.resumeMatch(USER_FILE_CONTINUE, inContinue); break;
            case PUT_ASIDE:
                point.leftScore = 4;
                ASSERT_TRUE(point.save(USER_FILE_CONTINUE));
                result.matchSaved(USER_FILE_CONTINUE, point);
                break;
            case FINISH_AND_LEAVE:
                win(5000);
                result.leave(nullptr);
                break;
            }
        }
        win(5000);
        EXPECT_EQ(savedMatchThere(USER_FILE_AUTOSAVE), (c.removed & FILE_0) == 0) << "file 0 at the end of the match";
        EXPECT_EQ(savedMatchThere(USER_FILE_CONTINUE), (c.removed & FILE_10000) == 0) << "file 10000";
        EXPECT_TRUE(result.leave("Ace"));
        EXPECT_EQ(tables.entered, std::vector<std::string>{"1 Ace 5000" + filesAt(c.removed)});
        std::filesystem::remove(test::UserFiles::path(USER_FILE_AUTOSAVE));
        std::filesystem::remove(test::UserFiles::path(USER_FILE_CONTINUE));
    }

    // A file that cannot go: nothing is entered while it stands.
    for (const int n : {USER_FILE_AUTOSAVE, USER_FILE_CONTINUE}) {
        SCOPED_TRACE(n);
        const std::string file = test::UserFiles::path(n);
        GMatchRecord saved;
        std::filesystem::remove(file);
        std::filesystem::create_directories(file + "/inside");
        tables.entered.clear();
        result.startMatch();
        result.resumeMatch(n, saved);
        win(5000);
        EXPECT_FALSE(result.leave("Ace")) << "a failed save";
        EXPECT_EQ(result.total(), 0) << "spent from the match";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        EXPECT_FALSE(result.retryFailedCommits()) << "still there at exit";
        EXPECT_EQ(tables.entered, std::vector<std::string>{});
        std::filesystem::remove_all(file);
        EXPECT_TRUE(result.retryFailedCommits());
        EXPECT_EQ(tables.entered, std::vector<std::string>{"1 Ace 5000"});
        EXPECT_TRUE(result.retryFailedCommits());
        EXPECT_EQ(tables.entered.size(), 1u) << "entered once";
    }
}

// A table that cannot be written keeps its entry for the exit, which writes
// it once; an entry that still fails there, or that newer ones pushed out,
// is a failed save.
TEST_F(ResultTest, AnEntryWhoseTableFailsIsTriedAgainAtExit) {
    result.startMatch();
    win(5000);
    tables.writes = {false};
    EXPECT_FALSE(result.leave("Ace"));
    EXPECT_EQ(result.total(), 0);
    EXPECT_STREQ(settings.playerName, "Ace") << "remembered all the same";
    result.startMatch();
    win(3000, LEVEL_EXPERT);
    EXPECT_TRUE(result.leave("Bee")) << "the next table is written";
    tables.writes = {false};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(result.retryFailedCommits()) << "the disk is still full";
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "not entered in the Novice best results: Ace, 5000\n");
    EXPECT_TRUE(result.retryFailedCommits());
    EXPECT_TRUE(result.retryFailedCommits());
    EXPECT_EQ(tables.entered, (std::vector<std::string>{"1 Ace 5000 (failed)", "2 Bee 3000", "1 Ace 5000 (failed)",
                                                        "1 Ace 5000"}));

    // More failures than are kept: the oldest goes, said at once, and the
    // exit fails.
    tables.entered.clear();
    testing::internal::CaptureStderr();
    for (int i = 0; i <= GResult::UNSAVED_CAPACITY; ++i) {
        result.startMatch();
        win(1000 + i);
        tables.writes = {false};
        result.leave("Cee");
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "not entered in the Novice best results: Cee, 1000 (too many results wait to be written)\n");
    tables.entered.clear();
    EXPECT_FALSE(result.retryFailedCommits());
    ASSERT_EQ(tables.entered.size(), size_t(GResult::UNSAVED_CAPACITY));
    EXPECT_EQ(tables.entered.front(), "1 Cee 1001") << "the newest are kept";
}
