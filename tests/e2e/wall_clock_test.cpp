// The real program while the time of day steps (an NTP correction, a clock
// set by hand): libfaketime moves the time of day that the game sees, and
// only that, in the middle of a rally. The match clock, the statistics and
// the saved match follow the time that really passed, and the match is
// resumed at the next start.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/platform.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"
#include "support/faketime.h"

namespace {

constexpr e2e::Area CLOCK = {284, 44, 72, 16};  // minutes and seconds

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }


// Starts the game and leaves the title with a key; the window, or 0.
Window play(e2e::Session& s, const std::string& program, const std::vector<std::string>& environment) {
    if (!s.start(program, "", "", environment)) return 0;
    const Window w = s.waitForWindow("Sandy Lobbo");
    if (!w || !e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); })) return 0;
    s.tap(XK_Return);
    return e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); }) ? w : 0;
}

long millisSince(std::chrono::steady_clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t).count());
}

}  // namespace

// The time of day goes 10 minutes back while a rally runs (the game held
// still by taking its focus, so that the step falls inside the rally).
TEST(WallClock, AStepBackInARallyReachesNeitherTheMatchNorItsFiles) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    if (!s.displayOk() || !e2e::GameArt::get().ok() || !data.linkBuildArt())
        GTEST_SKIP() << "needs Xvfb and the build's archive";
    if (access(test::FAKETIME_LIBRARY, R_OK) != 0) GTEST_SKIP() << "needs libfaketime (Debian's faketime)";

    // Autosave on, so that the close keeps the match.
    GSettings settings;
    settings.autosave = 1;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes));

    // libfaketime reads the offset from the file at every reading of the
    // time of day; the monotonic clock it leaves alone. Under the sanitizer
    // it is preloaded ahead of the sanitizer's own library.
    const e2e::TemporaryFolder faked;
    const std::string offset = faked.path() + "offset";
    writeText(offset, "+0\n");
    const char* sanitizer = getenv("ASAN_OPTIONS");
    const std::vector<std::string> environment = {
        std::string("LD_PRELOAD=") + test::FAKETIME_LIBRARY,
        "FAKETIME_TIMESTAMP_FILE=" + offset,
        "FAKETIME_NO_CACHE=1",
        "FAKETIME_DONT_FAKE_MONOTONIC=1",
        std::string("ASAN_OPTIONS=") + (sanitizer ? std::string(sanitizer) + ":" : "") + "verify_asan_link_order=0",
    };

    const auto started = std::chrono::steady_clock::now();
    Window w = play(s, data.program, environment);
    ASSERT_NE(w, 0u) << s.errors();

    // Held still in a rally: the clock has run, and no point came since the
    // score was read. A rally that ends first is followed by the next.
    std::optional<std::pair<int, int>> before;
    bool held = false;
    for (int attempt = 0; attempt < 8 && !held; ++attempt) {
        before = e2e::scoreShown(s, w);
        const e2e::Shot clock = e2e::shoot(s, w, CLOCK);
        ASSERT_TRUE(e2e::waitUntil([&] { return !(e2e::shoot(s, w, CLOCK) == clock); })) << "a rally runs the clock";
        s.unfocus();
        ASSERT_TRUE(s.settle(w));
        held = before && e2e::scoreShown(s, w) == before;
        if (!held) s.focus(w);
    }
    ASSERT_TRUE(held) << "no rally could be held still";

    writeText(offset, "-10m\n");
    s.focus(w);
    ASSERT_TRUE(e2e::waitUntil([&] {
        const std::optional<std::pair<int, int>> now = e2e::scoreShown(s, w);
        return now && now != before;
    })) << "the rally ends with a point";
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
    const long passed = millisSince(started);

    const std::optional<std::vector<uint8_t>> kept = e2e::readUserFile(s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(kept) << "the match is kept";
    GMatchRecord record;
    record.read(kept->data());
    EXPECT_GE(record.elapsedMillis, 1000) << "the clock ran a second at least";
    EXPECT_LE(record.elapsedMillis, passed);
    EXPECT_TRUE(record.belongsToMatch(settings.pointsToWin));

    const std::optional<std::vector<uint8_t>> written =
        e2e::readUserFile(s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(written);
    GSettings after;
    after.read(written->data());
    // Read back, a negative time would be 0: none.
    const GLevelStats& stats = after.levelStats[settings.level];
    EXPECT_GT(stats.minScoreTime, 0);
    EXPECT_LE(stats.minScoreTime, stats.maxScoreTime);
    EXPECT_LE(stats.maxScoreTime, passed);

    // The next start resumes the match with its score.
    w = play(s, data.program, environment);
    ASSERT_NE(w, 0u) << s.errors();
    EXPECT_TRUE(e2e::waitUntil([&] { return e2e::scoreShown(s, w) == std::make_pair(record.leftScore, record.rightScore); }))
        << "resumed at " << record.leftScore << ":" << record.rightScore;
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
}
