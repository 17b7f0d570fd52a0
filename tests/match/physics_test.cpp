// The court's physics: gravity, the sand, rebounds off heads and segments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/match_play.h"

namespace {

using test::MatchHost;
using test::px;

constexpr int32_t GROUND = 19 * 65536;  // centre of a ball lying on the sand

// A court where nothing scores: the rules see a state without a rally.
class PhysicsTest : public ::testing::Test {
protected:
    MatchHost host;
    GGame& g = host.build();
    void SetUp() override {
        g.newGame();
        g.state = MATCH_IDLE;
        test::putHead(*g.leftHead, 30);
        test::putHead(*g.rightHead, 610);
    }
    void subSteps(int n) {
        for (int i = 0; i < n; ++i) g.physicsStep(LEVEL_NOVICE);
    }
};

TEST_F(PhysicsTest, ADroppedBallBouncesLowerEachTimeAndComesToRest) {
    test::putBall(g, 200, 300);
    std::vector<int32_t> falling, rising;  // speeds into and out of each bounce
    int32_t before = 0;
    for (int i = 0; i < 1000; ++i) {
        before = g.ball->vy - 60;  // the speed it meets the sand with
        g.physicsStep(LEVEL_NOVICE);
        if (g.ball->vy > 0 && before < 0) {
            falling.push_back(before);
            rising.push_back(g.ball->vy);
        }
        ASSERT_GE(g.ball->worldY, GROUND) << "never below the sand";
    }
    ASSERT_GE(falling.size(), 2u);
    for (size_t i = 0; i < falling.size(); ++i) {
        SCOPED_TRACE(i);
        // About two thirds of the speed is lost at each bounce.
        const double kept = double(rising[i]) / -falling[i];
        EXPECT_GT(kept, 0.30);
        EXPECT_LT(kept, 0.36);
        if (i > 0) {
            EXPECT_LT(-falling[i], -falling[i - 1]);
        }
    }
    // A bounce that leaves no more than 60 ends on the sand.
    EXPECT_EQ(g.ball->worldY, GROUND);
    EXPECT_EQ(g.ball->vy, 0);
    EXPECT_EQ(g.ball->vx, 0);
    // The ground's nearest point is found in steps of about a quarter pixel,
    // so the bounces lean a little to the side.
    EXPECT_NEAR(g.ball->worldX, px(200), px(10));
    subSteps(100);
    EXPECT_EQ(g.ball->worldY, GROUND) << "and stays there";
    EXPECT_EQ(g.ball->vy, 0);
}

TEST_F(PhysicsTest, ABallRollingOnTheSandKeepsAQuarterOfItsSpeedASubStep) {
    for (int32_t start : {4000, -4000, 30000}) {
        SCOPED_TRACE(start);
        test::putBall(g, 200, 19, start, 0);
        int32_t speed = start;
        for (int i = 0; i < 10; ++i) {
            g.physicsStep(LEVEL_NOVICE);
            speed = (speed + 1) >> 2;
            EXPECT_EQ(g.ball->vx, speed) << "sub-step " << i;
            EXPECT_EQ(g.ball->spin, -g.ball->vx);
            EXPECT_EQ(g.ball->vy, 0);
            EXPECT_EQ(g.ball->worldY, GROUND);
        }
        EXPECT_EQ(g.ball->vx, 0) << "and stops";
    }
}

TEST_F(PhysicsTest, ALandingHeadSinksIntoTheSandAndRisesBack) {
    GHead& head = *g.leftHead;
    head.worldY = px(100);
    int32_t lowest = head.worldY;
    std::vector<int32_t> rises;  // height gained in each sub-step after the landing
    for (int i = 0; i < 400; ++i) {
        const int32_t before = head.worldY;
        g.physicsStep(LEVEL_NOVICE);
        if (head.worldY < lowest) lowest = head.worldY;
        if (head.worldY > before) rises.push_back(head.worldY - before);
    }
    EXPECT_EQ(head.worldY, head.restHeight) << "back at its rest height";
    EXPECT_EQ(head.vy, 0);
    // It sinks about 8 px below its rest height of 30.5 px ...
    EXPECT_LE(lowest, px(22.5));
    EXPECT_GE(lowest, px(20.5));
    // ... and rises back at 0.18 px a sub-step, the last step cut at the rest height.
    ASSERT_GE(rises.size(), 40u);
    for (size_t i = 0; i + 1 < rises.size(); ++i) EXPECT_EQ(rises[i], 11915);
    EXPECT_LE(rises.back(), 11915);
}

// One sub-step into a single contact, worked out by hand from the rebound's
// formulas: the ball's speed, spin and turn afterwards. Each comment gives
// the contact's normal e (quarter pixels), K, the normal part p, the
// tangential part with the surface speed t', the normal change n, the
// friction change f and, where friction is limited, the factor h. A head
// meets the ball before it moves; a segment after, with gravity taken off
// its vertical speed.
struct Rebound {
    const char* name;
    bool offHead;  // else off a segment
    double ballX, ballY;
    int32_t vx, vy, spin;
    double headX;    // the left head, standing (the right one stays at 610)
    int32_t headVx;  // its speed, which gives the spin term
    int level;
    int32_t vxAfter, vyAfter, spinAfter, angleAfter;
};

const Rebound kRebounds[] = {
    // e (40, -118), K 256000, p (659, -1945), t' (-159, -55), n (-1318, 3890), f (45, 15).
    {"a head, the ball falling beside its top", true, 150, 60, 500, -2000, 0, 160, 0, LEVEL_NOVICE, -773, 1845, 90, -9},
    // e (8, -158), K 79400, p (25, -501), t' (3975, 201), n (-50, 1002),
    // f (-1135, -57) limited by h 225 to (-998, -50).
    {"a head grazed by a fast ball: friction limited", true, 158, 70, 4000, -300, 0, 160, 0, LEVEL_NOVICE, 2952, 592,
     -2379, 239},
    // The head walks left at 2000: spin term (4 x -2000) >> 1 = -4000, L -1000;
    // w (2500, -2000), e (39, -118), K 333500, p (842, -2547), t' (948, 313),
    // n (-1684, 5094), f (-270, -89).
    {"a walking head and a spinning ball at Expert", true, 150, 60, 500, -2000, 3000, 160, -2000, LEVEL_EXPERT, -1454,
     2945, 2467, -247},
    // e (-76, 0), K 228000, p (-3000, 0), t' (0, 940), n (4000, 0), f (0, -268).
    {"the left wall", false, 19.5, 200, -3000, 1000, 0, 30, 0, LEVEL_NOVICE, 1000, 672, 636, 0},
    // As above with L 4000: t' (0, -2860), f (0, 817); the turn is taken
    // before the contact: -(4000 x 84) / 836.
    {"the left wall, a spinning ball", false, 19.5, 200, -3000, 1000, 4000, 30, 0, LEVEL_NOVICE, 1000, 1757, 2060,
     -401},
    // The ground's nearest point lies a little behind the ball: e (-1, -75),
    // K 115000, p (-20, -1533), t' (2020, -27), n (26, 2044), f (-577, 7).
    {"the ground", false, 200, 19, 2000, -1500, 0, 30, 0, LEVEL_NOVICE, 1449, 491, -1427, 0},
    // As above with L -6000: t' (-3901, 51), f (1114, -14).
    {"the ground, a ball spinning faster than it rolls", false, 200, 19, 2000, -1500, -6000, 30, 0, LEVEL_NOVICE, 3140,
     470, -3255, 602},
    // e (-1, 79), K 20860, p (-3, 264), t' (6003, 76), n (4, -352),
    // f (-1715, -21) limited by h 50 to (-335, -4).
    {"the ceiling grazed: friction limited", false, 200, 425.2, 6000, 400, 0, 30, 0, LEVEL_NOVICE, 5669, -16, 828, 0},
    // e (78, 0), K 234000, p (3000, 0), L 2000: t' (0, 2390), n (-4000, 0), f (0, -682).
    {"the net band's side, a spinning ball", false, 299.5, 150, 3000, 500, 2000, 30, 0, LEVEL_NOVICE, -1000, -242, 338,
     -200},
    // The band's top end: e (18, -76), K 46160, p (136, -575), t' (64, 15),
    // n (-181, 766), f (-18, -4).
    {"the net band's top", false, 315, 227, 200, -500, 0, 30, 0, LEVEL_NOVICE, 1, 202, -44, 0},
};

TEST_F(PhysicsTest, ReboundsGiveTheHandComputedSpeedsAndSpin) {
    for (const Rebound& r : kRebounds) {
        SCOPED_TRACE(r.name);
        test::putHead(*g.leftHead, r.headX);
        g.leftHead->vx = r.headVx;
        test::putHead(*g.rightHead, 610);
        test::putBall(g, r.ballX, r.ballY, r.vx, r.vy);
        g.ball->spin = r.spin;
        g.ball->angle = 0;
        g.physicsStep(r.level);
        EXPECT_EQ(g.ball->contactHead, r.offHead ? g.leftHead : nullptr);
        EXPECT_EQ(g.ball->vx, r.vxAfter);
        EXPECT_EQ(g.ball->vy, r.vyAfter);
        EXPECT_EQ(g.ball->spin, r.spinAfter);
        EXPECT_EQ(g.ball->angle, r.angleAfter);
    }
}

TEST_F(PhysicsTest, AHeadSteeredFastByThePointerSendsTheBallAwayWithoutWrapping) {
    // The pointer steers a head at 128 a pixel of distance: across the
    // court that is eight times the walking speed, and the rebound's
    // products pass 32 bits.
    g.state = MATCH_RALLY;
    g.countdown = 0;
    test::putHead(*g.rightHead, 470);
    g.rightHead->vx = -80000;
    test::putBall(g, 420, 40, 0, 0);
    g.subStepsSinceTouch = 100;
    g.physicsStep(LEVEL_WORLD_CUP);
    ASSERT_EQ(g.ball->contactHead, g.rightHead);
    EXPECT_LT(g.ball->vx, -100000) << "away from the head, at about twice its speed";
    EXPECT_GT(g.ball->vx, -200000);
}

TEST_F(PhysicsTest, ABallRestingBesideTheNetLineRollsOffTheBandTopByItself) {
    // Off the net line the band's top leans the ball over: its rolling
    // speed grows a little each sub-step until it drops beside the net.
    // Nothing kicks it, however long it stays on the top.
    for (double offset : {0.2, 0.5, 1.5, -0.2, -0.5, -1.5}) {
        SCOPED_TRACE(offset);
        test::putBall(g, 319.5 + offset, 228);
        int32_t before = 0, largestChange = 0;
        int steps = 0;
        for (; g.ball->worldY >= px(200) && steps < 1000; ++steps) {
            g.physicsStep(LEVEL_NOVICE);
            largestChange = std::max(largestChange, std::abs(g.ball->vx - before));
            before = g.ball->vx;
        }
        EXPECT_LT(steps, 1000) << "it leaves the top";
        EXPECT_LT(largestChange, 50);
        const int32_t fromNet = g.ball->worldX - px(319.5);
        EXPECT_GT(offset < 0 ? -fromNet : fromNet, px(15)) << "on the side it leaned to";
    }
}

// One scenario on the left, and its mirror image on the right.
struct Scene {
    const char* name;
    double ballX, ballY;
    int32_t vx, vy, spin;
    double leftX, rightX;  // the heads, standing
    int32_t leftVx;        // the left head's speed (the right one's is mirrored)
};

const Scene kScenes[] = {
    {"a ball thrown at the left wall", 100, 200, -6000, 2000, 0, 60, 580, 0},
    {"a ball dropped on a head beside its centre", 175, 150, 0, 0, 0, 160, 480, 0},
    {"a ball thrown at the net band", 250, 150, 8000, 1000, 0, 60, 580, 0},
    {"a lob over the net", 150, 100, 5000, 9000, 0, 60, 580, 0},
    {"a head walking into a falling ball", 180, 150, 0, -1000, 0, 120, 480, 10000},
    {"a spinning ball under the ceiling", 200, 380, 3000, 6000, 5000, 60, 580, 0},
    {"a ball rolling toward the net", 200, 19, 20000, 0, -20000, 60, 580, 0},
};

struct Track {
    std::vector<int32_t> x, y, vx, vy;
    int leftContacts = 0, rightContacts = 0;
};

Track run(const Scene& s, bool mirrored) {
    MatchHost host;
    GGame& g = host.build();
    g.newGame();
    g.state = MATCH_IDLE;
    const double mirror = mirrored ? -1 : 1;
    auto at = [&](double x) { return mirrored ? 639 - x : x; };
    test::putHead(*g.leftHead, mirrored ? at(s.rightX) : s.leftX);
    test::putHead(*g.rightHead, mirrored ? at(s.leftX) : s.rightX);
    (mirrored ? g.rightHead : g.leftHead)->vx = int32_t(mirror * s.leftVx);
    test::putBall(g, at(s.ballX), s.ballY, int32_t(mirror * s.vx), s.vy);
    g.ball->spin = int32_t(mirror * s.spin);
    Track t;
    for (int i = 0; i < 300; ++i) {
        g.physicsStep(LEVEL_NOVICE);
        g.ball->keepInCourt();
        t.x.push_back(mirrored ? px(639) - g.ball->worldX : g.ball->worldX);
        t.y.push_back(g.ball->worldY);
        t.vx.push_back(int32_t(mirror * g.ball->vx));
        t.vy.push_back(g.ball->vy);
        const GHead* own = mirrored ? g.rightHead : g.leftHead;
        if (g.ball->contactHead) (g.ball->contactHead == own ? t.leftContacts : t.rightContacts) += 1;
    }
    return t;
}

TEST(MirrorTest, MirroredScenesGiveMirroredOutcomes) {
    for (const Scene& s : kScenes) {
        SCOPED_TRACE(s.name);
        const Track left = run(s, false), right = run(s, true);
        EXPECT_EQ(left.leftContacts, right.leftContacts);
        EXPECT_EQ(left.rightContacts, right.rightContacts);
        int32_t worstX = 0, worstY = 0;
        for (size_t i = 0; i < left.x.size(); ++i) {
            worstX = std::max(worstX, std::abs(left.x[i] - right.x[i]));
            worstY = std::max(worstY, std::abs(left.y[i] - right.y[i]));
        }
        // The integer arithmetic is not quite symmetric (a shift rounds
        // toward minus infinity, and the nearest point of the ground and of
        // the ceiling is found in coarse steps from their left end), so the
        // two runs part by a few pixels over 75 frames, never by more.
        EXPECT_LT(worstX, px(4)) << "x apart by " << worstX / 65536.0 << " px";
        EXPECT_LT(worstY, px(4)) << "y apart by " << worstY / 65536.0 << " px";
        EXPECT_NEAR(left.vx.back(), right.vx.back(), 300);
        EXPECT_NEAR(left.vy.back(), right.vy.back(), 300);
    }
}

}  // namespace
