/*
 * Checks how ORectList merges added rectangles. Two merge only when they share a pixel, because
 * coordinates are inclusive. A merged box is checked again against the rectangles already listed.
 * A full list drops only a rectangle that meets none of its entries. addTouching grows a rectangle
 * by one pixel on each side before adding it, and OClipList's append refuses entries beyond its
 * capacity.
 */
#include <gtest/gtest.h>

#include "engine/rect.h"

TEST(RectList, SharedColumnMergesAdjacentColumnsDoNot) {
    ORectList touching(10);
    touching.add(ORect(0, 0, 19, 9));
    // Column 19 belongs to both rectangles, so they merge; starting at 20 only abuts and keeps two
    // entries.
    touching.add(ORect(19, 0, 30, 9));
    ASSERT_EQ(touching.count, 1);
    EXPECT_EQ(touching[0], ORect(0, 0, 30, 9));

    ORectList sideBySide(10);
    sideBySide.add(ORect(0, 0, 19, 9));
    sideBySide.add(ORect(20, 0, 30, 9));
    EXPECT_EQ(sideBySide.count, 2);
}

TEST(RectList, GrownRectangleRescansForEarlierOnes) {
    ORectList list(10);
    list.add(ORect(0, 0, 5, 5));     // B, listed first
    list.add(ORect(20, 0, 25, 5));   // A
    // (10..21) joins A into 10..25, which is still clear of B's 0..5.
    list.add(ORect(10, 0, 21, 5));   // overlaps A; A's merged box then meets B? not yet
    EXPECT_EQ(list.count, 2);
    // (4..11) meets both B and the grown box, so all three must merge within one add.
    list.add(ORect(4, 0, 11, 5));    // now everything joins
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list[0], ORect(0, 0, 25, 5));
}

TEST(RectList, MergedBoxThatReachesAnEarlierRectangleTakesItToo) {
    ORectList list(10);
    list.add(ORect(0, 0, 10, 2));    // B, listed first, apart from A
    list.add(ORect(20, 1, 25, 10));  // A
    ASSERT_EQ(list.count, 2);
    // The strip misses B (rows 8..9 against 0..2) but widens A's box to columns 5..25, rows 1..10.
    // That box overlaps B at columns 5..10, rows 1..2.
    list.add(ORect(5, 8, 22, 9));    // overlaps A only; A's merged box meets B
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list[0], ORect(0, 0, 25, 10));
}

TEST(RectList, FullListDropsOnlyWhatOverlapsNothing) {
    ORectList list(2);
    list.add(ORect(0, 0, 1, 1));
    list.add(ORect(10, 10, 11, 11));
    // With capacity 2, this rectangle overlaps neither entry and is dropped.
    list.add(ORect(20, 20, 21, 21));
    EXPECT_EQ(list.count, 2);
    // This rectangle shares pixel (1, 1) with the first entry, so it still goes in by merging. The
    // check accepts either slot.
    list.add(ORect(1, 1, 3, 3));
    ASSERT_EQ(list.count, 2);
    EXPECT_TRUE(list[0] == ORect(0, 0, 3, 3) || list[1] == ORect(0, 0, 3, 3));
}

TEST(RectList, AddTouchingGrowsByOnePixel) {
    ORectList list(4);
    list.addTouching(ORect(5, 5, 5, 5));
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list[0], ORect(4, 4, 6, 6));
    list.addTouching(ORect(8, 5, 8, 5));  // grown to 7..9: touches 4..6? no, 7 > 6
    EXPECT_EQ(list.count, 2);
}

TEST(FixedList, AppendBeyondCapacityIsDropped) {
    OClipList clips(1);
    // Once the list holds its capacity, append returns false; nullptr is enough, since only the
    // count is checked.
    EXPECT_TRUE(clips.append(nullptr));
    EXPECT_FALSE(clips.append(nullptr));
    EXPECT_EQ(clips.count, 1);
}
