/*
 * Tests GBackground. It covers a 640 x 480 screen with a grid of tile clips, numbered row by row
 * from a first frame and hidden at first. setFirstFrame renumbers every tile, show sets or clears
 * their visibility, and attachTo appends them to an engine's clip list. A grid with no tiles has
 * no list, and every call on it does nothing.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/clip.h"
#include "engine/screen.h"
#include "match/background.h"

TEST(Background, GridOfTilesRowByRow) {
    // Tiles are 640 / 4 = 160 wide and 480 / 4 = 120 high, with frame and position stored times
    // 256. Worked: r = 1, c = 2 is item 6, with frame (354 + 6) * 256, x 320 * 256 and y 120 *
    // 256.
    std::unique_ptr<GBackground> b(GBackground::create(354, 4, 4, 640, 480));
    ASSERT_NE(b->tiles, nullptr);
    ASSERT_EQ(b->tiles->count, 16);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const OClip* tile = b->tiles->items[r * 4 + c];
            EXPECT_EQ(tile->frame, (354 + r * 4 + c) * 256);
            EXPECT_EQ(tile->x, 160 * c * 256);
            EXPECT_EQ(tile->y, 120 * r * 256);
            EXPECT_EQ(tile->visible, 0);
            EXPECT_EQ(tile->anchor, ANCHOR_TOP_LEFT);
        }
}

TEST(Background, FirstFrameShowAndAttach) {
    std::unique_ptr<GBackground> b(GBackground::create(354, 4, 4, 640, 480));
    b->setFirstFrame(370);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b->tiles->items[i]->frame, (370 + i) * 256) << i;
    b->show(1);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b->tiles->items[i]->visible, 1);
    b->show(0);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(b->tiles->items[i]->visible, 0);

    OEngine screen;
    OClipList clips(20);
    screen.clips = &clips;
    // Only one tile gets wasVisible set, to check that attachTo clears it on every tile it adds.
    b->tiles->items[0]->wasVisible = 1;
    b->attachTo(&screen);
    ASSERT_EQ(clips.count, 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(clips[i], b->tiles->items[i]);
        EXPECT_EQ(clips[i]->wasVisible, 0);
    }
}

TEST(Background, EmptyGridHasNoTiles) {
    // A zero count gives a null tile list, and the calls after it must leave the clip list empty.
    std::unique_ptr<GBackground> b(GBackground::create(0, 0, 4, 640, 480));
    EXPECT_EQ(b->tiles, nullptr);
    b->setFirstFrame(5);
    b->show(1);
    OEngine screen;
    OClipList clips(4);
    screen.clips = &clips;
    b->attachTo(&screen);
    EXPECT_EQ(clips.count, 0);
}
