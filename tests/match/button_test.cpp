/*
 * Tests GButton. setup places a hidden clip at a frame and a pixel position, both stored times
 * 256. setState(2) shows it and setState(1) hides it. hitTest checks a point against the size of
 * the button's picture in a resource bank, and attachTo appends the button to an engine's clip
 * list. The fixture fills the bank with five 1 x 1 images, so the 12 x 9 picture is image 5.
 */
#include <gtest/gtest.h>

#include "engine/bank.h"
#include "engine/screen.h"
#include "match/button.h"
#include "support/fixtures.h"

namespace {

class ButtonTest : public ::testing::Test {
protected:
    OResourceBank bank;
    GButton button;
    void SetUp() override {
        for (int i = 0; i < 5; ++i) bank.addImage(test::makeImage(IMAGE_OPAQUE, 1, 1));
        bank.addImage(test::makeImage(IMAGE_OPAQUE, 12, 9));  // image 5
        button.setup(5, 10, 8);
    }
};

}  // namespace

TEST_F(ButtonTest, SetupPlacesItHidden) {
    EXPECT_EQ(button.frame, 5 * 256);
    EXPECT_EQ(button.x, 10 * 256);
    EXPECT_EQ(button.y, 8 * 256);
    EXPECT_EQ(button.state, 0);
    EXPECT_EQ(button.visible, 0);
    button.setState(2);
    EXPECT_EQ(button.visible, 1);
    button.setState(1);
    EXPECT_EQ(button.visible, 0);
}

// The 12 x 9 picture covers columns 10-21 and rows 8-16.
TEST_F(ButtonTest, HitTestOnThePicture) {
    struct Case {
        int16_t x, y;
        bool hit;
    } cases[] = {
        {10, 7, false},  // just above the top row
        {10, 8, true},   {21, 16, true},  // top-left and bottom-right pixels
        {9, 8, false},   {22, 16, false}, {21, 17, false},
    };
    for (const Case& c : cases) EXPECT_EQ(button.hitTest(c.x, c.y, &bank), c.hit) << c.x << "," << c.y;
    // Without a bank there is nothing to test against, so even the top-left pixel misses.
    EXPECT_FALSE(button.hitTest(10, 8, nullptr));
}

TEST_F(ButtonTest, NoHitWithoutAPicture) {
    button.setup(-1, 0, 0);  // a negative frame is never hit
    EXPECT_FALSE(button.hitTest(0, 0, &bank));
    button.setup(999, 0, 0);  // nor a missing picture
    EXPECT_FALSE(button.hitTest(0, 0, &bank));
}

TEST_F(ButtonTest, AttachAppends) {
    OEngine screen;
    OClipList clips(4);
    screen.clips = &clips;
    button.attachTo(&screen);
    ASSERT_EQ(clips.count, 1);
    EXPECT_EQ(clips[0], &button);
}
