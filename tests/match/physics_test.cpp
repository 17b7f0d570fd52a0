// The court's physics: gravity, the sand, rebounds off heads and segments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "support/match_play.h"

namespace {

using test::MatchHost;
using test::world;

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
    EXPECT_NEAR(g.ball->worldX, world(200), world(10));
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
    head.worldY = world(100);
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
    EXPECT_LE(lowest, world(22.5));
    EXPECT_GE(lowest, world(20.5));
    // ... and rises back at 0.18 px a sub-step, the last step cut at the rest height.
    ASSERT_GE(rises.size(), 40u);
    for (size_t i = 0; i + 1 < rises.size(); ++i) EXPECT_EQ(rises[i], 11915);
    EXPECT_LE(rises.back(), 11915);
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
        for (; g.ball->worldY >= world(200) && steps < 1000; ++steps) {
            g.physicsStep(LEVEL_NOVICE);
            largestChange = std::max(largestChange, std::abs(g.ball->vx - before));
            before = g.ball->vx;
        }
        EXPECT_LT(steps, 1000) << "it leaves the top";
        EXPECT_LT(largestChange, 50);
        const int32_t fromNet = g.ball->worldX - world(319.5);
        EXPECT_GT(offset < 0 ? -fromNet : fromNet, world(15)) << "on the side it leaned to";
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
        t.x.push_back(mirrored ? world(639) - g.ball->worldX : g.ball->worldX);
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
        EXPECT_LT(worstX, world(4)) << "x apart by " << worstX / 65536.0 << " px";
        EXPECT_LT(worstY, world(4)) << "y apart by " << worstY / 65536.0 << " px";
        EXPECT_NEAR(left.vx.back(), right.vx.back(), 300);
        EXPECT_NEAR(left.vy.back(), right.vy.back(), 300);
    }
}

}  // namespace
