#include <gtest/gtest.h>

#include "support/fixtures.h"

// present widens the rectangle by one pixel right and down, then clips it
// to the surface; what lies wholly outside presents nothing.
TEST(Present, WidensAndClipsToTheSurface) {
    struct Case {
        ORect asked;
        bool sent;
        ORect presented;
    } cases[] = {
        {ORect(0, 0, 639, 479), true, ORect(0, 0, 639, 479)},    // the widening is clipped away
        {ORect(10, 20, 10, 20), true, ORect(10, 20, 11, 21)},    // one pixel sends 2 x 2
        {ORect(-5, -5, 3, 3), true, ORect(0, 0, 4, 4)},
        {ORect(630, 470, 700, 500), true, ORect(630, 470, 639, 479)},
        {ORect(700, 0, 710, 10), false, ORect()},                // beyond the right edge
        {ORect(0, 480, 10, 490), false, ORect()},                // below the bottom edge
        {ORect(-20, -20, -2, 5), false, ORect()},                // left of the surface even widened
        {ORect(-20, 0, -1, 5), true, ORect(0, 0, 0, 6)},         // widened onto column 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asked.left << "," << c.asked.top << "," << c.asked.right << ","
                                        << c.asked.bottom);
        test::HeadlessWindow window;
        window.present(c.asked);
        EXPECT_EQ(window.presentCount, c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(window.lastPresented, c.presented);
        }
    }
}
