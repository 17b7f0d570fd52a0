/*
 * Checks ORect::align, which moves a rectangle against a reference rectangle by a mode and a
 * signed margin, and ORect::contains. Each table case starts from the same rectangle and compares
 * the whole result, so it shows which axes a mode moves and which it leaves at 0. A positive
 * margin insets from the reference's edge, and a negative one puts the rectangle outside that
 * edge. Centring modes ignore the margin, and unknown modes change nothing.
 */
#include <gtest/gtest.h>

#include "engine/align.h"
#include "engine/rect.h"
#include "support/rect_print.h"

namespace {

// The mode is a raw byte, so values with no named mode (16, 255) can be tried as well.
struct AlignCase {
    uint8_t mode;
    int16_t margin;
    ORect expected;
};

// A 20 x 10 rectangle at the origin against (100, 200)-(299, 349).
TEST(RectAlign, PlacesByModeAndMargin) {
    const ORect reference(100, 200, 299, 349);
    // Worked: ALIGN_TOP_LEFT with -5 gives a right edge of 94 = 100 - 5 - 1, so the rectangle lies
    // wholly outside the reference. ALIGN_RIGHT_MIDDLE with -3 starts at 302 = 299 + 3.
    const AlignCase cases[] = {
        {ALIGN_TOP_LEFT, 5, {105, 205, 124, 214}},
        {ALIGN_TOP_LEFT, -5, {75, 185, 94, 194}},
        // The far edge stops one pixel inside the reference.
        {ALIGN_TOP_RIGHT, 0, {279, 200, 298, 209}},
        {ALIGN_CENTRE, 0, {190, 270, 209, 279}},
        {ALIGN_CENTRE, 17, {190, 270, 209, 279}},
        {ALIGN_CENTRE, -17, {190, 270, 209, 279}},
        {ALIGN_BOTTOM_CENTRE, -5, {190, 354, 209, 363}},
        {ALIGN_CENTRE_VERTICAL, 3, {0, 270, 19, 279}},
        {ALIGN_CENTRE_HORIZONTAL, 3, {190, 0, 209, 9}},
        {ALIGN_BOTTOM_LEFT, 2, {102, 337, 121, 346}},
        {ALIGN_BOTTOM_RIGHT, 0, {279, 339, 298, 348}},
        {ALIGN_LEFT_MIDDLE, 2, {102, 270, 121, 279}},
        {ALIGN_RIGHT_MIDDLE, -3, {302, 270, 321, 279}},
        {ALIGN_LEFT, -1, {79, 0, 98, 9}},
        {ALIGN_RIGHT, 4, {275, 0, 294, 9}},
        {ALIGN_TOP, -1, {0, 189, 19, 198}},
        {ALIGN_BOTTOM, 10, {0, 329, 19, 338}},
        {ALIGN_TOP_CENTRE, 10, {190, 210, 209, 219}},
        {ALIGN_JUSTIFY, 5, {0, 0, 19, 9}},
        {16, 5, {0, 0, 19, 9}},
        {255, -5, {0, 0, 19, 9}},
    };
    for (const AlignCase& c : cases) {
        // A fresh rectangle for each case, since align changes it in place.
        ORect r(0, 0, 19, 9);
        r.align(reference, c.mode, c.margin);
        EXPECT_EQ(r, c.expected) << "mode " << int(c.mode) << " margin " << c.margin;
    }
}

// Dialogs centre against (0, 0, width, height): the reference's far edges
// are the window's size itself.
TEST(RectAlign, CentresADialogInTheWindow) {
    ORect r(0, 0, 199, 115);
    r.align(ORect(0, 0, 640, 480), ALIGN_CENTRE, 0);
    // The 200-wide dialog starts at 220 and ends at 419, splitting the 640-wide window's spare
    // width evenly.
    EXPECT_EQ(r, ORect(220, 182, 419, 297));
}

TEST(RectAlign, ContainsIncludesTheEdges) {
    // Both corners are inside, so a point on any edge counts as contained.
    const ORect r(10, 20, 30, 40);
    EXPECT_TRUE(r.contains(10, 20));
    EXPECT_TRUE(r.contains(30, 40));
    EXPECT_FALSE(r.contains(9, 20));
    EXPECT_FALSE(r.contains(30, 41));
}

}  // namespace
