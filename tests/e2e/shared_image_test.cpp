// The window's shared image on a real window of a virtual display: what a
// put shows, that a server's word that never comes cannot hang the game, and
// that one that comes late keeps the shared image; and the game's, which it
// uses only when the X server has attached the game's own segment.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <thread>

#include "engine/rect.h"
#include "engine/shared_image.h"
#include "game_view.h"
#include "harness.h"
#include "put_counter.h"
#include "support/case_name.h"

namespace {

constexpr int WIDTH = 64, HEIGHT = 32;

// A mapped window of the virtual display with its shared image.
struct SharedWindow {
    e2e::VirtualDisplay x;
    Window window = 0;
    GC gc = nullptr;
    OSharedImage image;

    bool open() {
        if (!x.ok()) return false;
        Display* d = x.display();
        const int screen = DefaultScreen(d);
        window = XCreateSimpleWindow(d, RootWindow(d, screen), 0, 0, WIDTH, HEIGHT, 0, 0, 0);
        XMapWindow(d, window);
        gc = XCreateGC(d, window, 0, nullptr);
        XSync(d, False);
        return image.create(d, window, gc, DefaultVisual(d, screen), DefaultDepth(d, screen), 4, WIDTH, HEIGHT) ==
               OSharedImage::IMAGE_MADE;
    }
    ~SharedWindow() {
        image.release();
        if (gc) XFreeGC(x.display(), gc);
    }
    // Fills the image with one colour and puts all of it.
    void show(uint32_t colour) {
        image.awaitPuts();
        for (int y = 0; y < HEIGHT; ++y)
            for (int i = 0; i < WIDTH; ++i) memcpy(image.pixels() + y * image.pitch() + i * 4, &colour, 4);
        const ORect all(0, 0, WIDTH - 1, HEIGHT - 1);
        image.put(&all, 1);
    }
    uint32_t shown() {
        XSync(x.display(), False);
        XImage* read = XGetImage(x.display(), window, 5, 5, 1, 1, AllPlanes, ZPixmap);
        if (!read) return 0;
        const uint32_t pixel = uint32_t(XGetPixel(read, 0, 0)) & 0xFFFFFF;
        XDestroyImage(read);
        return pixel;
    }
    // Takes the server's word of the last put out of the queue, as a server
    // that drops it, or some other reader of the queue, would.
    bool takeCompletionAway() {
        Display* d = x.display();
        XSync(d, False);
        XEvent event;
        return XCheckTypedEvent(d, XShmGetEventBase(d) + ShmCompletion, &event);
    }
};

}  // namespace

// Without the server's word the next present waits no longer than the
// limit and then goes on; a server that does so twice gets plain puts from
// then on, which still show the picture.
TEST(SharedImage, AMissingCompletionNeverBlocksAndTwiceSwitchesToPlainPuts) {
    SharedWindow w;
    if (!w.x.ok()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(w.open());
    if (!w.image.sharedPuts()) GTEST_SKIP() << "the display offers no shared images";

    w.show(0x102030);
    EXPECT_EQ(w.shown(), 0x102030u);
    for (int time = 1; time <= 2; ++time) {
        ASSERT_TRUE(w.takeCompletionAway()) << "a put asks for the server's word";
        const auto start = std::chrono::steady_clock::now();
        w.image.awaitPuts();
        // Far above the limit, far below a hang: the wait ran out and went on.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "time " << time;
        EXPECT_EQ(w.image.sharedPuts(), time == 1) << "time " << time;
        w.show(time == 1 ? 0x405060u : 0x708090u);
    }
    EXPECT_EQ(w.shown(), 0x708090u) << "a plain put shows the picture";
    EXPECT_FALSE(w.takeCompletionAway()) << "a plain put asks for no word";
}

// A server held still for longer than the wait sends its word late: the
// round trip after the wait finds it and takes it out of the queue, and it
// never counts, however often that happens; the first word that does not
// come at all afterwards still keeps the shared image.
TEST(SharedImage, ALateCompletionKeepsTheSharedImage) {
    SharedWindow w;
    if (!w.x.ok()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(w.open());
    if (!w.image.sharedPuts()) GTEST_SKIP() << "the display offers no shared images";
    constexpr auto WAIT = std::chrono::milliseconds(OSharedImage::COMPLETION_WAIT_MS);

    w.show(0x102030);
    w.image.awaitPuts();
    for (const uint32_t colour : {0x405060u, 0x708090u, 0xA0B0C0u}) {
        ASSERT_TRUE(w.x.stopServer());
        w.show(colour);
        // The server goes on while the wait is still waiting.
        std::thread goOn([&] {
            std::this_thread::sleep_for(3 * WAIT);
            w.x.continueServer();
        });
        const auto start = std::chrono::steady_clock::now();
        w.image.awaitPuts();
        const auto waited = std::chrono::steady_clock::now() - start;
        goOn.join();
        EXPECT_GE(waited, WAIT) << "the server was held through the wait";
        EXPECT_TRUE(w.image.sharedPuts()) << "colour " << std::hex << colour;
        EXPECT_FALSE(w.takeCompletionAway()) << "the late word was taken out of the queue";
        EXPECT_EQ(w.shown(), colour);
    }
    w.show(0x123456);
    ASSERT_TRUE(w.takeCompletionAway());
    w.image.awaitPuts();
    EXPECT_TRUE(w.image.sharedPuts()) << "the late words did not count";
}

// The word that does come is what the wait takes; other events stay queued.
TEST(SharedImage, TheWaitTakesTheCompletionAndLeavesOtherEvents) {
    SharedWindow w;
    if (!w.x.ok()) GTEST_SKIP() << "needs Xvfb";
    ASSERT_TRUE(w.open());
    if (!w.image.sharedPuts()) GTEST_SKIP() << "the display offers no shared images";
    Display* d = w.x.display();
    XSelectInput(d, w.window, PropertyChangeMask);
    w.show(0x112233);
    XChangeProperty(d, w.window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>("x"), 1);
    XSync(d, False);
    w.image.awaitPuts();
    EXPECT_TRUE(w.image.sharedPuts());
    XEvent event;
    EXPECT_TRUE(XCheckTypedWindowEvent(d, w.window, PropertyNotify, &event)) << "the other event stays queued";
    EXPECT_FALSE(w.takeCompletionAway()) << "the completion was taken by the wait";
    EXPECT_EQ(w.shown(), 0x112233u);
}

namespace {

// Whether this process may make IPC namespaces: root, on a kernel and in a
// container that allow it.
bool canMakeIpcNamespaces() {
    const pid_t child = fork();
    if (child == 0) _exit(unshare(CLONE_NEWIPC) == 0 ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Where the X server's shared memory lives. In a container that shares the
// X socket but not the IPC namespace, the game's segment id names another
// segment on the server's side, or none.
struct ServerMemory {
    const char* name;
    // The server in an IPC namespace of its own, the game in another, and
    // on the server's side a segment of this size with the game's id (0,
    // the first in each namespace); none: one namespace for both.
    std::optional<size_t> otherSegmentBytes;
    bool sharedPuts;  // the game's pictures go through its shared image
};

void PrintTo(const ServerMemory& c, std::ostream* out) { *out << c.name; }

const ServerMemory SERVER_MEMORIES[] = {
    {"one namespace", std::nullopt, true},
    {"another namespace with a larger segment of the same id", size_t(2) << 20, false},
    {"another namespace with a smaller segment of the same id", 4096, false},
};

class GameSharedImage : public testing::TestWithParam<ServerMemory> {};

}  // namespace

// The game's picture is its own whatever segment the server finds under
// the game's id: the title whole and the beach of a match, then the close
// with status 0 and no line. The shared image serves only a server that
// attached the game's own segment; any other gets plain puts.
TEST_P(GameSharedImage, IsUsedOnlyWhenTheServerAttachedTheGamesOwnSegment) {
    const ServerMemory& c = GetParam();
    if (c.otherSegmentBytes && !canMakeIpcNamespaces())
        GTEST_SKIP() << "cannot make IPC namespaces here (needs root, where unshare(CLONE_NEWIPC) is allowed)";
    std::optional<e2e::OwnIpcNamespace> serverIpc;
    if (c.otherSegmentBytes) serverIpc = e2e::OwnIpcNamespace{*c.otherSegmentBytes};
    e2e::Session s(24, {}, serverIpc);
    ASSERT_TRUE(s.displayOk());
    const e2e::GameArt& art = e2e::GameArt::get();
    ASSERT_TRUE(art.ok());
    e2e::Install data(e2e::gamePath(), false);
    ASSERT_TRUE(data.linkBuildArt());
    // Counts the requests of the game, the one client that connects from now on.
    const e2e::PutCounter puts(s.display(), XRecordFutureClients);
    ASSERT_TRUE(puts.ok()) << "the display records no requests (RECORD, MIT-SHM)";
    if (c.otherSegmentBytes) s.inOwnIpcNamespace();
    ASSERT_TRUE(s.start(data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();

    // The whole title, not the other segment's bytes. Held still without
    // the focus while it is read.
    e2e::waitUntil([&] { return s.colourAt(w, 639, 479) == art.title(639, 479) || !s.running(); });
    ASSERT_EQ(s.colourAt(w, 639, 479), art.title(639, 479)) << "the last pixel\n" << s.errors();
    s.unfocus();
    ASSERT_TRUE(s.settle(w));
    EXPECT_EQ(e2e::shareOf(e2e::shoot(s, w, {0, 0, 640, 480}), e2e::Picture::TITLE), 1.0);

    // A match, frame after frame.
    s.focus(w);
    s.tap(XK_Return);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); })) << s.errors();
    ASSERT_TRUE(e2e::waitUntil([&] { return puts.shared(w) + puts.plain(w) >= 20; }))
        << "the match presents its frames";
    if (c.sharedPuts) {
        EXPECT_EQ(puts.plain(w), 0);
    } else {
        EXPECT_EQ(puts.shared(w), 0);
    }
    s.unfocus();
    ASSERT_TRUE(s.settle(w));
    EXPECT_TRUE(e2e::shows(s, w, e2e::Picture::BEACH));

    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0) << s.errors();
    EXPECT_EQ(s.errorsBesidesSound(), "");
}

INSTANTIATE_TEST_SUITE_P(Servers, GameSharedImage, testing::ValuesIn(SERVER_MEMORIES), test::CaseName());
