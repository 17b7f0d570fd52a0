/*
 * Tests GBall. setState sets the held flag rather than the clip's state. Each tick wraps the angle
 * into 0 to 65535 and picks one of four ball frames from it. keepInCourt clamps the world
 * position, sends an outward speed back at an eighth and places the sprite on the screen. rollTo
 * rolls a ball that is not moving vertically, and the shadow shifts with the height. px converts
 * pixels to world units.
 */
#include <gtest/gtest.h>

#include <climits>

#include "match/ball.h"
#include "support/sprites.h"

using test::px;

TEST(Ball, NewBallIsFreeVisibleAndCentred) {
    GBall ball;
    EXPECT_EQ(ball.visible, 1);
    EXPECT_EQ(ball.anchor, ANCHOR_CENTRE);
    EXPECT_EQ(ball.drawMode, DRAW_IMAGE_KIND);
    EXPECT_EQ(ball.contactHead, nullptr);
    ball.setState(1);
    EXPECT_EQ(ball.held, 1);
    EXPECT_EQ(ball.state, 0);  // the clip's own state byte stays unused
    ball.setState(0);
    EXPECT_EQ(ball.held, 0);
}

TEST(Ball, AngleChoosesOneOfFourFrames) {
    struct Case {
        int32_t angle, kept;
        int frame;  // offset from FRAME_BALL
    };
    // The kept angle is the input modulo 65536, and the frame is (kept / 4096) % 4. Worked: -1
    // keeps 65535, 65535 / 4096 = 15, and 15 % 4 = 3.
    const Case cases[] = {
        {0, 0, 0},           {4095, 4095, 0},   {4096, 4096, 1},     {8192, 8192, 2},
        {12288, 12288, 3},   {16384, 16384, 0}, {-1, 65535, 3},      {65536, 0, 0},
        {65536 + 4096, 4096, 1},  {-65536 - 8192, 57344, 2}, {INT32_MIN, 0, 0}, {INT32_MAX, 65535, 3},
    };
    for (const Case& c : cases) {
        GBall ball;
        ball.angle = c.angle;
        ball.onTick();
        EXPECT_EQ(ball.angle, c.kept) << c.angle;
        EXPECT_EQ(ball.frame, (FRAME_BALL + c.frame) * 256) << c.angle;
    }
}

TEST(Ball, KeepInCourtHoldsTheCentreAndSendsBackAnEighth) {
    struct Case {
        double x, y;
        int32_t vx, vy;
        double keptX, keptY;
        int32_t keptVx, keptVy;
        int spriteX, spriteY;
    };
    // World x is held to 0 to 639 and y to 0 to 445. An outward speed v becomes -(v >> 3), with 7
    // added first when v is negative. The sprite x stays within 20 to 620 and the sprite y within
    // 20 to 426, counting down from 445 (world y 100 gives 345).
    const Case cases[] = {
        {-10, 100, -800, 0, 0, 100, 100, 0, 20, 345},      // -((-800 + 7) >> 3)
        {650, 100, 800, 0, 639, 100, -100, 0, 620, 345},   // -(800 >> 3)
        {-10, 100, 800, 0, 0, 100, 800, 0, 20, 345},       // already coming back
        {300, -5, 0, -8, 300, 0, 0, 1, 300, 426},          // a small one still turns round
        {300, 450, 0, 16, 300, 445, 0, -2, 300, 20},
        {300, 450, 0, 7, 300, 445, 0, 0, 300, 20},
        {300.5, 200.25, -3, 5, 300.5, 200.25, -3, 5, 300, 245},  // inside: untouched
        {10, 440, 0, 0, 10, 440, 0, 0, 20, 20},            // the sprite stays on the screen
        {630, 3, 0, 0, 630, 3, 0, 0, 620, 426},
    };
    for (const Case& c : cases) {
        GBall ball;
        ball.worldX = px(c.x);
        ball.worldY = px(c.y);
        ball.vx = c.vx;
        ball.vy = c.vy;
        ball.keepInCourt();
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(ball.worldX, px(c.keptX));
        EXPECT_EQ(ball.worldY, px(c.keptY));
        EXPECT_EQ(ball.vx, c.keptVx);
        EXPECT_EQ(ball.vy, c.keptVy);
        EXPECT_EQ(ball.x, c.spriteX * 256);
        EXPECT_EQ(ball.y, c.spriteY * 256);
    }

    GBall extreme;
    extreme.worldX = INT32_MIN;
    extreme.worldY = INT32_MAX;
    extreme.vx = INT32_MIN;
    extreme.vy = INT32_MAX;
    // Worked: -((INT32_MIN + 7) >> 3) = 268435456 and -(INT32_MAX >> 3) = -268435455.
    extreme.keepInCourt();
    EXPECT_EQ(extreme.worldX, 0);
    EXPECT_EQ(extreme.worldY, px(445));
    EXPECT_EQ(extreme.vx, 268435456);
    EXPECT_EQ(extreme.vy, -268435455);
}

TEST(Ball, RollToMovesOnlyABallThatDoesNotMoveVertically) {
    struct Case {
        int32_t vy, fromTarget;
        bool arrived;
        int32_t vx, spin;
    };
    // The ball arrives when fromTarget >> 5 lies within plus or minus 30000: 960031 >> 5 = 30000
    // arrives, while -960001 >> 5 = -30001 does not. Otherwise vx is capped at 30000 toward the
    // target and spin takes the opposite sign.
    const Case cases[] = {
        {0, 960000, true, 0, 0},          // d = 30000: within about 14.65 px
        {0, 960031, true, 0, 0},
        {0, 960032, false, 30000, -30000},
        {0, -960000, true, 0, 0},
        {0, -960001, false, -30000, 30000},
        {-60, 5, false, 77, 88},          // falling or rising: nothing changes
        {1, 960032, false, 77, 88},
    };
    for (const Case& c : cases) {
        GBall ball;
        ball.worldX = px(300);
        ball.vy = c.vy;
        ball.vx = 77;
        ball.spin = 88;
        const int32_t target = ball.worldX + c.fromTarget;
        SCOPED_TRACE(testing::Message() << "vy " << c.vy << " from " << c.fromTarget);
        EXPECT_EQ(ball.rollTo(target), c.arrived);
        EXPECT_EQ(ball.vx, c.vx);
        EXPECT_EQ(ball.spin, c.spin);
        EXPECT_EQ(ball.worldX, c.arrived ? target : px(300));
        EXPECT_EQ(ball.vy, c.vy);
    }
    GBall far;
    far.worldX = INT32_MIN;
    // Even from one end of the range to the other it heads right at the capped 30000.
    EXPECT_FALSE(far.rollTo(INT32_MAX));
    EXPECT_EQ(far.vx, 30000);
}

TEST(Ball, ShadowFollowsAQuarterOfTheHeight) {
    struct Case {
        double x, y;
        int16_t sx, sy;
    };
    // With q the whole pixels above 19 divided by 4 and rounded down, the shadow is at x + 3q and
    // 426 - q. Worked: at y 300, q = 281 / 4 = 70, giving 400 + 210 and 356.
    const Case cases[] = {
        {159.75, 19, 159, 426},       // lying on the sand
        {159.75, 119, 159 + 75, 401}, // 100 px up: a quarter is 25
        {400, 21.5, 400, 426},        // less than 4 px up
        {400, 300, 400 + 210, 356},
    };
    for (const Case& c : cases) {
        GBall ball;
        ball.worldX = px(c.x);
        ball.worldY = px(c.y);
        EXPECT_EQ(ball.shadowX(), c.sx) << c.y;
        EXPECT_EQ(ball.shadowY(), c.sy) << c.y;
    }
}
