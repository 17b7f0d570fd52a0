#include <gtest/gtest.h>

#include "engine/window.h"

// After an idle wait the ticks stay on the frame grid: the deadline the
// wait reached passes (its tick would have come before the input), the next
// one is a period later.
TEST(FrameGrid, AnIdleWaitKeepsTheTicksOnTheGrid) {
    struct Case {
        int64_t deadline, now, next;
    } cases[] = {
        {1000, 400, 31000},      // woken before the deadline
        {1000, 1000, 31000},     // at it
        {1000, 1001, 61000},     // just past it
        {1000, 31000, 61000},    // at the next grid point
        {1000, 95000, 151000},   // several periods later (121000 reached)
    };
    for (const Case& c : cases) EXPECT_EQ(deadlineAfterIdleWait(c.deadline, c.now, 30000), c.next) << c.now;
}
