// The computer player: the serve, the rally at each level, the score
// handicap and EasyRide's random speed.
#include <gtest/gtest.h>

#include "support/match_play.h"

namespace {

using test::MatchHost;
using test::px;

// The computer steers the right head against the left one.
class ComputerTest : public ::testing::Test {
protected:
    MatchHost host;
    GGame& g = host.build();
    GHead& me = *g.rightHead;
    GHead& other = *g.leftHead;
    uint32_t& seed = host.shared.resources.randomSeed;

    void SetUp() override {
        g.newGame();
        test::startRally(g);
        test::putHead(me, 480);
        test::putHead(other, 160);
    }
    void play(int level) { g.ball->computerPlay(&me, &other, &g, int8_t(level)); }
};

TEST_F(ComputerTest, TheServerWalksUnderTheHeldBallAndJumpsAsItArrives) {
    test::putBall(g, 380, 94);
    g.ball->held = 1;
    me.score = 0;
    other.score = 5;  // trailing: no handicap in the serve
    int frames = 0;
    while (me.vy == 0 && frames < 100) {
        play(LEVEL_EASYRIDE);
        if (me.vy == 0) {
            EXPECT_EQ(me.vx, -10000) << "full speed, frame " << frames;
            me.worldX += 4 * 12 * me.vx;  // the physics' walk of one frame
        }
        ++frames;
    }
    EXPECT_EQ(me.worldX, px(380)) << "stands exactly under the ball";
    EXPECT_EQ(me.vx, 0);
    EXPECT_EQ(me.vy, 5000);
    EXPECT_EQ(me.jumpHold, 1);

    // A server in the air does not walk; the receiving head keeps its speed.
    me.vy = 300;
    me.vx = 0;
    test::putBall(g, 400, 94);
    g.ball->held = 1;
    play(LEVEL_MASTER);
    EXPECT_EQ(me.vx, 0);
    g.ball->contactHead = nullptr;
    other.vx = 1234;
    g.ball->computerPlay(&other, &me, &g, LEVEL_MASTER);
    EXPECT_EQ(other.vx, 1234) << "the ball is over the right half: not the left head's serve";
}

TEST_F(ComputerTest, ABallBelowTheHeadsCentreStopsItAtEveryLevel) {
    for (int level = 0; level < 4; ++level) {
        test::putBall(g, 500, 25, 3000, -500);
        me.vx = 7000;
        const uint32_t before = seed;
        play(level);
        EXPECT_EQ(me.vx, 0) << level;
        EXPECT_EQ(seed, before) << "nothing drawn at level " << level;
    }
}

TEST_F(ComputerTest, HandicapByScoreSpeedsTheTrailerAndSlowsTheLeader) {
    struct Case {
        int mine, others;
        int32_t vx;
    };
    // A far, falling ball well to the left: the raw speed is the limit.
    const Case cases[] = {{0, 0, -10000},  {0, 1, -10769}, {0, 2, -11538}, {0, 9, -11538},
                          {1, 0, -9230},   {2, 0, -8461},  {12, 0, -8461}};
    for (const Case& c : cases) {
        test::putHead(me, 480);
        me.score = c.mine;
        other.score = c.others;
        test::putBall(g, 380, 400, 0, -100);
        play(LEVEL_NOVICE);
        EXPECT_EQ(me.vx, c.vx) << c.mine << ":" << c.others;
    }
}

TEST_F(ComputerTest, ExpertAndMasterGoHomeFromABallThatIsNotTheirs) {
    struct Case {
        const char* name;
        int level;
        double ballX;
        GHead* toucher;  // the ball's contactHead
        int touches;     // of the right side's run (it receives)
        bool home;
    };
    const Case cases[] = {
        {"Novice chases a ball over the other half", LEVEL_NOVICE, 200, nullptr, 0, false},
        {"Expert goes home from it", LEVEL_EXPERT, 200, nullptr, 0, true},
        {"Expert goes home from a ball the other head touches", LEVEL_EXPERT, 400, g.leftHead, 0, true},
        {"Expert plays its side's fourth touch", LEVEL_EXPERT, 400, nullptr, 3, false},
        {"Master leaves it", LEVEL_MASTER, 400, nullptr, 3, true},
        {"Master plays a third touch", LEVEL_MASTER, 400, nullptr, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::putHead(me, 475);
        test::putBall(g, c.ballX, 300, 0, -100);
        g.ball->contactHead = c.toucher;
        g.receiverHead = g.rightHead;
        g.touchCount = int16_t(c.touches);
        play(c.level);
        const int32_t homeSpeed = (px(479.25) - px(475)) >> 5;
        if (c.home) {
            EXPECT_EQ(me.vx, homeSpeed);
        } else {
            EXPECT_LT(me.vx, 0) << "toward the ball";
        }
    }
}

TEST_F(ComputerTest, MasterRunsToWhereAFallingBallComesDown) {
    // The head 10 px right of a ball far above it that drifts left.
    test::putBall(g, 470, 300, -20, -2000);
    play(LEVEL_EXPERT);
    const int32_t expert = me.vx;
    test::putHead(me, 480);
    test::putBall(g, 470, 300, -20, -2000);
    play(LEVEL_MASTER);
    const int32_t master = me.vx;
    // Both aim 8 px beside the ball, toward their wall; Master adds the
    // (269.5 px / -2000) x -20 units the ball drifts on its way down.
    EXPECT_EQ(expert, (px(478) - px(480)) >> 5);
    EXPECT_EQ(master, (px(478) - (px(269.5) / -2000) * -20 - px(480)) >> 5);
    EXPECT_LT(master, expert);

    // A ball moving only sideways gets no prediction (and no division).
    test::putHead(me, 480);
    test::putBall(g, 470, 300, -20, 0);
    play(LEVEL_MASTER);
    EXPECT_EQ(me.vx, expert);
    EXPECT_EQ(me.jumpHold, 0);
}

TEST_F(ComputerTest, NearBallsMakeItHopAndARisingBallEndsTheBoost) {
    // Falling, less than 83 px above: a hop without boost.
    test::putBall(g, 480, 100, 0, -500);
    me.jumpHold = 0;
    play(LEVEL_NOVICE);
    EXPECT_EQ(me.vy, 5000);
    EXPECT_EQ(me.jumpHold, 0);

    // Rising and near: the running boost ends, no hop.
    test::putHead(me, 480);
    me.jumpHold = 6;
    test::putBall(g, 480, 150, 0, 800);
    play(LEVEL_NOVICE);
    EXPECT_EQ(me.jumpHold, 0);
    EXPECT_EQ(me.vy, 0);

    // Falling and near with a boost running: the boost goes on.
    me.jumpHold = 6;
    me.worldY = px(80);
    test::putBall(g, 480, 300, 0, -800);
    play(LEVEL_NOVICE);
    EXPECT_EQ(me.jumpHold, 6);
}

TEST_F(ComputerTest, RandomJumpsUnderAFallingBallFarAbove) {
    struct Case {
        int level;
        double headX;
        int oddsOneIn;
    };
    // Levels 0-2: 1 in 50 anywhere; Master: 1 in 14 at 330 px, 1 in 126 at 610 px.
    const Case cases[] = {{LEVEL_NOVICE, 480, 50}, {LEVEL_EXPERT, 610, 50}, {LEVEL_MASTER, 330, 14},
                          {LEVEL_MASTER, 610, 126}};
    for (const Case& c : cases) {
        int jumps = 0;
        const int trials = 20000;
        for (int i = 0; i < trials; ++i) {
            test::putHead(me, c.headX);
            test::putBall(g, c.headX, 400, 0, -300);
            play(c.level);
            jumps += me.vy == 5000 && me.jumpHold == 1;
        }
        const double expected = double(trials) / c.oddsOneIn;
        EXPECT_NEAR(jumps, expected, expected * 0.25) << "level " << c.level << " at " << c.headX;
    }
    // A rising ball never starts one.
    test::putBall(g, 480, 400, 0, 300);
    for (int i = 0; i < 500; ++i) {
        test::putHead(me, 480);
        play(LEVEL_MASTER);
        ASSERT_EQ(me.vy, 0);
    }
}

TEST_F(ComputerTest, EasyRideWalksAtARandomPartOfItsSpeed) {
    int slowest = 10000, fastest = 0;
    for (int i = 0; i < 2000; ++i) {
        test::putHead(me, 480);
        test::putBall(g, 380, 400, 0, -100);
        play(LEVEL_EASYRIDE);
        ASSERT_LE(me.vx, -2500) << "at least a quarter";
        ASSERT_GE(me.vx, -10000) << "at most all of it";
        slowest = std::min(slowest, -me.vx);
        fastest = std::max(fastest, -me.vx);
    }
    EXPECT_LT(slowest, 2700);
    EXPECT_GT(fastest, 9800);
}

TEST_F(ComputerTest, LevelsAndHeightsOutsideThePlayStayDefined) {
    // A level past the four plays as Master, below them as EasyRide.
    test::putBall(g, 200, 300, 0, -100);
    test::putHead(me, 475);
    play(9);
    EXPECT_EQ(me.vx, (px(479.25) - px(475)) >> 5) << "Master goes home";
    play(-4);
    EXPECT_LT(me.vx, 0) << "EasyRide chases";
    // A head as high as the ceiling or above (never reached in play) aims as
    // from a pixel below it instead of dividing by nothing or by a negative
    // height. One half pixel from the net, with the ball 10 px toward the
    // net and 50 px above: the aim is (83 x 1 / height left) x 8192, and
    // Novice closes (aim - 10 px) >> 6 of the distance.
    struct Case {
        double headY;
        int32_t vx;
    };
    const Case cases[] = {
        {443, ((83 / 2) * 8192 - px(10)) >> 6},  // two pixels below: -4992
        {444, (83 * 8192 - px(10)) >> 6},        // one pixel below: 384
        {445, (83 * 8192 - px(10)) >> 6},        // at the ceiling: as from 444
        {460, (83 * 8192 - px(10)) >> 6},        // above it: the same
    };
    for (const Case& c : cases) {
        test::putHead(me, 320);
        me.worldY = px(c.headY);
        test::putBall(g, 310, c.headY + 50, 0, -100);
        play(LEVEL_NOVICE);
        EXPECT_EQ(me.vx, c.vx) << "head at " << c.headY << " px";
    }
}

}  // namespace
