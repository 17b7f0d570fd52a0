#include <gtest/gtest.h>

#include "engine/window.h"

// The frame grid, shared by the frame wait and the idle wait: the next
// deadline is the first of the grid after the moment the wait ended. After
// an idle wait the tick therefore comes at the grid's next deadline, as it
// would have without the wait, and never a whole frame later.
TEST(FrameGrid, TheNextDeadlineIsTheGridsFirstAfterTheWait) {
    struct Case {
        const char* name;
        int64_t deadline, now, next;
    } cases[] = {
        {"woken before the deadline: it stays", 1000, 400, 1000},
        {"just before it", 1000, 999, 1000},
        {"at it: the one after", 1000, 1000, 31000},
        {"just past it", 1000, 1001, 31000},
        {"at the next grid point", 1000, 31000, 61000},
        {"several periods late: the missed ones are skipped", 1000, 95000, 121000},
        {"far past, in whole periods", 0, 30000 * 1000 + 5, 30000 * 1001},
    };
    for (const Case& c : cases) EXPECT_EQ(nextDeadline(c.deadline, c.now, 30000), c.next) << c.name;
}
