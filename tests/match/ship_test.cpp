#include <gtest/gtest.h>

#include "match/ship.h"
#include "support/sprites.h"

namespace {

class ShipTest : public ::testing::Test {
protected:
    OResourceBank bank;
    test::SpriteResources shared;
    GShip ship;

    void SetUp() override { test::fillSpriteBank(bank); }

    // Ticks until the next crossing starts; returns the ticks it took.
    int crossing() {
        const int32_t startFrame = ship.frame, startY = ship.y, speed = ship.speed;
        for (int ticks = 1; ticks < 20000; ++ticks) {
            const int32_t before = ship.x;
            ship.onTick();
            if (ship.frame != startFrame) return ticks;
            EXPECT_EQ(ship.y, startY);
            if (ship.x != before + speed) {
                ADD_FAILURE() << "moved from " << before << " to " << ship.x;
                return -1;
            }
        }
        return -1;
    }
};

}  // namespace

TEST_F(ShipTest, FirstCrossingIsRightwardFromJustOffTheLeftEdge) {
    EXPECT_EQ(ship.subPixel, 1);
    EXPECT_EQ(ship.speed, 0);
    shared.settings.effects = 1;
    ship.reset(&shared.resources, &bank);
    EXPECT_EQ(ship.visible, 1);
    EXPECT_EQ(ship.frame, FRAME_SHIP_RIGHTWARD * 256);
    EXPECT_EQ(ship.x, -test::SHIP_RIGHTWARD_WIDTH * 256);
    EXPECT_EQ(ship.y, 210 * 256);
    EXPECT_EQ(ship.speed, 64);
}

TEST_F(ShipTest, CrossingsAlternateRightAndLeft) {
    shared.settings.effects = 1;
    ship.reset(&shared.resources, &bank);

    // Rightward at a quarter pixel a frame until one image width past the
    // right edge: from -90 px to beyond 730 px.
    EXPECT_EQ(crossing(), (640 + 2 * test::SHIP_RIGHTWARD_WIDTH) * 4 + 2);
    EXPECT_EQ(ship.frame, FRAME_SHIP_LEFTWARD * 256);
    EXPECT_EQ(ship.x, 640 * 256);
    EXPECT_EQ(ship.y, 167 * 256);
    EXPECT_EQ(ship.speed, -32);

    // Leftward at an eighth of a pixel until its right edge has passed the
    // left border: from 640 px to below -100 px.
    EXPECT_EQ(crossing(), (640 + test::SHIP_LEFTWARD_WIDTH) * 8 + 2);
    EXPECT_EQ(ship.frame, FRAME_SHIP_RIGHTWARD * 256);
    EXPECT_EQ(ship.x, -test::SHIP_RIGHTWARD_WIDTH * 256);
    EXPECT_EQ(ship.y, 210 * 256);
    EXPECT_EQ(ship.speed, 64);
}

TEST_F(ShipTest, EffectsSwitchTakesHoldAtEachCrossing) {
    shared.settings.effects = 0;
    ship.reset(&shared.resources, &bank);
    EXPECT_EQ(ship.visible, 0);
    EXPECT_EQ(ship.speed, 64);  // it sails on unseen

    shared.settings.effects = 1;
    ship.onTick();
    EXPECT_EQ(ship.visible, 0);
    crossing();
    EXPECT_EQ(ship.visible, 1);

    shared.settings.effects = 2;  // only 1 means on
    crossing();
    EXPECT_EQ(ship.visible, 0);
}

TEST_F(ShipTest, MissingImagesMeasureNothing) {
    OResourceBank small;
    test::fillSpriteBank(small, 400);
    shared.settings.effects = 1;
    ship.reset(&shared.resources, &small);
    EXPECT_EQ(ship.x, 0);
    EXPECT_EQ(crossing(), 640 * 4 + 2);

    GShip alone;  // no shared record: nothing to show it by
    alone.reset(nullptr, nullptr);
    EXPECT_EQ(alone.visible, 0);
    EXPECT_EQ(alone.x, 0);
    alone.onTick();
    EXPECT_EQ(alone.x, 64);
}
