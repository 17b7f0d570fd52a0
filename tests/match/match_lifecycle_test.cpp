// Starting, pausing, resuming and saving matches, and the saved record.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/platform.h"
#include "engine/text.h"
#include "match/background.h"
#include "support/match_play.h"
#include "support/user_files.h"

namespace {

using test::MatchHost;

// A per-user directory of the test's own.
class LifecycleTest : public ::testing::Test {
protected:
    std::string saved = userDirectory;
    std::string dir = test::temporaryDirectory();
    MatchHost host;
    GGame* g = nullptr;

    void SetUp() override {
        textCopy(userDirectory, dir.c_str());
        host.settings.pointsToWin = 5;
        g = &host.build();
    }
    void TearDown() override { textCopy(userDirectory, saved.c_str()); }

    // A new game over the same window and lists, as at the next start.
    GGame& restart() {
        host.game.reset();
        host.clips.clear();
        g = &host.build();
        return *g;
    }
    // The side scores the next point, as the rules award it.
    void scores(GHead* head) {
        g->serverHead = head;
        g->receiverHead = head == g->leftHead ? g->rightHead : g->leftHead;
        g->setState(MATCH_POINT);
    }
    void writeRecord(const GMatchRecord& r, int n = USER_FILE_AUTOSAVE) {
        uint8_t bytes[GMatchRecord::RECORD_SIZE];
        r.write(bytes);
        ASSERT_TRUE(saveUserFile(n, bytes, GMatchRecord::RECORD_SIZE));
    }
    GMatchRecord readRecord(int n = USER_FILE_AUTOSAVE) {
        GMatchRecord r;
        EXPECT_TRUE(r.load(n));
        return r;
    }
};

TEST(MatchRecordTest, FortyEightLittleEndianBytes) {
    GMatchRecord r;
    r.leftScore = 0x01020304;
    r.rightScore = -2;
    r.elapsedMillis = 123456;
    r.clockStartMillis = 0xA0B0C0D0;
    r.rightServes = 1;
    r.stage = 3;
    r.stats.maxScoreTime = 9000;
    r.stats.gamesWon = 0;
    r.stats.gamesPlayed = 7;
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    memset(bytes, 0xEE, sizeof bytes);
    r.write(bytes);
    const uint8_t head[20] = {4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0x40, 0xE2, 0x01, 0, 0xD0, 0xC0, 0xB0, 0xA0, 1, 3, 0, 0};
    EXPECT_EQ(memcmp(bytes, head, sizeof head), 0);
    EXPECT_EQ(bytes[20], 0x28);  // 9000 = 0x2328
    EXPECT_EQ(bytes[21], 0x23);
    EXPECT_EQ(bytes[40], 7) << "games played, the sixth statistic";

    GMatchRecord back;
    back.read(bytes);
    EXPECT_EQ(back.leftScore, r.leftScore);
    EXPECT_EQ(back.rightScore, -2);
    EXPECT_EQ(back.elapsedMillis, 123456);
    EXPECT_EQ(back.clockStartMillis, 0xA0B0C0D0u);
    EXPECT_EQ(back.rightServes, 1);
    EXPECT_EQ(back.stage, 3);
    EXPECT_EQ(back.stats.maxScoreTime, 9000);
    EXPECT_EQ(back.stats.gamesPlayed, 7);

    bytes[16] = 7;  // any other value counts as 1
    back.read(bytes);
    EXPECT_EQ(back.rightServes, 1);
    EXPECT_FALSE(back.carriesTotal) << "48 bytes carry no total";
}

// The match's id stands in the two bytes after the stage, and a record
// that holds none (written before ids) takes one made from its point; a
// World Cup's point carries its total in four more.
TEST(MatchRecordTest, TheIdAndACupsTotal) {
    GMatchRecord r;
    r.leftScore = 3;
    r.matchId = 0xBEEF;
    r.carriesTotal = true;
    r.total = 26000;
    ASSERT_EQ(r.size(), 52);
    uint8_t bytes[GMatchRecord::CUP_RECORD_SIZE];
    r.write(bytes);
    EXPECT_EQ(bytes[18], 0xEF);
    EXPECT_EQ(bytes[19], 0xBE);
    EXPECT_EQ(bytes[48] | bytes[49] << 8 | bytes[50] << 16 | bytes[51] << 24, 26000);
    GMatchRecord back;
    back.read(bytes, GMatchRecord::CUP_RECORD_SIZE);
    EXPECT_EQ(back.matchId, 0xBEEF);
    EXPECT_TRUE(back.carriesTotal);
    EXPECT_EQ(back.total, 26000);

    // Without an id: the point's own, whatever its total, the same at every
    // read, another for another point, never 0.
    GMatchRecord older = r;
    older.matchId = 0;
    older.write(bytes);
    back.read(bytes, GMatchRecord::CUP_RECORD_SIZE);
    EXPECT_EQ(back.matchId, older.contentId());
    EXPECT_NE(back.matchId, 0);
    older.total = 5000;
    EXPECT_EQ(older.contentId(), back.matchId) << "the point, whatever its total";
    older.leftScore = 4;
    EXPECT_NE(older.contentId(), back.matchId);

    // What a file of each size reads as.
    test::UserFiles files;
    ASSERT_TRUE(r.save(USER_FILE_AUTOSAVE));
    EXPECT_EQ(std::filesystem::file_size(test::UserFiles::path(USER_FILE_AUTOSAVE)), 52u);
    GMatchRecord loaded;
    ASSERT_TRUE(loaded.load(USER_FILE_AUTOSAVE));
    EXPECT_EQ(loaded.total, 26000);
    r.carriesTotal = false;
    ASSERT_TRUE(r.save(USER_FILE_AUTOSAVE));
    EXPECT_EQ(std::filesystem::file_size(test::UserFiles::path(USER_FILE_AUTOSAVE)), 48u);
    ASSERT_TRUE(loaded.load(USER_FILE_AUTOSAVE));
    EXPECT_FALSE(loaded.carriesTotal);
    EXPECT_EQ(loaded.leftScore, 3);
    r.total = -1;
    r.carriesTotal = true;
    EXPECT_FALSE(r.belongsToMatch(5)) << "no running total is negative";
}

TEST_F(LifecycleTest, AMatchSavedMidwayResumesAtItsLatestPoint) {
    g->newGame();
    scores(g->rightHead);
    scores(g->leftHead);
    scores(g->rightHead);
    g->elapsedMillis = 95000;
    scores(g->rightHead);  // 1:3, the right head serves next
    g->matchStats.minScoreTime = 700;
    // A rally of the next point under way is not what is saved.
    g->setState(MATCH_SERVE);
    g->setState(MATCH_RALLY);
    g->leftHead->score = 9;
    ASSERT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 1);

    GGame& again = restart();
    again.setMode(MODE_TITLE);
    test::fakeMillis = 500000;
    ASSERT_EQ(again.loadMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(again.mode(), MODE_PLAYING);
    EXPECT_EQ(again.state, MATCH_SERVE);
    EXPECT_EQ(again.leftHead->score, 1);
    EXPECT_EQ(again.rightHead->score, 3);
    EXPECT_EQ(again.elapsedMillis, 95000);
    EXPECT_EQ(again.clockStartMillis, 500000u - 95000u);
    EXPECT_EQ(again.matchStats.minScoreTime, 700);
    EXPECT_EQ(again.serverHead, again.rightHead);
    EXPECT_EQ(again.receiverHead, again.leftHead);
    EXPECT_EQ(again.ball->held, 1);
    EXPECT_EQ(again.ball->worldX >> 16, 479) << "over the right head";
    EXPECT_EQ(test::shownText(again.scoreLeftText), "1");
    EXPECT_EQ(test::shownText(again.scoreRightText), "3");
    EXPECT_EQ(test::shownText(again.clockMinutesText), "01");
    EXPECT_EQ(test::shownText(again.clockSecondsText), "35");
    EXPECT_EQ(test::shownText(again.pointsText), "5");
    EXPECT_EQ(again.humanHead, again.rightHead) << "the options are applied";

    // The clock goes on from where it stood.
    for (int i = 0; i < 100; ++i) host.frame();
    EXPECT_EQ(again.elapsedMillis, 95000) << "it stands during the serve";
}

TEST_F(LifecycleTest, AResumedWorldCupShowsItsStageBannerFirst) {
    GMatchRecord r;
    r.leftScore = 2;
    r.rightScore = 1;
    r.stage = 3;
    writeRecord(r);
    host.settings.level = LEVEL_WORLD_CUP;
    ASSERT_EQ(g->loadMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(g->state, MATCH_CUP_STAGE);
    EXPECT_EQ(g->stage, 3);
    EXPECT_EQ(g->cupBanner.visible, 1);
    EXPECT_EQ(g->cupBanner.image(), FRAME_CUP_BANNER + 3);
    EXPECT_EQ(g->computerLevel(), LEVEL_EXPERT);
    EXPECT_EQ(g->serverHead, g->leftHead);
    for (int i = 0; i < 81; ++i) host.frame();
    EXPECT_EQ(g->state, MATCH_SERVE) << "after 80 frames the serve";
    EXPECT_EQ(g->levelMark.image(), FRAME_CUP_STAGE_MARK + 3);
}

TEST_F(LifecycleTest, ARecordThatCannotBelongToAMatchIsRefusedAndChangesNothing) {
    struct Case {
        const char* name;
        int32_t left, right, elapsed;
        uint8_t stage;
        int points;
        bool accepted;
    };
    const Case cases[] = {
        {"a match under way", 3, 2, 60000, 0, 5, true},
        {"a long deuce", 16, 15, 60000, 0, 15, true},
        {"the highest scores", 98, 99, 60000, 4, 5, true},
        {"stage 5", 3, 2, 60000, 5, 5, false},
        {"stage 255", 3, 2, 60000, 255, 5, false},
        {"a negative score", -1, 2, 60000, 0, 5, false},
        {"a score past 99", 3, 100, 60000, 0, 5, false},
        {"a match already won at this length", 7, 3, 60000, 0, 5, false},
        {"both past the match length two apart", 15, 17, 60000, 0, 15, false},
        {"a negative clock", 3, 2, -1, 0, 5, false},
        {"a clock no statistic may hold", 3, 2, 2000000000, 0, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GMatchRecord r;
        r.leftScore = c.left;
        r.rightScore = c.right;
        r.elapsedMillis = c.elapsed;
        r.stage = c.stage;
        writeRecord(r);
        host.settings.pointsToWin = uint8_t(c.points);
        GGame& fresh = restart();
        fresh.setMode(MODE_TITLE);
        const uint8_t stateBefore = fresh.state;
        EXPECT_EQ(fresh.loadMatch(USER_FILE_AUTOSAVE), c.accepted ? 1 : 0);
        if (c.accepted) {
            EXPECT_EQ(fresh.leftHead->score, c.left);
            continue;
        }
        EXPECT_EQ(fresh.mode(), MODE_TITLE);
        EXPECT_EQ(fresh.state, stateBefore);
        EXPECT_EQ(fresh.leftHead->score, 0);
        EXPECT_EQ(fresh.rightHead->score, 0);
        EXPECT_EQ(fresh.elapsedMillis, 0);
        EXPECT_EQ(fresh.stage, 0);
        EXPECT_EQ(fresh.record.leftScore, 0);
    }
}

TEST_F(LifecycleTest, AMissingOrShortFileLoadsNothing) {
    g->newGame();
    scores(g->leftHead);
    EXPECT_EQ(g->loadMatch(USER_FILE_AUTOSAVE), 0);
    const uint8_t shortFile[20] = {};
    ASSERT_TRUE(saveUserFile(USER_FILE_AUTOSAVE, shortFile, sizeof shortFile));
    EXPECT_EQ(g->loadMatch(USER_FILE_AUTOSAVE), 0);
    EXPECT_EQ(g->leftHead->score, 1) << "the match goes on as it was";
    EXPECT_EQ(g->mode(), MODE_PLAYING);
}

TEST_F(LifecycleTest, AFailedSaveSaysSoAndKeepsTheOlderFile) {
    g->newGame();
    scores(g->leftHead);
    ASSERT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 1);
    scores(g->leftHead);
    {
        const test::SavesFail full;  // the new file cannot be written
        EXPECT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 0);
    }
    EXPECT_EQ(readRecord().leftScore, 1) << "the older record stands";

    userDirectory[0] = 0;  // no per-user directory at all
    EXPECT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 0);
}

TEST_F(LifecycleTest, OnlyAMatchBeingPlayedIsSaved) {
    GMatchRecord older;
    older.leftScore = 4;
    writeRecord(older);
    for (uint8_t mode : {MODE_TITLE, MODE_DEMO, MODE_GAME_OVER}) {
        g->setMode(mode);
        EXPECT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 0) << int(mode);
    }
    g->newGame();
    g->setState(MATCH_POINT);
    g->humanHead->score = 5;
    host.frame();
    ASSERT_EQ(g->state, MATCH_OVER);
    const int32_t total = host.settings.totalScore;
    ASSERT_NE(total, 0);
    EXPECT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 0) << "a finished match is not saved";
    EXPECT_EQ(host.settings.totalScore, total) << "the result is left by its owner, not here";
    EXPECT_EQ(readRecord().leftScore, 4) << "the older file stays";
}

// At shutdown (autosave on) the session's newest unfinished match is kept:
// the running one, or in the demo the one it put aside, whatever the demo
// scored since. A newest match that has ended leaves nothing to resume, not
// even an older file; its result was left before, by its owner. Before any
// match, the older file stays.
TEST_F(LifecycleTest, AtShutdownTheNewestUnfinishedMatchIsKeptAndAnEndedOneRemoved) {
    const auto point = [this] { scores(g->humanHead); };  // 0:1 to the human on the right
    const auto finish = [this] {
        g->setState(MATCH_POINT);
        g->computerHead->score = 5;
        host.frame();
        ASSERT_EQ(g->state, MATCH_OVER);
    };
    const auto demoPoints = [this] {
        scores(g->leftHead);
        scores(g->leftHead);
    };
    struct Case {
        const char* name;
        std::function<void()> drive;
        int kept;  // the left score of the file afterwards; -1: no file
        bool written;  // the session's match, 0:1 to the human
    } cases[] = {
        {"the title", [] {}, 4, false},
        {"a match being played", [&] { g->newGame(); point(); }, 0, true},
        {"the result screen", [&] { g->newGame(); finish(); }, -1, false},
        {"game over", [&] { g->newGame(); finish(); g->endGame(); }, -1, false},
        {"the demo over a running match", [&] { g->newGame(); point(); g->startDemo(); demoPoints(); }, 0, true},
        {"a second demo over the first",
         [&] { g->newGame(); point(); g->startDemo(); demoPoints(); g->startDemo(); demoPoints(); }, 0, true},
        {"the demo over a finished match", [&] { g->newGame(); finish(); g->startDemo(); demoPoints(); }, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GMatchRecord older;
        older.leftScore = 4;
        writeRecord(older);
        GGame& fresh = restart();
        fresh.setMode(MODE_TITLE);
        c.drive();
        EXPECT_EQ(fresh.saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE), 1) << "the file is as the session leaves it";
        uint8_t bytes[GMatchRecord::RECORD_SIZE];
        if (c.kept < 0) {
            EXPECT_FALSE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE)) << "the file is gone";
            continue;
        }
        const GMatchRecord r = readRecord();
        EXPECT_EQ(r.leftScore, c.kept);
        EXPECT_EQ(r.rightScore, c.written ? 1 : 0);
    }
}

// A write or a removal at shutdown that fails is answered 0 (the exit
// status says it); the older file stays.
TEST_F(LifecycleTest, AtShutdownAFailedWriteOrRemovalIsAnswered) {
    GMatchRecord older;
    older.leftScore = 4;
    writeRecord(older);
    g->newGame();
    scores(g->humanHead);
    {
        const test::SavesFail full;
        EXPECT_EQ(g->saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE), 0) << "the running match";
        g->startDemo();
        EXPECT_EQ(g->saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE), 0) << "the match the demo put aside";
    }
    EXPECT_EQ(readRecord().leftScore, 4);

    // A folder in the file's place cannot be removed.
    const std::string file = test::UserFiles::path(USER_FILE_AUTOSAVE);
    ASSERT_EQ(remove(file.c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directories(file + "/inside"));
    g->newGame();
    g->setState(MATCH_POINT);
    g->computerHead->score = 5;
    host.frame();
    ASSERT_EQ(g->state, MATCH_OVER);
    EXPECT_EQ(g->saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE), 0) << "the finished match's file stays";
    EXPECT_TRUE(std::filesystem::is_directory(file));
    std::filesystem::remove_all(file);
}

TEST_F(LifecycleTest, AWorldCupSavedAfterAWonStageResumesAtTheNextStage) {
    host.settings.level = LEVEL_WORLD_CUP;
    g->newGame();
    // The human wins stage 0 five points to nil.
    for (int frames = 0; frames < 5000 && g->state != MATCH_CUP_WON; ++frames) {
        if (g->state == MATCH_RALLY) test::putBall(*g, g->computerHead->side ? 100 : 540, 19, 0, -100);
        host.robotFrame(LEVEL_MASTER);
    }
    ASSERT_EQ(g->state, MATCH_CUP_WON);
    const int32_t total = host.settings.totalScore;
    ASSERT_GT(total, 15000);
    // Saved while the bonuses show: stage 0's bonuses are in the total, so
    // the record is the start of stage 1.
    ASSERT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 1);
    GMatchRecord r = readRecord();
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.leftScore, 0);
    EXPECT_EQ(r.rightScore, 0);
    EXPECT_EQ(r.elapsedMillis, 0);
    EXPECT_EQ(r.rightServes, 1) << "the human, on the right, won the last point";
    // And while the next banner shows.
    for (int frames = 0; frames < 400 && g->state != MATCH_CUP_NEXT_STAGE; ++frames) host.frame();
    ASSERT_EQ(g->state, MATCH_CUP_NEXT_STAGE);
    ASSERT_EQ(g->saveMatch(USER_FILE_AUTOSAVE), 1);
    r = readRecord();
    EXPECT_EQ(r.stage, 1);
    EXPECT_EQ(r.leftScore + r.rightScore, 0);

    EXPECT_TRUE(r.carriesTotal);
    EXPECT_EQ(r.total, total) << "the point carries the total it belongs to";

    // Resumed while the settings hold another point's total (a kill between
    // the saved match's rename and the settings', or file 50 that failed
    // alone): the point's own total comes back.
    GGame& again = restart();
    host.settings.totalScore = 5000;
    ASSERT_EQ(again.loadMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(again.stage, 1);
    EXPECT_EQ(again.cupBanner.image(), FRAME_CUP_BANNER + 1);
    EXPECT_EQ(host.settings.totalScore, total);
    EXPECT_EQ(host.settings.levelStats[LEVEL_WORLD_CUP].gamesWon, 1);
}

// A cup's point saved before points carried their total (48 bytes) takes
// the settings' total, as it always did, while the settings name no cup
// match as the one their total belongs to; once they name one (even by the
// number the point's own content gives), that total may be a later stage's:
// the point is not resumed, and that is said. In a session that has played
// a match the total is this session's, as it always was.
TEST_F(LifecycleTest, ACupPointWithoutItsTotalResumesOnlyWithTheTotalThatBelongsToIt) {
    host.settings.level = LEVEL_WORLD_CUP;
    GMatchRecord older;
    older.stage = 1;
    older.leftScore = 4;
    struct Case {
        const char* name;
        bool sameContent;  // the settings name the number the point's content gives
        uint16_t named;    // else this id
        uint8_t resultState;
        bool resumed;
    } cases[] = {
        {"settings that name no cup match", false, 0, RESULT_NONE, true},
        {"settings that name a cup match", false, 0x1234, RESULT_NONE, false},
        {"settings that name the point's own content", true, 0, RESULT_NONE, false},
        {"a session that has played a match", false, 0x1234, RESULT_SPENT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeRecord(older);
        GGame& again = restart();
        again.setMode(MODE_TITLE);
        host.shared.resources.result.state = c.resultState;
        host.settings.totalScore = 26000;
        host.settings.cupMatchId = c.sameContent ? older.contentId() : c.named;
        testing::internal::CaptureStderr();
        EXPECT_EQ(again.loadMatch(USER_FILE_AUTOSAVE), c.resumed ? 1 : 0);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(host.settings.totalScore, 26000);
        if (c.resumed) {
            EXPECT_EQ(said, "");
            EXPECT_EQ(again.stage, 1);
            EXPECT_EQ(again.leftHead->score, 4);
        } else {
            EXPECT_EQ(again.mode(), MODE_TITLE) << "nothing changed";
            EXPECT_EQ(said, shownPath(test::UserFiles::path(USER_FILE_AUTOSAVE).c_str()) +
                                " holds a World Cup match saved with another total than the one kept since: a "
                                "new match starts\n");
        }
    }
}

// The settings name the World Cup match their total belongs to from the
// moment it starts or is resumed, while the demo keeps it aside too; no
// match at another level, nor a cup that has ended; on the title they keep
// what file 50 said.
TEST_F(LifecycleTest, TheSettingsNameTheCupMatchTheirTotalBelongsTo) {
    GMatchRecord saved;
    saved.stage = 2;
    saved.matchId = 0x4321;
    saved.carriesTotal = true;
    saved.total = 30000;
    struct Case {
        const char* name;
        uint8_t level;
        std::function<void()> drive;
        int named;  // 1: the running match's id, 0: none, -1: untouched
    } cases[] = {
        {"the title", LEVEL_WORLD_CUP, [] {}, -1},
        {"a cup being played", LEVEL_WORLD_CUP, [&] { g->newGame(); scores(g->humanHead); }, 1},
        {"a cup resumed", LEVEL_WORLD_CUP, [&] { ASSERT_EQ(g->loadMatch(USER_FILE_AUTOSAVE), 1); }, 1},
        {"the demo over a running cup", LEVEL_WORLD_CUP,
         [&] { g->newGame(); scores(g->humanHead); g->startDemo(); }, 1},
        {"another level", LEVEL_NOVICE, [&] { g->newGame(); scores(g->humanHead); }, 0},
        {"a cup that has ended", LEVEL_WORLD_CUP,
         [&] { g->newGame(); g->computerHead->score = 5; g->setState(MATCH_POINT); host.frame(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.settings.level = c.level;
        ASSERT_TRUE(saved.save(USER_FILE_AUTOSAVE));
        g = &restart();
        g->setMode(MODE_TITLE);
        host.settings.cupMatchId = 77;
        c.drive();
        const uint16_t expected = c.named < 0 ? 77 : c.named > 0 ? g->record.matchId : 0;
        EXPECT_EQ(host.settings.cupMatchId, expected);
        if (c.named > 0) {
            EXPECT_NE(expected, 0);
        }
    }
}

// A new match takes an id that neither saved file holds, and keeps it as it
// is saved, put aside by the demo and resumed; a match saved before ids
// takes the one its point gives, the same in every session.
TEST_F(LifecycleTest, EveryMatchKeepsTheIdItStartedWith) {
    GMatchRecord inAutosave, inContinue;
    inAutosave.matchId = 0x1000;
    inContinue.matchId = 0x1001;
    writeRecord(inAutosave);
    writeRecord(inContinue, USER_FILE_CONTINUE);
    // The candidate that the random source gives is passed over while a
    // file holds it.
    host.shared.resources.savedMatches.numberSource = [] { return uint32_t(0x1000); };
    g->newGame();
    EXPECT_EQ(g->record.matchId, 0x1002) << "past both files' ids";
    host.shared.resources.savedMatches.numberSource = [] { return uint32_t(0); };
    GGame& other = restart();
    other.newGame();
    EXPECT_EQ(other.record.matchId, 1) << "never 0";
    host.shared.resources.savedMatches.numberSource = freshNumber;

    g = &restart();
    g->newGame();
    const uint16_t id = g->record.matchId;
    scores(g->humanHead);
    ASSERT_EQ(g->saveMatch(USER_FILE_CONTINUE), 1);
    g->startDemo();
    scores(g->leftHead);
    ASSERT_EQ(g->saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(readRecord(USER_FILE_CONTINUE).matchId, id);
    EXPECT_EQ(readRecord(USER_FILE_AUTOSAVE).matchId, id) << "put aside, then kept at exit";
    GGame& again = restart();
    again.setMode(MODE_TITLE);
    ASSERT_EQ(again.loadMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(again.record.matchId, id);
    scores(again.humanHead);
    ASSERT_EQ(again.saveMatch(USER_FILE_AUTOSAVE), 1);
    EXPECT_EQ(readRecord().matchId, id);

    // Written before ids: 0 in the file, the point's number once read.
    GMatchRecord older;
    older.leftScore = 2;
    writeRecord(older);
    for (int session = 0; session < 2; ++session) {
        GGame& fresh = restart();
        fresh.setMode(MODE_TITLE);
        ASSERT_EQ(fresh.loadMatch(USER_FILE_AUTOSAVE), 1);
        EXPECT_EQ(fresh.record.matchId, older.contentId());
    }
}

TEST_F(LifecycleTest, ANewMatchStartsFromNilAndIsWhatASaveResumes) {
    g->newGame();
    scores(g->leftHead);
    scores(g->leftHead);
    g->matchStats.gamesPlayed = 3;
    g->stage = 2;
    g->elapsedMillis = 5000;
    host.settings.totalScore = 2;

    g->newGame();
    EXPECT_EQ(g->mode(), MODE_PLAYING);
    EXPECT_EQ(g->state, MATCH_SERVE);
    EXPECT_EQ(g->serverHead, g->computerHead) << "the computer serves first";
    EXPECT_EQ(g->leftHead->score + g->rightHead->score, 0);
    EXPECT_EQ(host.settings.totalScore, 0);
    EXPECT_EQ(g->elapsedMillis, 0);
    EXPECT_EQ(g->stage, 0);
    EXPECT_EQ(g->matchStats.gamesPlayed, 0);
    EXPECT_EQ(test::shownText(g->clockMinutesText), "00");
    EXPECT_EQ(test::shownText(g->scoreLeftText), "0");
    EXPECT_EQ(g->record.leftScore, 0);
    EXPECT_EQ(g->record.stage, 0);
    EXPECT_EQ(g->record.stats.gamesPlayed, 0) << "the record holds the new match, not the old one's statistics";
    EXPECT_EQ(g->cupBanner.visible, 0);
    EXPECT_EQ(g->levelMark.image(), int(FRAME_LEVEL_MARK) + int(LEVEL_NOVICE));

    host.settings.level = LEVEL_WORLD_CUP;
    g->newGame();
    EXPECT_EQ(g->state, MATCH_CUP_STAGE);
    EXPECT_EQ(g->cupBanner.image(), FRAME_CUP_BANNER);
    EXPECT_EQ(g->record.stage, 0);
    EXPECT_EQ(g->record.leftScore + g->record.rightScore, 0);
}

TEST_F(LifecycleTest, TheDemoRecordsNothingAndLeavesTheMatchsSettings) {
    host.settings.level = LEVEL_WORLD_CUP;
    g->newGame();
    g->stage = 3;
    g->matchStats.gamesPlayed = 2;
    host.settings.totalScore = 777;
    g->startDemo();
    EXPECT_EQ(g->mode(), MODE_DEMO);
    EXPECT_EQ(g->state, MATCH_SERVE);
    EXPECT_EQ(g->stage, 3);
    EXPECT_EQ(g->matchStats.gamesPlayed, 2);
    EXPECT_EQ(host.settings.totalScore, 777);
    EXPECT_EQ(g->leftHead->score + g->rightHead->score, 0);
    EXPECT_EQ(g->serverHead, g->computerHead);
}

TEST_F(LifecycleTest, TimeInDialogsStaysOffTheClock) {
    // A dialog held for 30 s, also one opened 67 ms before the millisecond
    // clock starts again at 0 and closed after it.
    for (uint32_t opened : {1000u, MILLIS_WRAP - 67}) {
        SCOPED_TRACE(opened);
        test::fakeMillis = opened - 30;
        g->newGame();
        test::startRally(*g);
        test::putBall(*g, 320, 420);
        host.frame();
        ASSERT_EQ(test::fakeMillis, opened);
        const int32_t before = g->elapsedMillis;
        g->pause();
        EXPECT_EQ(g->menuButton->visible, 1) << "the menu button looks pressed";
        test::fakeMillis = test::millisAfter(opened, 30000);
        g->resume();
        EXPECT_EQ(g->menuButton->visible, 0);
        host.frame();
        EXPECT_EQ(g->elapsedMillis, before + 30);
    }

    // On the result screen the clock is left alone.
    g->setState(MATCH_OVER);
    const uint32_t start = g->clockStartMillis;
    g->pause();
    test::fakeMillis += 5000;
    g->resume();
    EXPECT_EQ(g->clockStartMillis, start);
}

TEST_F(LifecycleTest, AcknowledgingAFinishedMatch) {
    g->newGame();
    g->endGame();
    EXPECT_EQ(g->mode(), MODE_GAME_OVER) << "the application checks the best results";

    host.settings.humanSide = HUMAN_TWO_PLAYER;
    g->newGame();
    scores(g->rightHead);
    host.settings.totalScore = 8000;
    g->endGame();
    EXPECT_EQ(g->mode(), MODE_PLAYING) << "two players go straight on";
    EXPECT_EQ(host.settings.totalScore, 0);
    EXPECT_EQ(g->state, MATCH_SERVE);
    EXPECT_EQ(g->rightHead->score, 0);
    EXPECT_EQ(g->serverHead, g->leftHead);
    EXPECT_EQ(g->levelMark.visible, 0) << "no level mark in two-player mode";
}

TEST_F(LifecycleTest, OptionsReachTheSoundModuleTheSidesAndTheShip) {
    struct Case {
        uint8_t sound, quickSound, volume, side, effects;
        int enabled;
        bool humanLeft;
    };
    const Case cases[] = {
        {1, 0, VOLUME_LOW, HUMAN_LEFT, 1, 1, true},
        {1, 1, VOLUME_HIGH, HUMAN_RIGHT, 0, 0, false},
        {0, 0, VOLUME_MEDIUM, HUMAN_TWO_PLAYER, 1, 0, false},
        {0, 1, VOLUME_HIGH, HUMAN_LEFT, 0, 0, true},
    };
    for (const Case& c : cases) {
        host.settings.sound = c.sound;
        host.settings.quickSound = c.quickSound;
        host.settings.volume = c.volume;
        host.settings.humanSide = c.side;
        host.settings.effects = c.effects;
        g->applyOptions();
        EXPECT_EQ(host.sound->enabled, c.enabled);
        EXPECT_EQ(host.sound->volume, c.volume);
        EXPECT_EQ(g->humanHead, c.humanLeft ? g->leftHead : g->rightHead);
        EXPECT_EQ(g->computerHead, c.humanLeft ? g->rightHead : g->leftHead);
        EXPECT_EQ(g->ship.visible, c.effects);
    }
}

TEST_F(LifecycleTest, TheTitleShowsOnlyItsPictureTheBeachShowsTheMatch) {
    g->newGame();
    g->setMode(MODE_TITLE);
    const OClip* sprites[] = {g->leftHead, g->rightHead, g->ball, &g->leftShadow, &g->rightShadow,
                              &g->ballShadow, &g->overlayClip, &g->courtClip, &g->decorLeft, &g->decorRight,
                              &g->ship, &g->levelMark, &g->cupBanner, &g->totalLabel};
    for (const OClip* clip : sprites) EXPECT_EQ(clip->visible, 0);
    for (const GString* s : {g->scoreLeftText, g->clockMinutesText, g->pointsText, g->totalText})
        EXPECT_EQ(s->state, GLYPH_HIDDEN);
    EXPECT_EQ(g->background->tiles->items[0]->image(), FRAME_TITLE);

    g->setMode(MODE_PLAYING);
    for (const OClip* clip : sprites) {
        if (clip != &g->cupBanner && clip != &g->totalLabel) {
            EXPECT_EQ(clip->visible, 1);
        }
    }
    EXPECT_EQ(g->scoreLeftText->state, GLYPH_SHOWN);
    EXPECT_EQ(g->scoreLeftText->glyph(0)->visible, 1);
    EXPECT_EQ(g->background->tiles->items[0]->image(), FRAME_BEACH);
}

}  // namespace
