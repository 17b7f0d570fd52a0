// The real window under a virtual X server: what the window manager sees,
// what reaches the screen at each depth, and what input reaches which hook.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <sstream>
#include <sys/stat.h>
#include <thread>

#include "game_view.h"
#include "harness.h"
#include "probe/pattern.h"
#include "support/case_name.h"

namespace {

// The probe's lines about keys and characters, in order.
std::vector<std::string> keyLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("key", 0) == 0 || line.rfind("char", 0) == 0) lines.push_back(line);
    return lines;
}

// The tick counts at which the probe saw each press of 'z'.
std::vector<int> zTicks(const std::string& output) {
    std::vector<int> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("z at tick ", 0) == 0) lines.push_back(std::stoi(line.substr(10)));
    return lines;
}

// The probe program under a display of its own, its window found and its
// surface created; a test that fails to get so far stops before its body.
class ProbeWindow : public ::testing::Test {
protected:
    explicit ProbeWindow(int depth = 24, const std::vector<std::string>& serverArguments = {})
        : s(depth, serverArguments) {}

    void SetUp() override {
        ASSERT_TRUE(s.displayOk());
        ASSERT_TRUE(s.start(e2e::probePath()));
        w = s.waitForWindow("Probe");
        ASSERT_NE(w, 0u) << s.errors();
        ASSERT_TRUE(s.waitForOutput("created\n"));
    }

    e2e::Session s;
    Window w = 0;
};

class WindowInput : public ProbeWindow {};
class WindowFocus : public ProbeWindow {};

}  // namespace

TEST(GameWindow, OpensFixedAndTitledAndClosesWithStatusZero) {
    e2e::Session s;
    ASSERT_TRUE(s.displayOk());
    const e2e::GameArt& art = e2e::GameArt::get();
    ASSERT_TRUE(art.ok());
    e2e::Install data(e2e::gamePath(), false);
    ASSERT_TRUE(data.linkBuildArt());
    ASSERT_TRUE(s.start(data.program));
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_NE(w, 0u) << s.errors();

    // The title picture fills the whole window. A whole-window image travels
    // in bands, so the last pixel comes last; once it shows, the window is
    // complete. Without the focus no frame ticks, so the title cannot give
    // way to the match however long the reading takes.
    ASSERT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 639, 479) == art.title(639, 479); }));
    s.unfocus();
    ASSERT_TRUE(s.settle(w));
    EXPECT_EQ(e2e::shareOf(e2e::shoot(s, w, {0, 0, 640, 480}), e2e::Picture::TITLE), 1.0);

    const e2e::WindowFacts f = s.facts(w);
    EXPECT_EQ(f.title, "Sandy Lobbo");
    EXPECT_EQ(f.x, 120);
    EXPECT_EQ(f.y, 120);
    EXPECT_EQ(f.width, 640);
    EXPECT_EQ(f.height, 480);
    ASSERT_TRUE(f.hasSizeHints);
    EXPECT_EQ(f.minWidth, 640);
    EXPECT_EQ(f.maxWidth, 640);
    EXPECT_EQ(f.minHeight, 480);
    EXPECT_EQ(f.maxHeight, 480);
    ASSERT_TRUE(f.hasIcon);
    EXPECT_EQ(f.iconWidth, 32);
    EXPECT_EQ(f.iconHeight, 32);
    EXPECT_TRUE(f.acceptsDeleteWindow);

    struct stat info;
    EXPECT_EQ(stat((s.home() + ".SandyLobbo-1.6").c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));

    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0) << s.errors();
    EXPECT_EQ(s.errorsBesidesSound(), "");
}

// At depth 8 the game cannot show its pictures: it says so and fails, and
// before the game and its sound start. A sound module that started would
// leave a line of its own, whatever the machine: without a sound device
// the notice on standard error, with one the empty wav/0.wav refused on
// standard output.
TEST(GameWindow, PaletteDisplayStopsWithItsMessage) {
    SKIP_WHEN_INSTALLED_DATA_SHOWS();
    e2e::Session s(8);
    ASSERT_TRUE(s.displayOk());
    e2e::Install data(e2e::gamePath(), false);
    ASSERT_TRUE(data.linkFromBuild("640x480"));
    data.addFile("wav/0.wav");
    ASSERT_TRUE(s.start(data.program));
    EXPECT_EQ(s.waitExit(), 1);
    EXPECT_EQ(s.errors(), "Pseudo Colour Display does not supported yet\n");
    EXPECT_EQ(s.output(), "");
}

// A display of a depth, with or without the shared-memory extension (the
// window then falls back to sending its image through the connection), and
// with a default visual of another class than TrueColor where one is named
// (DirectColor: the window then takes a TrueColor visual of its own).
struct DisplayKind {
    const char* name;  // names the test
    int depth;
    bool sharedMemory;
    const char* defaultClass = nullptr;  // Xvfb's -cc: 5 DirectColor
};

const DisplayKind kDisplayKinds[] = {
    {"depth 24", 24, true},
    {"depth 16", 16, true},
    {"depth 15", 15, true},
    {"depth 24 without shared memory", 24, false},
    {"depth 16 without shared memory", 16, false},
    {"depth 30", 30, true},
    {"depth 30 without shared memory", 30, false},
    {"DirectColor at depth 24", 24, true, "5"},
    {"DirectColor at depth 24 without shared memory", 24, false, "5"},
};

std::vector<std::string> serverArgumentsOf(const DisplayKind& kind) {
    std::vector<std::string> arguments;
    if (!kind.sharedMemory) arguments.insert(arguments.end(), {"-extension", "MIT-SHM"});
    if (kind.defaultClass) arguments.insert(arguments.end(), {"-cc", kind.defaultClass});
    return arguments;
}

void PrintTo(const DisplayKind& kind, std::ostream* os) { *os << kind.name; }

// The parameter comes first among the bases, so that it is there when the
// display is made.
class PresentAtDepth : public ::testing::WithParamInterface<DisplayKind>, public ProbeWindow {
protected:
    PresentAtDepth() : ProbeWindow(GetParam().depth, serverArgumentsOf(GetParam())) {}
};

// The probe presents its pattern whole; every pixel must come back as the
// display can hold it. Then it fills the surface but presents only the
// rectangle 10,20-10,20, which the widening makes 2 x 2 pixels; then it
// fills it again and presents a list of two rectangles far apart.
TEST_P(PresentAtDepth, PatternReadsBackExactly) {
    auto expected = [&](int x, int y) { return s.displayable(e2e::patternColour(x, y)); };
    ASSERT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 639, 479) == expected(639, 479); }));
    const std::vector<uint32_t> all = s.colours(w, 0, 0, 640, 480);
    ASSERT_EQ(all.size(), 640u * 480u);
    int wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            if (all[size_t(y * 640 + x)] != expected(x, y) && wrong++ == 0)
                ADD_FAILURE() << "first wrong pixel at " << x << "," << y << ": " << std::hex
                              << all[size_t(y * 640 + x)] << " instead of " << expected(x, y);
    EXPECT_EQ(wrong, 0);

    // Channels wider than 8 bits (depth 30) repeat the colour's top bits in
    // their low ones, so that white is the display's whitest: colours()
    // reads only the top 8 bits, the pixels themselves show the rest.
    const Visual* v = DefaultVisual(s.display(), DefaultScreen(s.display()));
    if (__builtin_popcountl(v->red_mask) > 8) {
        XImage* raw = XGetImage(s.display(), w, 0, 0, 640, 480, AllPlanes, ZPixmap);
        ASSERT_NE(raw, nullptr);
        auto place = [](uint32_t channel, unsigned long mask) {
            const int width = __builtin_popcountl(mask);
            uint64_t repeated = 0;
            int bits = 0;
            for (; bits < width; bits += 8) repeated = repeated << 8 | channel;
            return (unsigned long)(repeated >> (bits - width)) << __builtin_ctzl(mask);
        };
        wrong = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x) {
                const uint32_t c = e2e::patternColour(x, y);
                const unsigned long want =
                    place(c >> 16, v->red_mask) | place((c >> 8) & 0xFF, v->green_mask) | place(c & 0xFF, v->blue_mask);
                const unsigned long got = XGetPixel(raw, x, y);
                if (got != want && wrong++ == 0)
                    ADD_FAILURE() << "first wrong pixel value at " << x << "," << y << ": " << std::hex << got
                                  << " instead of " << want;
            }
        XDestroyImage(raw);
        EXPECT_EQ(wrong, 0);
    }

    s.tap(XK_p);
    ASSERT_TRUE(s.waitForOutput("presented\n"));
    const uint32_t fill = s.displayable(e2e::PROBE_FILL);
    ASSERT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 11, 21) == fill; }));
    const std::vector<uint32_t> around = s.colours(w, 8, 18, 6, 6);
    ASSERT_EQ(around.size(), 36u);
    for (int y = 18; y < 24; ++y)
        for (int x = 8; x < 14; ++x) {
            const bool inside = x >= 10 && x <= 11 && y >= 20 && y <= 21;
            EXPECT_EQ(around[size_t((y - 18) * 6 + (x - 8))], inside ? fill : expected(x, y)) << x << "," << y;
        }

    // Each rectangle of the list comes with its widening, nothing between.
    s.tap(XK_l);
    ASSERT_TRUE(s.waitForOutput("presented a list\n"));
    const uint32_t listFill = s.displayable(e2e::PROBE_LIST_FILL);
    ASSERT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 310, 205) == listFill; }));
    const std::vector<uint32_t> now = s.colours(w, 0, 0, 640, 480);
    ASSERT_EQ(now.size(), 640u * 480u);
    auto within = [](const int* r, int x, int y) { return x >= r[0] && x <= r[2] + 1 && y >= r[1] && y <= r[3] + 1; };
    wrong = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool listed = within(e2e::PROBE_LIST_A, x, y) || within(e2e::PROBE_LIST_B, x, y);
            const uint32_t want = listed ? listFill : expected(x, y);
            if (now[size_t(y * 640 + x)] != want && wrong++ == 0)
                ADD_FAILURE() << "after the list, first wrong pixel at " << x << "," << y << ": " << std::hex
                              << now[size_t(y * 640 + x)] << " instead of " << want;
        }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, PresentAtDepth, ::testing::ValuesIn(kDisplayKinds), test::CaseName());

// Key presses carry the key's unshifted keysym; releases carry it too and
// are followed by the typed character, only for printable keys and
// Backspace.
TEST_F(WindowInput, KeysReachTheirHooks) {
    ASSERT_TRUE(s.waitForOutput("tick 30\n")) << "the loop ticks with the period in ms";

    s.tap(XK_a);
    s.key(XK_Shift_L, true);
    s.tap(XK_a);
    s.key(XK_Shift_L, false);
    s.tap(XK_Return);
    s.tap(XK_BackSpace);
    s.tap(XK_Left);
    s.tap(XK_space);
    ASSERT_TRUE(s.waitForOutput("char 32\n"));

    const std::vector<std::string> expected = {
        "keydown 0x61", "keyup 0x61",   "char 97",      // a
        "keydown 0xffe1",                               // Shift
        "keydown 0x61", "keyup 0x61",   "char 65",      // Shift+a: still the key's 'a', typed 'A'
        "keyup 0xffe1",                                 // no character for Shift
        "keydown 0xff0d", "keyup 0xff0d",               // Return: no character
        "keydown 0xff08", "keyup 0xff08", "char 8",     // Backspace
        "keydown 0xff51", "keyup 0xff51",               // Left: no character
        "keydown 0x20", "keyup 0x20",   "char 32",      // space
    };
    EXPECT_EQ(keyLines(s.output()), expected);
}

// A burst of input is handled within a frame or two, not one event a frame
// (which would let a held key's auto-repeat build up a growing lag).
TEST_F(WindowInput, EveryPendingEventIsHandledEachFrame) {
    ASSERT_TRUE(s.waitForOutput("tick 30\n"));
    // Sent together, so that however slowly this process runs they are all
    // waiting when the program next looks.
    s.tapAll(std::vector<KeySym>(20, XK_z));  // 40 events
    ASSERT_TRUE(e2e::waitUntil([&] { return zTicks(s.output()).size() == 20; }));
    const std::vector<int> ticks = zTicks(s.output());
    EXPECT_LE(ticks.back() - ticks.front(), 10) << "one event a frame would take 39 frames or more";
}

// An event that the X library has queued already (the server's word that it
// has read the last picture, taken in by the present's flush) does not keep
// the loop from reading the connection after its sleep: a key that came
// during the sleep reaches its hook before the next tick, not a frame later.
// The probe sets the state up itself: on the release of 'q' its tick ends
// with that word queued and waits until the next key has arrived.
TEST_F(WindowInput, AQueuedEventDoesNotHoldTheNextKeyForAFrame) {
    ASSERT_TRUE(s.waitForOutput("tick 30\n"));
    s.tap(XK_q);
    const std::string mark = "waiting at tick ";
    ASSERT_TRUE(s.waitForOutput(" queued\n"));
    const std::string out = s.output();
    const size_t at = out.find(mark);
    ASSERT_NE(at, std::string::npos) << out;
    int waiting = -1, queued = -1;
    ASSERT_EQ(sscanf(out.c_str() + at, "waiting at tick %d with %d queued", &waiting, &queued), 2) << out;
    ASSERT_GE(queued, 1) << "the server's word on the present waits in the queue";
    s.tap(XK_z);
    ASSERT_TRUE(e2e::waitUntil([&] { return !zTicks(s.output()).empty(); }));
    EXPECT_EQ(zTicks(s.output()).front(), waiting) << "the key came a frame late";
}

// Button 1 reports its press and release where they happened; a drag
// reports the queried pointer position; other buttons call nothing.
TEST_F(WindowInput, PointerReachesItsHooksAndCloseEndsTheLoop) {
    s.movePointer(w, 50, 60);
    s.button(3, true);
    s.button(3, false);
    s.button(1, true);
    ASSERT_TRUE(s.waitForOutput("pointerdown 50 60\n"));
    s.movePointer(w, 70, 80);
    ASSERT_TRUE(s.waitForOutput("move 70 80\n"));
    s.button(1, false);
    ASSERT_TRUE(s.waitForOutput("pointerup 70 80\n"));
    EXPECT_EQ(s.output().find("pointerdown 50 60"), s.output().rfind("pointerdown")) << "button 3 pressed nothing";

    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0) << s.errors();
    EXPECT_TRUE(s.output().ends_with("destroy\n")) << s.output();
}

namespace {

// The tick count the probe reports with a button-1 click; each click is
// made at a spot of its own, so that its line cannot be taken for an
// earlier one's.
class TickReader {
public:
    TickReader(e2e::Session& session, Window window) : s(session), w(window) {}
    int ticksAtClick() {
        ++clicks;
        const int px = 5 + clicks / 400, py = 1 + clicks % 400;
        const std::string mark = "pointerup " + std::to_string(px) + " " + std::to_string(py) + "\nticks ";
        s.movePointer(w, px, py);
        s.button(1, true);
        s.button(1, false);
        if (!s.waitForOutput(mark)) return -1;
        const std::string out = s.output();
        return std::stoi(out.substr(out.find(mark) + mark.size()));
    }

private:
    e2e::Session& s;
    Window w;
    int clicks = 0;
};

}  // namespace

// Without the keyboard focus no frame ticks; regaining it resumes the ticks
// and puts the whole picture on the window again, and an exposed part of
// the window is put again from the last presented picture.
TEST_F(WindowFocus, FocusStopsTicksAndRestoresThePicture) {
    const uint32_t corner = s.displayable(e2e::patternColour(639, 479));
    ASSERT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 639, 479) == corner; }));
    Display* d = s.display();

    TickReader reader(s, w);
    s.unfocus();
    const int before = reader.ticksAtClick();
    ASSERT_GE(before, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // several frame periods
    EXPECT_EQ(reader.ticksAtClick(), before) << "no ticks without the focus";

    // Spoil the window's pixels behind the program's back, then give the
    // focus back: the picture returns whole and the ticks resume.
    GC gc = XCreateGC(d, w, 0, nullptr);
    XSetForeground(d, gc, BlackPixel(d, DefaultScreen(d)));
    XFillRectangle(d, w, gc, 0, 0, 640, 480);
    XSync(d, False);
    ASSERT_EQ(s.colourAt(w, 639, 479), 0u);
    s.focus(w);
    EXPECT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 639, 479) == corner; })) << "whole image put again";
    EXPECT_TRUE(e2e::waitUntil([&] { return reader.ticksAtClick() > before; })) << "ticks resume";

    // A window laid over part of the game's and taken away again exposes
    // that part, which comes back from the last presented picture.
    XFillRectangle(d, w, gc, 0, 0, 640, 480);
    XSetWindowAttributes over{};
    over.override_redirect = True;
    int rootX = 0, rootY = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 100, 100, &rootX, &rootY, &child);
    const Window cover = XCreateWindow(d, DefaultRootWindow(d), rootX, rootY, 50, 40, 0, CopyFromParent, InputOutput,
                                       CopyFromParent, CWOverrideRedirect, &over);
    XMapRaised(d, cover);
    XSync(d, False);
    XDestroyWindow(d, cover);
    XSync(d, False);
    const uint32_t inside = s.displayable(e2e::patternColour(120, 120));
    EXPECT_TRUE(e2e::waitUntil([&] { return s.colourAt(w, 120, 120) == inside; })) << "exposed part put again";
    EXPECT_EQ(s.colourAt(w, 300, 300), 0u) << "only the exposed part";
    XFreeGC(d, gc);
}
