// The game on a display server that now and then is not run for longer than
// a present waits for the server's word, as on a busy machine: its pictures
// keep going through the shared image, and they are right. What the game
// sends is read as the server receives it, through the server's own
// recording of the game's requests.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

#include "engine/shared_image.h"
#include "game_view.h"
#include "harness.h"
#include "put_counter.h"

using e2e::Picture;

namespace {

constexpr e2e::Area RIGHT_COURT = {330, 250, 310, 200};

bool hasExtension(Display* d, const char* name) {
    int major, event, error;
    return XQueryExtension(d, name, &major, &event, &error);
}

}  // namespace

// A match on a server stopped five times for three times the wait: a
// present that comes meanwhile runs out of time waiting, and the server's
// word comes once it runs again. Afterwards the game still sends its pictures through
// the shared image, never by plain puts, and the beach shows as it should.
TEST(BusyDisplay, AServerHeldStillNowAndThenKeepsGettingSharedPuts) {
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    data.linkBuildArt();
    if (!s.displayOk() || !e2e::GameArt::get().ok())
        GTEST_SKIP() << "needs Xvfb and the build's archive (SANDY_BUILD_DIR)";
    if (!hasExtension(s.display(), "MIT-SHM")) GTEST_SKIP() << "the display offers no shared images";
    if (!hasExtension(s.display(), "RECORD")) GTEST_SKIP() << "the display cannot record a client's requests";

    ASSERT_TRUE(s.start(data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, Picture::TITLE); }));
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, Picture::BEACH); })) << "a match began";

    const e2e::PutCounter puts(s.display(), w);
    ASSERT_TRUE(puts.ok());
    ASSERT_TRUE(e2e::waitUntil([&] { return puts.all() >= 10; })) << "the match presents its frames";
    if (puts.shared() == 0) GTEST_SKIP() << "the game got no shared image from this display";

    constexpr auto HELD = std::chrono::milliseconds(3 * OSharedImage::COMPLETION_WAIT_MS);
    for (int time = 1; time <= 5; ++time) {
        // Held while the game is drawing, so that a present comes and waits.
        const int before = puts.all();
        ASSERT_TRUE(e2e::waitUntil([&] { return puts.all() >= before + 3; })) << "time " << time;
        const bool held = s.stopDisplay();
        std::this_thread::sleep_for(HELD);
        s.continueDisplay();
        ASSERT_TRUE(held) << "time " << time;
    }

    const int sharedBefore = puts.shared();
    e2e::waitUntil([&] { return puts.shared() >= sharedBefore + 20 || puts.plain() > 0; });
    EXPECT_EQ(puts.plain(), 0) << "plain puts after the server was held";
    EXPECT_GE(puts.shared(), sharedBefore + 20) << "the shared puts go on";

    // The scene held still and read back: the beach where only the beach
    // is, and the human's head (purple), standing in its court.
    s.unfocus();
    ASSERT_TRUE(s.settle(w));
    EXPECT_TRUE(e2e::shows(s, w, Picture::BEACH));
    EXPECT_GT(e2e::findHead(e2e::shoot(s, w, RIGHT_COURT), e2e::Side::RIGHT).count, 200);
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
}
