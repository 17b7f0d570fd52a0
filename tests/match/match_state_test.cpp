// The course of a match: the end of a match and its bonuses, the clock,
// the serve wait, pointer steering, the jump boost, whole matches between
// computer players, the World Cup's stages and the demo.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/platform.h"
#include "support/case_name.h"
#include "support/match_play.h"

namespace {

using test::MatchHost;
using test::px;

// The human (the right head unless said) scores the next point.
void humanScores(GGame& g) {
    g.serverHead = g.humanHead;
    g.receiverHead = g.computerHead;
    g.setState(MATCH_POINT);
}

struct EndCase {
    const char* name;  // names the test
    uint8_t level;
    int points;  // to win
    uint8_t side;
    int32_t stage;
    int human, computer;  // final scores
    int32_t elapsed;      // ms
    int32_t totalBefore;
    // Expected:
    uint8_t stateAfter;
    int32_t winBonus, timeBonus, total;
    bool bonusesShown;
};

const EndCase kEnds[] = {
    {"win in 100 seconds", LEVEL_NOVICE, 5, HUMAN_RIGHT, 0, 5, 3, 100000, 1, MATCH_OVER, 3000, 5000, 8000, true},
    {"win in ten minutes", LEVEL_NOVICE, 5, HUMAN_RIGHT, 0, 5, 3, 600000, 1, MATCH_OVER, 3000, 0, 3000, true},
    {"win in 599 seconds", LEVEL_NOVICE, 5, HUMAN_RIGHT, 0, 5, 3, 599000, 1, MATCH_OVER, 3000, 10, 3010, true},
    {"master win in five minutes", LEVEL_MASTER, 15, HUMAN_RIGHT, 0, 15, 10, 300000, 1, MATCH_OVER, 15000, 15000,
     30000, true},
    {"win to nil on the left", LEVEL_EASYRIDE, 15, HUMAN_LEFT, 0, 15, 0, 60000, 1, MATCH_OVER, 120000, 17400, 137400,
     true},
    {"win in deuce", LEVEL_EXPERT, 10, HUMAN_RIGHT, 0, 12, 10, 1300000, 1, MATCH_OVER, 3000, 0, 3000, true},
    {"loss scores nothing", LEVEL_NOVICE, 5, HUMAN_RIGHT, 0, 3, 5, 100000, 1, MATCH_OVER, 0, 5000, 0, false},
    // A World Cup lost in its first stage after a point of the human's.
    {"cup lost at the start", LEVEL_WORLD_CUP, 5, HUMAN_RIGHT, 0, 2, 5, 100000, 1, MATCH_OVER, 0, 5000, 0, false},
    // A World Cup lost at stage 2 keeps the total of the won stages.
    {"cup lost at stage 2", LEVEL_WORLD_CUP, 5, HUMAN_RIGHT, 2, 1, 5, 100000, 23001, MATCH_OVER, 0, 5000, 23001,
     false},
    // A won fifth stage adds its bonuses to the carried total.
    {"cup won, total 40001", LEVEL_WORLD_CUP, 5, HUMAN_RIGHT, 4, 5, 3, 100000, 40001, MATCH_OVER, 3000, 5000, 48001,
     true},
    // The first won stage's bonuses replace the mark of a point: the total
    // is the sum of the won stages' bonuses.
    {"first cup stage won", LEVEL_WORLD_CUP, 5, HUMAN_RIGHT, 0, 5, 2, 100000, 1, MATCH_CUP_WON, 6000, 5000, 11000,
     true},
    // A won stage before the fifth goes on to the next.
    {"cup stage won", LEVEL_WORLD_CUP, 5, HUMAN_RIGHT, 1, 5, 2, 100000, 9001, MATCH_CUP_WON, 6000, 5000, 20001, true},
    {"two players, right wins", LEVEL_NOVICE, 5, HUMAN_TWO_PLAYER, 0, 5, 3, 100000, 1, MATCH_OVER, 3000, 5000, 8000,
     false},
    {"two players, left wins", LEVEL_NOVICE, 5, HUMAN_TWO_PLAYER, 0, 3, 5, 100000, 1, MATCH_OVER, 0, 5000, 0, false},
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndTest, ResultBonusesTotalAndStatistics) {
    const EndCase& c = GetParam();
    MatchHost host;
    host.settings.level = c.level;
    host.settings.pointsToWin = uint8_t(c.points);
    host.settings.humanSide = c.side;
    GGame& g = host.build();
    g.newGame();
    g.stage = c.stage;
    g.setState(MATCH_POINT);  // the clock stands
    g.humanHead->score = c.human;
    g.computerHead->score = c.computer;
    g.elapsedMillis = c.elapsed;
    g.countdown = 500;
    host.settings.totalScore = c.totalBefore;
    host.sound->plays.clear();

    host.frame();  // the win test

    EXPECT_EQ(g.state, c.stateAfter);
    EXPECT_EQ(g.winBonus(), c.winBonus);
    EXPECT_EQ(g.timeBonus(), c.timeBonus);
    EXPECT_EQ(host.settings.totalScore, c.total);
    const bool totalShown = c.total != 0;
    EXPECT_EQ(g.totalLabel.visible, totalShown);
    if (totalShown) {
        EXPECT_EQ(test::shownText(g.totalText), std::to_string(c.total));
        EXPECT_EQ(g.totalText->state, GLYPH_SHOWN);
    } else {
        EXPECT_EQ(g.totalText->state, GLYPH_HIDDEN);
    }
    EXPECT_EQ(g.winBonusLabel.visible, c.bonusesShown);
    EXPECT_EQ(g.timeBonusLabel.visible, c.bonusesShown);
    if (c.bonusesShown) {
        EXPECT_EQ(test::shownText(g.winBonusText), std::to_string(c.winBonus));
        EXPECT_EQ(test::shownText(g.timeBonusText), std::to_string(c.timeBonus));
    }

    const bool humanWon = c.human > c.computer;
    const GLevelStats& stats = host.settings.levelStats[c.level];
    EXPECT_EQ(stats.gamesPlayed, 1);
    EXPECT_EQ(stats.gamesWon, humanWon ? 1 : 0);
    EXPECT_EQ(stats.widestOpponent, c.computer);
    EXPECT_EQ(stats.widestPlayer, c.human);

    if (c.stateAfter == MATCH_OVER) {
        EXPECT_EQ(host.sound->plays, std::vector<int>{SOUND_GAME_OVER});
        EXPECT_EQ(g.resultBanner->visible, 1);
        const bool twoPlayers = c.side == HUMAN_TWO_PLAYER;
        EXPECT_EQ(g.resultBanner->image(), twoPlayers || humanWon ? FRAME_BANNER_WON : FRAME_BANNER_LOST);
        EXPECT_EQ(g.resultVerdict->visible, !twoPlayers);
        EXPECT_EQ(g.resultVerdict->image(), humanWon ? FRAME_VERDICT_WON : FRAME_VERDICT_LOST);
        EXPECT_EQ(g.humanHead->action, humanWon ? ACTION_JUMP : ACTION_SAD);
        EXPECT_EQ(g.computerHead->action, humanWon ? ACTION_SAD : ACTION_JUMP);
        EXPECT_EQ(g.overDelay, 59) << "60 on entry, one frame gone";
    } else {
        EXPECT_TRUE(host.sound->plays.empty()) << "a won stage is quiet";
        EXPECT_EQ(g.countdown, 1000 - 1 - 4) << "the cup's 1 and the physics' 4 a frame";
        EXPECT_EQ(g.humanHead->action, ACTION_JUMP);
    }
}

INSTANTIATE_TEST_SUITE_P(Match, EndTest, ::testing::ValuesIn(kEnds), test::CaseName());

class StateTest : public ::testing::Test {
protected:
    MatchHost host;
    GGame& g = host.build();
    void SetUp() override {
        host.settings.pointsToWin = 5;
        g.newGame();
    }
};

TEST_F(StateTest, IsMatchOverAtTheMatchLengthTwoPointsAhead) {
    struct Case {
        int points, left, right;
        uint8_t state;
        int over;
    };
    const Case cases[] = {
        {5, 5, 4, MATCH_RALLY, 0}, {5, 6, 4, MATCH_RALLY, 1}, {5, 4, 6, MATCH_POINT, 1}, {5, 5, 3, MATCH_RALLY, 1},
        {5, 4, 2, MATCH_RALLY, 0}, {15, 14, 15, MATCH_RALLY, 0}, {15, 17, 15, MATCH_RALLY, 1},
        {10, 12, 10, MATCH_SERVE, 1}, {5, 6, 4, MATCH_OVER, 0},
    };
    for (const Case& c : cases) {
        host.settings.pointsToWin = uint8_t(c.points);
        g.leftHead->score = c.left;
        g.rightHead->score = c.right;
        g.state = c.state;
        EXPECT_EQ(g.isMatchOver(), c.over) << c.left << ":" << c.right << " of " << c.points;
    }
}

TEST_F(StateTest, WinBonusOfAHugeLeadStaysInsideThirtyTwoBits) {
    g.humanHead->score = 3000;
    g.computerHead->score = 0;
    EXPECT_EQ(g.winBonus(), INT32_MAX);
    g.humanHead->score = 10;
    EXPECT_EQ(g.winBonus(), 55000);
    g.computerHead->score = 12;
    EXPECT_EQ(g.winBonus(), 0);
}

TEST_F(StateTest, TheLastPointHasNoPointSoundAndTheGameOverSoundFollowsAtOnce) {
    g.humanHead->score = 4;
    g.computerHead->score = 4;
    host.sound->plays.clear();
    humanScores(g);  // 5:4 goes on
    EXPECT_EQ(host.sound->plays, std::vector<int>{SOUND_POINT});
    host.frame();
    EXPECT_EQ(g.state, MATCH_POINT);
    humanScores(g);  // 6:4
    EXPECT_EQ(g.humanHead->score, 6);
    EXPECT_EQ(host.sound->plays, std::vector<int>{SOUND_POINT});
    EXPECT_EQ(g.state, MATCH_POINT);
    host.frame();
    EXPECT_EQ(g.state, MATCH_OVER);
    EXPECT_EQ((std::vector<int>{SOUND_POINT, SOUND_GAME_OVER}), host.sound->plays);
}

TEST_F(StateTest, AResultScreenIsLaidOutAroundTheMiddle) {
    // The scene bank's result pictures and labels are 4 x 4.
    g.setState(MATCH_POINT);
    g.humanHead->score = 5;
    g.computerHead->score = 3;
    host.frame();
    ASSERT_EQ(g.state, MATCH_OVER);
    EXPECT_EQ(g.resultBanner->anchor, ANCHOR_CENTRE);
    EXPECT_EQ(g.resultBanner->x, 320 * 256);
    EXPECT_EQ(g.resultBanner->y, (240 - 4 * 4) * 256);
    EXPECT_EQ(g.resultVerdict->y, (240 - 2 * 4) * 256);
    EXPECT_EQ(g.winBonusLabel.x, (320 - 2 * 4 / 3) * 256);
    EXPECT_EQ(g.winBonusLabel.y, 240 * 256);
    EXPECT_EQ(g.timeBonusLabel.y, (240 + 2 * 4) * 256);
    EXPECT_EQ(g.totalLabel.y, (240 + 4 * 4) * 256);
    EXPECT_EQ(g.winBonusText->x, (4 / 3 + 10 + 320) * 256);
    EXPECT_EQ(g.winBonusText->y, g.winBonusLabel.y);
    EXPECT_EQ(g.totalText->y, g.totalLabel.y);
}

TEST_F(StateTest, TheComputerServesAfterSeventyFiveFrames) {
    ASSERT_EQ(g.state, MATCH_SERVE);
    ASSERT_EQ(g.serverHead, g.computerHead) << "the computer serves first";
    ASSERT_EQ(g.ball->held, 1);
    int frames = 0;
    while (g.computerHead->vy == 0 && frames < 200) {
        host.frame();
        ++frames;
    }
    EXPECT_EQ(frames, 76) << "300 at 4 a frame, then it jumps under the ball";
    EXPECT_EQ(g.computerHead->jumpHold, 2) << "the boost began in the same frame";
    // The jump reaches the ball: the serve starts the rally.
    for (int i = 0; i < 40 && g.state == MATCH_SERVE; ++i) host.frame();
    EXPECT_EQ(g.state, MATCH_RALLY);
    EXPECT_EQ(g.touchCount, 1) << "the receiving side's first touch";
    EXPECT_EQ(g.ball->held, 0);
}

// An unforced serve set-up waits until both heads stand and the ball lies
// on the sand, its centre below 19.5 px.
TEST_F(StateTest, TheServeIsSetUpOnlyOnceEverythingLiesStill) {
    struct Case {
        const char* name;
        int32_t ballY;    // 16.16
        int32_t leftUp;   // 16.16 above the left head's rest height
        bool setUp;
    };
    const Case cases[] = {
        {"ball on the sand", px(19), 0, true},
        {"ball just below 19.5 px", px(19.5) - 1, 0, true},
        {"ball at 19.5 px", px(19.5), 0, false},
        {"ball in the air", px(100), 0, false},
        {"a head sunk into the sand", px(19), -px(5), true},
        {"a head a unit above its rest", px(19), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g.setState(MATCH_SERVE);
        test::putHead(*g.leftHead, 100);
        test::putHead(*g.rightHead, 500);
        g.leftHead->worldY += c.leftUp;
        test::putBall(g, 300, 0);
        g.ball->worldY = c.ballY;
        g.resetForServe(0);
        EXPECT_EQ(g.leftHead->worldX == px(159.75), c.setUp);
        EXPECT_EQ(g.ball->held == 1, c.setUp);
    }
}

TEST_F(StateTest, OnTheHumansServeTheBallWaitsOverItsHeadUntilItJumps) {
    g.serverHead = g.humanHead;
    g.receiverHead = g.computerHead;
    g.setState(MATCH_SERVE);
    g.resetForServe(1);
    const int32_t x = g.ball->worldX, y = g.ball->worldY;
    EXPECT_EQ(x >> 16, g.humanHead->worldX >> 16) << "right above the head";
    // A minute without input: the serve waits, the ball hangs still.
    for (int i = 0; i < 2000; ++i) host.frame();
    EXPECT_EQ(g.state, MATCH_SERVE);
    EXPECT_EQ(g.ball->held, 1);
    EXPECT_EQ(g.ball->worldX, x);
    EXPECT_EQ(g.ball->worldY, y);
    // A jump under it serves.
    g.onKeyDown(keysymFromKeyCode(KEY_UP));
    for (int i = 0; i < 40 && g.state == MATCH_SERVE; ++i) host.frame();
    EXPECT_EQ(g.state, MATCH_RALLY);
    EXPECT_EQ(g.ball->held, 0);
}

// A jump boost still running when a serve is set up, boost 1 to 6 (the
// first frames of a jump, where a click on the result screen comes about
// once in 30 lost matches): the set-up puts the head on the sand, and the
// boost must end with its jump, else it lifts a server into its held ball
// during the serve wait and the rally starts with the wait still running,
// which then never falls: no computer play, no point, ever.
TEST(ServeAfterABoost, ANewMatchAfterTheComputersVictoryJumpServesAndScores) {
    for (int16_t boost = 1; boost <= 6; ++boost) {
        SCOPED_TRACE("boost " + std::to_string(boost));
        MatchHost host;
        host.settings.pointsToWin = 5;
        GGame& g = host.build();
        g.newGame();
        g.setState(MATCH_POINT);
        g.computerHead->score = 5;
        host.frame();  // the result screen: the computer's head jumps for joy
        ASSERT_EQ(g.state, MATCH_OVER);
        for (int i = 0; i < 200 && g.computerHead->jumpHold != boost; ++i) host.frame();
        ASSERT_EQ(g.computerHead->jumpHold, boost);

        g.endGame();  // a click, then the window's next tick starts the match
        g.newGame();
        ASSERT_EQ(g.serverHead, g.computerHead);
        int lifted = 0;  // frames of the 75-frame wait with the server off the sand or the ball let go
        for (int i = 0; i < 75; ++i) {
            host.frame();
            lifted += !g.computerHead->stands() || g.ball->held != 1;
        }
        EXPECT_EQ(lifted, 0) << "the server waits on the sand under the held ball";
        int points = 0;
        for (int i = 0; i < 1500 - 75; ++i) {  // 45 s in all, without input
            const uint8_t before = g.state;
            host.frame();
            points += g.state == MATCH_POINT && before != MATCH_POINT;
        }
        EXPECT_GT(points, 0) << "at " << g.leftHead->score << ":" << g.rightHead->score;
    }
}

// The human's own boost meets a serve set-up the same way: a new match
// while its victory jump runs, or a resumed match that it serves. It waits
// on the sand with the ball above it until a jump of its own serves.
TEST(ServeAfterABoost, TheHumansServeWaitsForItsOwnJump) {
    for (int16_t boost = 1; boost <= 6; ++boost) {
        SCOPED_TRACE("boost " + std::to_string(boost));
        MatchHost host;
        GGame& g = host.build();
        g.newGame();
        g.serverHead = g.humanHead;
        g.receiverHead = g.computerHead;
        g.humanHead->jumpHold = boost;
        g.setState(MATCH_SERVE);
        g.resetForServe(1);
        int lifted = 0;
        for (int i = 0; i < 400; ++i) {
            host.frame();
            lifted += !g.humanHead->stands();
        }
        EXPECT_EQ(lifted, 0) << "frames off the sand";
        ASSERT_EQ(g.state, MATCH_SERVE);
        EXPECT_EQ(g.ball->held, 1);
        g.onKeyDown(keysymFromKeyCode(KEY_UP));
        for (int i = 0; i < 40 && g.state == MATCH_SERVE; ++i) host.frame();
        EXPECT_EQ(g.state, MATCH_RALLY);
    }
}

// Each frame sends only what it repainted: while two players wait to serve,
// most frames change nothing (the ship is off with the effects), and those
// send nothing and leave the surface as it was; the others send their dirty
// rectangles, far fewer pixels than the whole window.
TEST(FramePresents, AFrameInWhichNothingChangedSendsNothing) {
    MatchHost host;
    host.settings.effects = 0;
    host.settings.humanSide = HUMAN_TWO_PLAYER;
    GGame& g = host.build();
    g.newGame();
    host.frame();  // the first frame draws the whole scene
    const OSurface& surface = *host.window.surface;
    const size_t bytes = size_t(surface.pitch) * surface.height;
    int still = 0, sent = 0;
    for (int frame = 0; frame < 60; ++frame) {
        ASSERT_EQ(g.state, MATCH_SERVE);
        const std::vector<uint8_t> before(surface.pixelMemory, surface.pixelMemory + bytes);
        const int presents = host.window.presentCount;
        const int64_t pixels = host.window.presentedPixels;
        host.frame();
        if (host.window.presentCount == presents) {
            ++still;
            EXPECT_EQ(memcmp(before.data(), surface.pixelMemory, bytes), 0) << "frame " << frame;
        } else {
            ++sent;
            EXPECT_EQ(host.window.presentCount, presents + 1) << "one present a frame";
            EXPECT_LT(host.window.presentedPixels - pixels, 640 * 480 / 20) << "frame " << frame;
        }
    }
    EXPECT_GT(still, 30);
    EXPECT_GT(sent, 0);
}

TEST_F(StateTest, TheClockRunsOnlyInTheRally) {
    // During the serve wait the clock stands.
    for (int i = 0; i < 50; ++i) host.frame();
    EXPECT_EQ(g.elapsedMillis, 0);
    EXPECT_EQ(test::shownText(g.clockMinutesText), "00");
    EXPECT_EQ(test::shownText(g.clockSecondsText), "00");

    test::startRally(g);
    test::putBall(g, 320, 420);  // high over the net, nothing touches it for a while
    for (int i = 0; i < 34; ++i) host.frame();
    EXPECT_EQ(g.elapsedMillis, 34 * 30);
    EXPECT_EQ(test::shownText(g.clockSecondsText), "01");

    // It stands during the point.
    g.setState(MATCH_POINT);
    for (int i = 0; i < 10; ++i) host.frame();
    EXPECT_EQ(g.elapsedMillis, 34 * 30);
}

TEST_F(StateTest, TheClockKeepsCountingWhenTheMillisecondReadingStartsAgain) {
    // currentMillis starts again at 0 every 2^32 microseconds (71.6 min).
    test::fakeMillis = 4294900;
    test::startRally(g);
    g.clockStartMillis = g.clockMillis();
    g.elapsedMillis = 0;
    test::putBall(g, 320, 420);
    int32_t last = -1;
    for (int i = 0; i < 8; ++i) {
        host.frame();
        if (test::fakeMillis > 4294967) test::fakeMillis -= 4294967;
        EXPECT_GT(g.elapsedMillis, last);
        last = g.elapsedMillis;
    }
    EXPECT_EQ(last, 8 * 30);
    EXPECT_EQ(g.timeBonus(), (600000 - 240) / 100);
}

// The millisecond reading stepped in a rally, while it runs or while a
// dialog holds the match (a clock that steps, or one handed in by a test):
// the match clock never goes back and never counts a step back as time, so
// that what it shows, the rally's time in the statistics and the saved
// record stay those of a match. A step forward is time that passed.
TEST_F(StateTest, ASteppedReadingNeverTakesTheClockBackOrBelowZero) {
    struct Case {
        const char* name;
        int32_t step;  // ms added to the reading
        bool paused;   // the step comes while a dialog holds the match
        int32_t lost;  // of the frame's 30 ms, what the clock does not count
    } cases[] = {
        {"back 10 minutes", -600000, false, 30},
        {"back a second", -1000, false, 30},
        {"back 10 minutes in a dialog", -600000, true, 0},
        {"forward 30 minutes", 1800000, false, -1800000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::fakeMillis = 2000000;
        g.newGame();
        test::startRally(g);
        test::putBall(g, 320, 420);  // high over the net, nothing touches it for a while
        for (int i = 0; i < 20; ++i) host.frame();
        ASSERT_EQ(g.elapsedMillis, 600);
        if (c.paused) g.pause();
        test::fakeMillis += uint32_t(c.step);
        if (c.paused) g.resume();
        for (int i = 0; i < 14; ++i) host.frame();
        ASSERT_EQ(g.state, MATCH_RALLY);
        const int32_t clock = 34 * 30 - c.lost;
        EXPECT_EQ(g.elapsedMillis, clock);
        EXPECT_EQ(test::shownText(g.clockMinutesText), (clock / 60000 < 10 ? "0" : "") + std::to_string(clock / 60000));
        EXPECT_EQ(test::shownText(g.clockSecondsText), "0" + std::to_string(clock / 1000 % 60));

        humanScores(g);
        EXPECT_EQ(host.settings.levelStats[LEVEL_NOVICE].minScoreTime, clock);
        EXPECT_EQ(host.settings.levelStats[LEVEL_NOVICE].maxScoreTime, clock);
        EXPECT_EQ(g.record.elapsedMillis, clock);
        EXPECT_TRUE(g.record.belongsToMatch(5)) << "the match can be resumed";
        host.settings.levelStats[LEVEL_NOVICE] = GLevelStats();
    }
}

// A rally that runs for longer than a statistic or a saved match may hold
// (the ball kept in the air, the clock read across its wraps): the clock
// stops there, so that the match can still be saved and resumed.
TEST_F(StateTest, TheClockStopsAtWhatASavedMatchMayHold) {
    test::startRally(g);
    for (int i = 0; i < 560; ++i) {
        test::fakeMillis = (test::fakeMillis + 2000000) % 4294967;  // half an hour a frame
        test::putBall(g, 320, 420);
        host.frame();
    }
    ASSERT_EQ(g.state, MATCH_RALLY);
    EXPECT_EQ(g.elapsedMillis, GLevelStats::VALUE_LIMIT);
    humanScores(g);
    EXPECT_EQ(host.settings.levelStats[LEVEL_NOVICE].maxScoreTime, GLevelStats::VALUE_LIMIT);
    EXPECT_TRUE(g.record.belongsToMatch(5));
}

TEST_F(StateTest, ThePointerSteersTheHumansHeadInTheRally) {
    struct Case {
        const char* name;
        uint8_t state;
        int steering;
        uint8_t side;
        uint8_t action;
        int offset;  // pointer x minus the head's centre, px
        int32_t vx;
    };
    const Case cases[] = {
        {"far to the right", MATCH_RALLY, 1, HUMAN_RIGHT, ACTION_IDLE, 100, 12800},
        {"far to the left", MATCH_RALLY, 1, HUMAN_RIGHT, ACTION_IDLE, -100, -12800},
        {"within 4 px it stops", MATCH_RALLY, 1, HUMAN_RIGHT, ACTION_IDLE, 4, 0},
        {"5 px", MATCH_RALLY, 1, HUMAN_RIGHT, ACTION_IDLE, 5, 640},
        {"across the court, not limited", MATCH_SERVE, 1, HUMAN_LEFT, ACTION_IDLE, 400, 51200},
        {"no steering without a press", MATCH_RALLY, 0, HUMAN_RIGHT, ACTION_IDLE, 100, 77},
        {"none during a point", MATCH_POINT, 1, HUMAN_RIGHT, ACTION_IDLE, 100, 77},
        {"none for a head that is not idle", MATCH_RALLY, 1, HUMAN_RIGHT, ACTION_WALK, 100, 77},
        {"none in two-player mode", MATCH_RALLY, 1, HUMAN_TWO_PLAYER, ACTION_IDLE, 100, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.settings.humanSide = c.side;
        g.applyOptions();
        g.state = c.state;
        g.countdown = c.state == MATCH_POINT ? 200 : 0;
        g.steering = c.steering;
        GHead& head = *g.humanHead;
        test::putHead(head, head.side ? 150 : 490);
        head.frame = head.baseFrame() * 256;  // the standing image, 40 px wide: centred exactly
        head.animFirst = head.baseFrame();
        head.placeSprite();
        head.action = c.action;
        head.vx = 77;
        const int centre = (head.x + host.bank.width(head.image()) * 128) >> 8;
        g.pointerX = int16_t(centre + c.offset);
        host.frame();
        EXPECT_EQ(head.vx, c.vx);
    }
}

TEST_F(StateTest, AHeldJumpGainsItsBoostForTenFrames) {
    test::startRally(g);
    test::putBall(g, 320, 420);
    GHead& head = *g.humanHead;
    head.vy = 5000;
    head.jumpHold = 1;
    int32_t vy = head.vy;
    for (int frame = 2; frame <= 12; ++frame) {
        host.frame();
        const int hold = frame % 12;
        EXPECT_EQ(head.jumpHold, hold) << "frame " << frame;
        vy += 130 * hold - 4 * 60;
        EXPECT_EQ(head.vy, vy) << "frame " << frame;
    }
}

TEST_F(StateTest, ALevelOrStageOutsideItsTableStaysInsideIt) {
    host.settings.level = 9;  // no stored record gets here; memory might
    EXPECT_EQ(g.matchLevel(), LEVEL_WORLD_CUP);
    g.stage = 7;
    EXPECT_EQ(g.computerLevel(), LEVEL_MASTER);
    g.stage = -3;
    EXPECT_EQ(g.computerLevel(), LEVEL_EASYRIDE);
    g.newGame();
    g.stage = 12;
    for (int i = 0; i < 200; ++i) host.frame();
    EXPECT_LE(g.levelMark.image(), FRAME_CUP_STAGE_MARK + 4);
    EXPECT_LE(g.cupBanner.image(), FRAME_CUP_BANNER + 4);
}

// Two computer players, one steering the human's head, play a 5-point match
// at each level with a fixed seed.
class WholeMatchTest : public ::testing::TestWithParam<int> {};

TEST_P(WholeMatchTest, FinishesWithTheWinnerTwoAhead) {
    const int level = GetParam();
    MatchHost host(1000 + uint32_t(level));
    host.settings.level = uint8_t(level);
    host.settings.pointsToWin = 5;
    GGame& g = host.build();
    g.newGame();
    int left = 0, right = 0, frames = 0;
    while (g.state != MATCH_OVER && frames < 40000) {
        const uint8_t before = g.state;
        host.robotFrame(int8_t(level));
        ++frames;
        const int dl = g.leftHead->score - left, dr = g.rightHead->score - right;
        if (dl != 0 || dr != 0) {
            // A score rises only on a point, by one, for one side.
            ASSERT_EQ(g.state, MATCH_POINT) << "frame " << frames;
            ASSERT_NE(before, MATCH_POINT);
            ASSERT_EQ(dl + dr, 1);
            ASSERT_TRUE(dl == 0 || dr == 0);
        }
        left = g.leftHead->score;
        right = g.rightHead->score;
    }
    ASSERT_EQ(g.state, MATCH_OVER) << "after " << frames << " frames at " << left << ":" << right;
    const int winner = std::max(left, right), loser = std::min(left, right);
    EXPECT_EQ(winner, std::max(5, loser + 2));
    const bool humanWon = g.humanHead->score > g.computerHead->score;
    const GLevelStats& stats = host.settings.levelStats[level];
    EXPECT_EQ(stats.gamesPlayed, 1);
    EXPECT_EQ(stats.gamesWon, humanWon ? 1 : 0);
    EXPECT_GT(stats.minScoreTime, 0);
    EXPECT_GE(stats.maxScoreTime, stats.minScoreTime);
    EXPECT_EQ(host.settings.totalScore, humanWon ? g.winBonus() + g.timeBonus() : 0);
    EXPECT_EQ(host.sound->count(SOUND_POINT), left + right - 1) << "every point but the last";
    EXPECT_EQ(host.sound->count(SOUND_GAME_OVER), 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeMatchTest, ::testing::Values(0, 1, 2, 3));

// The World Cup with the points scripted: the ball is put down on the
// losing side's half as soon as a rally starts.
class CupTest : public ::testing::Test {
protected:
    MatchHost host;
    GGame& g = host.build();
    std::vector<int> stageLevels;  // the computer's level in each stage played
    std::vector<int> banners;      // the banner images shown, in order

    void SetUp() override {
        host.settings.level = LEVEL_WORLD_CUP;
        host.settings.pointsToWin = 5;
        g.newGame();
    }
    // Plays until the match is over or the frames run out; the human loses
    // every point of lostStage and wins all the others.
    void play(int lostStage, int frameCap = 30000) {
        for (int frames = 0; frames < frameCap && g.state != MATCH_OVER; ++frames) {
            if (g.cupBanner.visible && (banners.empty() || banners.back() != g.cupBanner.image()))
                banners.push_back(g.cupBanner.image());
            if (g.state == MATCH_RALLY) {
                if (stageLevels.size() <= size_t(g.stage)) stageLevels.push_back(g.computerLevel());
                GHead* loser = g.stage == lostStage ? g.humanHead : g.computerHead;
                test::putBall(g, loser->side ? 100 : 540, 19, 0, -100);
            }
            host.robotFrame(LEVEL_MASTER);
        }
    }
};

TEST_F(CupTest, FiveStagesAtEasyRideNoviceExpertExpertMaster) {
    EXPECT_EQ(g.state, MATCH_CUP_STAGE) << "the banner of stage 0 first";
    play(-1);
    ASSERT_EQ(g.state, MATCH_OVER);
    EXPECT_EQ(g.stage, 4);
    EXPECT_EQ(stageLevels, (std::vector<int>{0, 1, 2, 2, 3}));
    EXPECT_EQ(banners, (std::vector<int>{416, 417, 418, 419, 420}));
    EXPECT_EQ(g.levelMark.image(), FRAME_CUP_STAGE_MARK + 4);
    EXPECT_EQ(g.humanHead->score, 5);
    EXPECT_EQ(g.computerHead->score, 0);
    const GLevelStats& cup = host.settings.levelStats[LEVEL_WORLD_CUP];
    EXPECT_EQ(cup.gamesPlayed, 5);
    EXPECT_EQ(cup.gamesWon, 5);
    // Each stage won 5:0 scores 15000 and a time bonus of almost 6000 (its
    // rallies are scripted short); the first replaces the mark of the first
    // point.
    EXPECT_GT(host.settings.totalScore, 5 * (15000 + 5900));
    EXPECT_LE(host.settings.totalScore, 5 * (15000 + 6000));
    EXPECT_EQ(g.resultVerdict->image(), FRAME_VERDICT_WON);
}

TEST_F(CupTest, ALostStageEndsTheCupWithTheTotalOfTheWonStages) {
    int32_t afterStage1 = 0;
    for (int frames = 0; frames < 30000 && g.state != MATCH_OVER; ++frames) {
        if (g.state == MATCH_RALLY) {
            GHead* loser = g.stage == 2 ? g.humanHead : g.computerHead;
            test::putBall(g, loser->side ? 100 : 540, 19, 0, -100);
        }
        if (g.stage == 2 && afterStage1 == 0) afterStage1 = host.settings.totalScore;
        host.robotFrame(LEVEL_MASTER);
    }
    ASSERT_EQ(g.state, MATCH_OVER);
    EXPECT_EQ(g.stage, 2);
    EXPECT_EQ(g.computerHead->score, 5);
    EXPECT_GT(afterStage1, 2 * 15000);
    EXPECT_EQ(host.settings.totalScore, afterStage1);
    EXPECT_EQ(g.resultVerdict->image(), FRAME_VERDICT_LOST);
    const GLevelStats& cup = host.settings.levelStats[LEVEL_WORLD_CUP];
    EXPECT_EQ(cup.gamesPlayed, 3);
    EXPECT_EQ(cup.gamesWon, 2);
}

TEST_F(CupTest, ANewStageStartsAtNilWithTheClockReset) {
    play(-1, 0);
    for (int frames = 0; frames < 5000 && g.state != MATCH_CUP_NEXT_STAGE; ++frames) {
        if (g.state == MATCH_RALLY) test::putBall(g, g.computerHead->side ? 100 : 540, 19, 0, -100);
        host.robotFrame(LEVEL_MASTER);
    }
    ASSERT_EQ(g.state, MATCH_CUP_NEXT_STAGE);
    EXPECT_EQ(g.stage, 1);
    EXPECT_EQ(g.leftHead->score, 0);
    EXPECT_EQ(g.rightHead->score, 0);
    EXPECT_EQ(g.elapsedMillis, 0);
    EXPECT_EQ(test::shownText(g.scoreLeftText), "0");
    EXPECT_EQ(test::shownText(g.clockMinutesText), "00");
    EXPECT_EQ(g.serverHead, g.humanHead) << "the winner of the last point serves";
    // Through the fetch and the walk back to the human's serve.
    for (int frames = 0; frames < 2000 && g.state != MATCH_SERVE; ++frames) host.frame();
    EXPECT_EQ(g.state, MATCH_SERVE);
    EXPECT_EQ(g.ball->held, 1);
    EXPECT_EQ(g.ball->worldX >> 16, 479);
}

TEST(DemoTest, ADemoMatchEndsAndTheNextBeginsWithoutTouchingTotalOrStatistics) {
    MatchHost host(12345);
    host.settings.pointsToWin = 5;
    host.settings.totalScore = 4321;
    GGame& g = host.build();
    g.newGame();
    host.settings.totalScore = 4321;
    uint8_t statsBefore[GSettings::RECORD_SIZE], statsAfter[GSettings::RECORD_SIZE];
    host.settings.write(statsBefore);
    g.startDemo();
    ASSERT_EQ(g.mode(), MODE_DEMO);
    int left = 0, right = 0, frames = 0;
    bool ended = false;
    while (frames < 60000 && !ended) {
        host.frame();
        ++frames;
        ASSERT_EQ(g.mode(), MODE_DEMO);
        if (g.leftHead->score + g.rightHead->score < left + right) {
            ended = true;
            // The finished match had a winner two ahead; the next starts at nil.
            EXPECT_EQ(std::max(left, right), std::max(5, std::min(left, right) + 2));
            EXPECT_EQ(g.state, MATCH_SERVE);
            EXPECT_EQ(g.leftHead->score + g.rightHead->score, 0);
        }
        left = g.leftHead->score;
        right = g.rightHead->score;
    }
    ASSERT_TRUE(ended) << "after " << frames << " frames at " << left << ":" << right;
    EXPECT_EQ(host.settings.totalScore, 4321);
    host.settings.write(statsAfter);
    EXPECT_EQ(memcmp(statsBefore, statsAfter, sizeof statsBefore), 0) << "statistics untouched";
    EXPECT_EQ(host.sound->count(SOUND_GAME_OVER), 0);
    // The next demo match gets under way.
    for (int i = 0; i < 400 && g.state != MATCH_RALLY; ++i) host.frame();
    EXPECT_EQ(g.state, MATCH_RALLY);
}

}  // namespace
