// The whole game under a virtual X server, with the build's archive and a
// HOME of its own, played as a person would: the title, the beach scene,
// keys that walk and jump the heads, a match won by the computer, the menu
// over a running match, and the settings and the match kept between runs.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "display_relay.h"
#include "game_view.h"
#include "engine/platform.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"
#include "support/case_name.h"

using e2e::Area;
using e2e::Picture;
using e2e::Shot;
using e2e::Side;

namespace {

using Clock = std::chrono::steady_clock;

// Where the scene puts things, in window pixels.
constexpr Area CLOCK = {284, 44, 72, 16};        // minutes and seconds
constexpr Area GROUND = {0, 370, 640, 80};       // where the heads stand and walk, below the menu
constexpr Area LEFT_COURT = {0, 250, 310, 200};  // one side of the net each
constexpr Area RIGHT_COURT = {330, 250, 310, 200};
constexpr Area NET_MESH = {312, 245, 17, 110};   // the net's band, x 319.5, y 237-362
constexpr Area SERVE_BALL = {145, 337, 28, 28};  // the ball held above the left head's serve spot
constexpr Area MENU_STRIP = {285, 140, 20, 150};  // inside the main menu, left of the net

// 16.16 serve spots of the heads and the height of a standing head's centre.
constexpr double LEFT_SPOT_X = 159.75, RIGHT_SPOT_X = 479.25, STANDING_Y = 445 - 30.5;

std::vector<uint8_t> settingsBytes(const GSettings& settings) {
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    return bytes;
}

std::vector<uint8_t> recordBytes(const GMatchRecord& record) {
    std::vector<uint8_t> bytes(GMatchRecord::RECORD_SIZE);
    record.write(bytes.data());
    return bytes;
}

// The game installed with the build's archive and sounds, in a session of
// its own; started again as often as a test likes.
class Game {
public:
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    Window w = 0;
    std::vector<std::string> environment;  // extra entries for the starts

    Game() {
        data.linkBuildArt();
    }
    bool ready() const { return s.displayOk() && e2e::GameArt::get().ok(); }

    // Starts the program and waits for its window and the title picture.
    bool start() {
        if (!s.start(data.program, "", "", environment)) return false;
        w = s.waitForWindow("Sandy Lobbo");
        return w != 0 && waitFor(Picture::TITLE);
    }
    // Starts the program and leaves the title with a key.
    bool play() {
        if (!start()) return false;
        s.tap(XK_Return);
        return waitFor(Picture::BEACH);
    }
    bool waitFor(Picture picture, int timeoutMs = e2e::TIMEOUT_MS) {
        return e2e::waitUntil([&] { return e2e::shows(s, w, picture); }, timeoutMs);
    }
    Shot shot(const Area& area) { return e2e::shoot(s, w, area); }
    e2e::HeadSpot head(Side side) {
        return e2e::findHead(shot(side == Side::LEFT ? LEFT_COURT : RIGHT_COURT), side);
    }
    // Waits until the head's centre satisfies the test; its last position
    // (kept in lastHead also when the time is up).
    std::optional<e2e::HeadSpot> waitForHead(Side side, const std::function<bool(const e2e::HeadSpot&)>& test,
                                             int timeoutMs = e2e::TIMEOUT_MS) {
        if (!e2e::waitUntil([&] { return (lastHead = head(side)).count > 200 && test(lastHead); }, timeoutMs))
            return std::nullopt;
        return lastHead;
    }
    e2e::HeadSpot lastHead;
    // Waits until an area shows something else than it did.
    bool waitForChange(const Area& area, int timeoutMs = e2e::TIMEOUT_MS) {
        const Shot before = shot(area);
        return e2e::waitUntil([&] { return !(shot(area) == before); }, timeoutMs);
    }
    // The shot of an area once it holds still for a few frames (a ball
    // flying through it does not).
    Shot steadyShot(const Area& area) {
        Shot a = shot(area);
        for (int tries = 0; tries < 50; ++tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            Shot b = shot(area);
            if (b == a) break;
            a = b;
        }
        return a;
    }
    bool scoreIs(int left, int right) {
        return e2e::leftScoreShows(s, w, left) && e2e::rightScoreShows(s, w, right);
    }
    // The one-digit score shown, or none while it cannot be read whole.
    std::optional<std::pair<int, int>> score() { return e2e::scoreShown(s, w); }
    bool waitForScore(int left, int right, int timeoutMs = e2e::TIMEOUT_MS) {
        return e2e::waitUntil([&] { return scoreIs(left, right); }, timeoutMs);
    }
    bool menuOpen() { return e2e::shareOf(shot(MENU_STRIP), Picture::BEACH) < 0.2; }
    std::optional<int> close() {
        s.requestClose(w);
        return s.waitExit();
    }
    bool fileExists(int number) const {
        char name[32];
        snprintf(name, sizeof name, "%06d.bin", number);
        return std::filesystem::exists(s.home() + ".SandyLobbo-1.6/" + name);
    }
};

#define SKIP_WITHOUT_GAME(game) \
    if (!(game).ready()) GTEST_SKIP() << "needs Xvfb and the build's archive (SANDY_BUILD_DIR)"

long millisSince(Clock::time_point t) {
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

// A head seen whole, standing on the serve spot at x.
std::function<bool(const e2e::HeadSpot&)> standsOn(double x) {
    return [x](const e2e::HeadSpot& h) {
        return h.count > 500 && std::abs(h.x - x) < 12 && std::abs(h.y - STANDING_Y) < 15;
    };
}

// The title's timeout counts 5 s from the program's start on the game's
// millisecond clock, give or take the slewing of time corrections.
constexpr long TITLE_MS = 4900;

}  // namespace

// Left alone, the title gives way to a match after 5 s: the beach with the
// net, both heads on their serve spots, the ball held above the left head
// (the computer serves first) and the score display.
TEST(Play, TheTitleGivesWayToTheBeachSceneAfterFiveSeconds) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    const auto launched = Clock::now();
    const uint32_t launchedMillis = currentMillis();
    ASSERT_TRUE(g.start()) << g.s.errors();
    ASSERT_TRUE(g.waitFor(Picture::BEACH));
    // The computer waits 75 frames before it serves; taking the keyboard
    // focus away at once stops the frames, so the scene holds still however
    // slowly this machine reads it back.
    g.s.unfocus();
    ASSERT_TRUE(g.s.settle(g.w));
    // The timeout counts from the program's start, so the test's own delays
    // cannot shorten it; only a millisecond clock that started again in
    // between (every 71.6 minutes) ends the title at once.
    if (currentMillis() >= launchedMillis) {
        EXPECT_GE(millisSince(launched), TITLE_MS) << "the title stands for 5 s";
    }

    const e2e::HeadSpot left = g.head(Side::LEFT), right = g.head(Side::RIGHT);
    EXPECT_TRUE(standsOn(LEFT_SPOT_X)(left)) << "the left head on its serve spot, not at " << left.x << "," << left.y;
    EXPECT_TRUE(standsOn(RIGHT_SPOT_X)(right)) << "the right head on its serve spot, not at " << right.x << "," << right.y;
    EXPECT_LT(e2e::shareOf(g.shot(SERVE_BALL), Picture::BEACH), 0.2) << "the ball over the server";
    EXPECT_LT(e2e::shareOf(g.shot(NET_MESH), Picture::BEACH), 0.8) << "the net's mesh over the pole";
    EXPECT_GT(e2e::shareOf(g.shot({NET_MESH.left - 25, NET_MESH.top, 15, NET_MESH.height}), Picture::BEACH), 0.9);
    EXPECT_GT(e2e::shareOf(g.shot({NET_MESH.left + 30, NET_MESH.top, 15, NET_MESH.height}), Picture::BEACH), 0.9);
    EXPECT_TRUE(g.scoreIs(0, 0)) << "a 0 ending at x 280, a 0 starting at x 360";
    EXPECT_TRUE(e2e::pointsToWinShows(g.s, g.w, 5));
    EXPECT_EQ(g.close(), 0);
}

// A key starts play at once; Left and Right held walk the right head. The
// human serves the resumed match, so no point can stop the walk: the ball
// stays held until the human's head plays it.
TEST(Play, AKeyStartsPlayAndHeldArrowsWalkTheRightHead) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    GSettings settings;
    settings.autosave = 1;
    GMatchRecord record;
    record.rightServes = 1;  // the human plays on the right
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(settings)));
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_AUTOSAVE, recordBytes(record)));
    ASSERT_TRUE(g.start()) << g.s.errors();
    // Held still, the title cannot time out. With the focus on the root
    // window a key still reaches the window under the pointer, and the
    // frames resume only after it has been handled.
    g.s.unfocus();
    ASSERT_TRUE(g.s.settle(g.w));
    ASSERT_TRUE(e2e::shows(g.s, g.w, Picture::TITLE)) << "the title still stands";
    g.s.movePointer(g.w, 320, 240);
    g.s.tap(XK_Return);
    g.s.focus(g.w);
    ASSERT_TRUE(g.waitFor(Picture::BEACH)) << "the key, not the timeout, started play";

    const auto start = g.waitForHead(Side::RIGHT, standsOn(RIGHT_SPOT_X));
    ASSERT_TRUE(start) << "at " << g.lastHead.x << "," << g.lastHead.y;
    g.s.key(XK_Left, true);
    const auto walkedLeft = g.waitForHead(Side::RIGHT, [&](const e2e::HeadSpot& h) { return h.x < start->x - 40; });
    g.s.key(XK_Left, false);
    ASSERT_TRUE(walkedLeft) << "from x " << start->x;
    g.s.key(XK_Right, true);
    const auto walkedRight =
        g.waitForHead(Side::RIGHT, [&](const e2e::HeadSpot& h) { return h.x > walkedLeft->x + 40; });
    g.s.key(XK_Right, false);
    EXPECT_TRUE(walkedRight) << "from x " << walkedLeft->x;
    EXPECT_EQ(g.close(), 0);
}

// Two at one keyboard: the arrows and Up for the right head, A, D and W for
// the left one. Nobody serves until the left head jumps into the ball.
TEST(Play, TwoPlayersWalkAndJumpTheirHeads) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    GSettings settings;
    settings.humanSide = HUMAN_TWO_PLAYER;
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(settings)));
    ASSERT_TRUE(g.play()) << g.s.errors();

    const auto standing = [](const e2e::HeadSpot& h) { return h.count > 500 && std::abs(h.y - STANDING_Y) < 15; };
    const auto right = g.waitForHead(Side::RIGHT, standing);
    ASSERT_TRUE(right);
    g.s.key(XK_Up, true);
    const auto high = g.waitForHead(Side::RIGHT, [&](const e2e::HeadSpot& h) { return h.y < right->y - 30; });
    g.s.key(XK_Up, false);
    EXPECT_TRUE(high) << "Up jumps the right head";
    EXPECT_TRUE(g.waitForHead(Side::RIGHT, standing)) << "and it lands again";

    const auto left = g.waitForHead(Side::LEFT, standing);
    ASSERT_TRUE(left);
    g.s.key(XK_a, true);
    const auto walked = g.waitForHead(Side::LEFT, [&](const e2e::HeadSpot& h) { return h.x < left->x - 30; });
    g.s.key(XK_a, false);
    ASSERT_TRUE(walked) << "A walks the left head";
    g.s.key(XK_d, true);
    EXPECT_TRUE(g.waitForHead(Side::LEFT, [&](const e2e::HeadSpot& h) { return h.x > walked->x + 30; }))
        << "D walks it back";
    g.s.key(XK_d, false);
    const auto back = g.waitForHead(Side::LEFT, standing);
    ASSERT_TRUE(back);
    g.s.key(XK_w, true);
    EXPECT_TRUE(g.waitForHead(Side::LEFT, [&](const e2e::HeadSpot& h) { return h.y < back->y - 30; }))
        << "W jumps it";
    g.s.key(XK_w, false);
    EXPECT_EQ(g.close(), 0);
}

// A match resumed at 4:0 for the computer: it scores the fifth point while
// the human stands still, the result shows, and a key ends the match.
TEST(Play, TheComputerScoresWhileTheHumanStandsStillAndTheMatchEnds) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    GSettings settings;
    settings.autosave = 1;
    GMatchRecord record;
    record.leftScore = 4;  // the computer plays on the left
    record.elapsedMillis = 60000;
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(settings)));
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_AUTOSAVE, recordBytes(record)));
    ASSERT_TRUE(g.play()) << g.s.errors();
    ASSERT_TRUE(g.waitForScore(4, 0));

    ASSERT_TRUE(e2e::waitForLossServingWhenAsked(g.s, g.w, 90000)) << "the match ends";
    EXPECT_TRUE(e2e::leftScoreShows(g.s, g.w, 5)) << "with the computer's fifth point";

    // Once the result has stood for 60 frames a key ends the match, and the
    // next one starts at 0:0. Nothing shows when the 60 frames are over, so
    // the key is tried until it takes; one too many reaches the new match,
    // where it only ends the serve wait.
    ASSERT_TRUE(e2e::waitUntil([&] {
        g.s.tap(XK_Return);
        return e2e::waitUntil([&] { return !e2e::lossShown(g.s, g.w); }, 500);
    }));
    EXPECT_TRUE(g.waitForScore(0, 0));
    EXPECT_EQ(g.close(), 0);
}

// Escape opens the menu over a running match and holds its clock; Escape
// closes it and play goes on; the arrows and Return choose an entry.
TEST(Play, EscapeOpensTheMenuWhichHoldsTheMatchUntilItCloses) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    ASSERT_TRUE(g.play()) << g.s.errors();
    const Shot serve = g.steadyShot(CLOCK);
    ASSERT_TRUE(e2e::waitUntil([&] { return !(g.steadyShot(CLOCK) == serve); })) << "the clock runs in the rally";

    g.s.tap(XK_Escape);
    ASSERT_TRUE(e2e::waitUntil([&] { return g.menuOpen(); }));
    const Shot clock = g.shot(CLOCK), ground = g.shot(GROUND);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_TRUE(g.shot(CLOCK) == clock) << "the match clock stands while the menu is open";
    EXPECT_TRUE(g.shot(GROUND) == ground) << "and so does the match";

    g.s.tap(XK_Escape);
    ASSERT_TRUE(e2e::waitUntil([&] { return !g.menuOpen(); }));
    EXPECT_TRUE(g.waitForChange(GROUND)) << "the match goes on";
    EXPECT_FALSE(g.fileExists(USER_FILE_CONTINUE));

    // The third entry, "Demo", saves the running match and starts the demo.
    // A dialog draws its entries only at the end of its opening, when it
    // starts to take keys: an open menu hears them.
    g.s.tap(XK_Escape);
    ASSERT_TRUE(e2e::waitUntil([&] { return g.menuOpen(); }));
    g.s.tap(XK_Down);
    g.s.tap(XK_Down);
    g.s.tap(XK_Return);
    EXPECT_TRUE(e2e::waitUntil([&] { return g.fileExists(USER_FILE_CONTINUE); }));
    EXPECT_TRUE(e2e::waitUntil([&] { return !g.menuOpen(); }));
    EXPECT_EQ(g.close(), 0);
}

// The close request ends the program, which writes its settings (file 50).
TEST(Keep, TheCloseRequestWritesTheSettings) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    ASSERT_TRUE(g.start()) << g.s.errors();
    g.s.unfocus();  // held still, the title cannot give way before the close
    EXPECT_EQ(g.close(), 0);
    const auto fresh = e2e::readUserFile(g.s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(fresh) << "written at the first exit";
    GSettings read;
    read.read(fresh->data());
    EXPECT_EQ(read.level, LEVEL_NOVICE);
    EXPECT_EQ(read.matchStarted, 0) << "closed on the title";

    GSettings chosen;
    chosen.level = LEVEL_EXPERT;
    chosen.pointsToWin = 10;
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(chosen)));
    ASSERT_TRUE(g.play());
    EXPECT_EQ(g.close(), 0);
    const auto kept = e2e::readUserFile(g.s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    ASSERT_TRUE(kept);
    read.read(kept->data());
    EXPECT_EQ(read.level, LEVEL_EXPERT);
    EXPECT_EQ(read.pointsToWin, 10);
    EXPECT_EQ(read.matchStarted, 1);
    EXPECT_FALSE(g.fileExists(USER_FILE_AUTOSAVE)) << "autosave is off";
}

// With autosave on, a match closed after a point is resumed with its score.
TEST(Keep, AMatchClosedMidPlayIsResumedWithItsScore) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    GSettings settings;
    settings.autosave = 1;
    ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(settings)));
    ASSERT_TRUE(g.play()) << g.s.errors();
    ASSERT_TRUE(g.waitForScore(0, 0));
    ASSERT_TRUE(e2e::waitUntil([&] { return g.score().value_or(std::make_pair(0, 0)) != std::make_pair(0, 0); },
                               90000))
        << "a point is scored";
    // Held still, the score read is the one the close saves.
    g.s.unfocus();
    ASSERT_TRUE(g.s.settle(g.w));
    const auto score = g.score();
    ASSERT_TRUE(score);
    EXPECT_EQ(g.close(), 0);
    ASSERT_TRUE(g.fileExists(USER_FILE_AUTOSAVE));

    ASSERT_TRUE(g.play());
    EXPECT_TRUE(g.waitForScore(score->first, score->second))
        << "resumed at " << score->first << ":" << score->second;
    EXPECT_EQ(g.close(), 0);
}

// Damaged per-user files are survived: the values that cannot be kept get
// their defaults, an impossible or short saved match gives a new match.
TEST(Keep, DamagedFilesAreSurvivedWithDefaults) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    GSettings autosave;
    autosave.autosave = 1;
    GMatchRecord impossible;
    impossible.leftScore = -3;
    impossible.rightScore = 250;
    impossible.stage = 9;
    impossible.elapsedMillis = -5;
    std::vector<uint8_t> outOfRange = settingsBytes(GSettings());
    for (int offset : {1, 2, 3, 5, 6, 105, 107, 108, 109}) outOfRange[size_t(offset)] = 200;
    for (int i = 12; i < 42; ++i) outOfRange[size_t(i)] = 'x';  // a name without its end

    struct Case {
        const char* name;
        std::vector<uint8_t> settings, match;  // no match file when empty
        bool garbage;  // the last file written as it is, not scrambled: any values
    } cases[] = {
        {"settings out of range", outOfRange, {}, false},
        {"settings short", std::vector<uint8_t>(40, 1), {}, false},
        {"settings garbage", std::vector<uint8_t>(GSettings::RECORD_SIZE, 0xA7), {}, true},
        {"impossible saved match", settingsBytes(autosave), recordBytes(impossible), false},
        {"short saved match", settingsBytes(autosave), std::vector<uint8_t>(10, 3), false},
        {"garbage saved match", settingsBytes(autosave), std::vector<uint8_t>(48, 0xC3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::removeUserFiles(g.s);
        if (c.garbage && c.match.empty()) e2e::writeRawUserFile(g.s, USER_FILE_SETTINGS, c.settings);
        else ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_SETTINGS, c.settings));
        if (!c.match.empty()) {
            if (c.garbage) e2e::writeRawUserFile(g.s, USER_FILE_AUTOSAVE, c.match);
            else ASSERT_TRUE(e2e::writeUserFile(g.s, USER_FILE_AUTOSAVE, c.match));
        }
        ASSERT_TRUE(g.play()) << g.s.errors();
        if (!c.garbage) {
            EXPECT_TRUE(g.waitForScore(0, 0)) << "a new match";
            EXPECT_TRUE(e2e::pointsToWinShows(g.s, g.w, 5)) << "to 5 points";
        }
        EXPECT_EQ(g.close(), 0);
        const auto written = e2e::readUserFile(g.s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
        EXPECT_TRUE(written) << "a settings file the next start can read";
    }
}

// The toolbar's exit button asks "Quit the game?" (autosave is off) and
// its Ok ends the program, which keeps its settings.
TEST(Keep, TheToolbarsExitAsksFirstAndThenQuits) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    ASSERT_TRUE(g.play()) << g.s.errors();
    const Area alertPart = {250, 250, 40, 30};  // inside the centred alert, left of the net
    g.s.movePointer(g.w, 629, 16);
    g.s.button(1, true);
    g.s.button(1, false);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shareOf(g.shot(alertPart), Picture::BEACH) < 0.2; }))
        << "the question is asked";
    EXPECT_TRUE(g.s.running());
    // The alert draws its text and buttons only once it has opened and
    // takes keys; Ok has the focus, so Return answers it.
    g.s.tap(XK_Return);
    EXPECT_EQ(g.s.waitExit(), 0);
    EXPECT_TRUE(g.fileExists(USER_FILE_SETTINGS));
}

namespace {

std::optional<GSettings> keptSettings(const Game& g) {
    const auto bytes = e2e::readUserFile(g.s, USER_FILE_SETTINGS, GSettings::RECORD_SIZE);
    if (!bytes) return std::nullopt;
    GSettings settings;
    settings.read(bytes->data());
    return settings;
}

// Starts a match with Autosave on and plays until a point is scored; then,
// with the menu opened over it where asked, holds the picture still (no
// focus, no frames) and returns the score it shows: what a save now keeps.
std::optional<std::pair<int, int>> playAPoint(Game& g, bool menuOpen = false) {
    GSettings settings;
    settings.autosave = 1;
    if (!e2e::writeUserFile(g.s, USER_FILE_SETTINGS, settingsBytes(settings)) || !g.play()) return std::nullopt;
    if (!e2e::waitUntil([&] { return g.score().value_or(std::make_pair(0, 0)) != std::make_pair(0, 0); }, 90000))
        return std::nullopt;
    if (menuOpen) {
        g.s.tap(XK_Escape);
        if (!e2e::waitUntil([&] { return g.menuOpen(); })) return std::nullopt;
    }
    g.s.unfocus();
    if (!g.s.settle(g.w)) return std::nullopt;
    return g.score();
}

// A signal that asks the game to end, with or without a dialog open.
struct QuitSignal {
    const char* name;
    int number;
    bool menuOpen;
};

void PrintTo(const QuitSignal& c, std::ostream* out) { *out << c.name; }

class QuitSignalTest : public testing::TestWithParam<QuitSignal> {};

}  // namespace

// SIGINT (Ctrl-C), SIGTERM (a log-out, a shutdown) and SIGHUP (the terminal
// closed) end the game as its close button does: status 0, the statistics
// of the session written, the running match saved and resumed at the next
// start; a dialog open over the match asks nothing.
TEST_P(QuitSignalTest, EndsTheGameAsTheCloseDoesAndKeepsTheSession) {
    const QuitSignal& c = GetParam();
    Game g;
    SKIP_WITHOUT_GAME(g);
    const auto score = playAPoint(g, c.menuOpen);
    ASSERT_TRUE(score) << g.s.errors();
    g.s.signal(c.number);
    EXPECT_EQ(g.s.waitExit(5000), 0);
    const auto kept = keptSettings(g);
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->levelStats[kept->level].maxScoreTime, 0) << "the point's time reached the statistics";
    ASSERT_TRUE(g.fileExists(USER_FILE_AUTOSAVE));

    ASSERT_TRUE(g.play());
    EXPECT_TRUE(g.waitForScore(score->first, score->second))
        << "resumed at " << score->first << ":" << score->second;
    EXPECT_EQ(g.close(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keep, QuitSignalTest,
                         testing::Values(QuitSignal{"SIGINT", SIGINT, false}, QuitSignal{"SIGTERM", SIGTERM, false},
                                         QuitSignal{"SIGHUP", SIGHUP, false},
                                         QuitSignal{"SIGTERM with the menu open", SIGTERM, true}),
                         test::CaseName());

namespace {

// How the display can go away under a running match.
enum class Loss {
    SERVER_ENDS,       // the X server ends (a log-out, a dropped remote display)
    CLIENT_KILLED,     // the game's connection is cut (XKillClient, as xkill does)
    CONNECTION_CUT,    // the connection stops taking what the game writes (a closed tunnel)
    WINDOW_DESTROYED,  // another client destroys the window while the game draws
    SEGMENT_DETACHED,  // another client detaches the game's shared image: an X error
};

struct LostDisplay {
    const char* name;
    Loss loss;
    const char* line;  // what the game says on standard error, or how its one line begins
};

void PrintTo(const LostDisplay& c, std::ostream* out) { *out << c.name; }

// Where the game's standard error goes.
enum class Errors {
    TO_FILE,       // a file the test reads
    TO_DEAD_PIPE,  // a pipe whose reader has ended, as under "sandylobbo 2>&1 | head -n 1"
    TO_FULL_PIPE,  // a pipe that a neighbour has filled, its reader alive but not reading
};

const char* const ERRORS_NAMES[] = {"standard error to a file", "standard error to a dead pipe",
                                    "standard error to a full pipe"};

void PrintTo(Errors errors, std::ostream* out) { *out << ERRORS_NAMES[int(errors)]; }

class LostDisplayTest : public testing::TestWithParam<std::tuple<LostDisplay, Errors>> {};

std::string lostDisplayCaseName(const testing::TestParamInfo<LostDisplayTest::ParamType>& info) {
    const auto& [c, errors] = info.param;
    const char* const suffixes[] = {"", "WithErrorsToADeadPipe", "WithErrorsToAFullPipe"};
    return test::testNameOf(c.name) + suffixes[int(errors)];
}

// The System V shared-memory segments that the process made.
int segmentsMadeBy(pid_t pid) {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // the heading
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key, id, perms, size, creator;
        if (fields >> key >> id >> perms >> size >> creator && creator == pid) ++count;
    }
    return count;
}

// Detaches every shared segment among the resources the game made just
// after its window, its shared image's among them; a request on a resource
// of any other kind fails for the test alone, which ignores X errors.
void detachSegmentsAfter(Display* d, Window w) {
    for (XID id = w + 1; id <= w + 64; ++id) {
        XShmSegmentInfo segment{};
        segment.shmseg = id;
        XShmDetach(d, &segment);
    }
    XSync(d, False);
}

}  // namespace

// A display that goes away saves what the orderly close saves, says so in
// one line and ends the game with status 1; the files are whole, and where a
// display is left the next start resumes the saved match at its score. The
// losses that need the game to write (the cut connection, which only a
// write finds closed; the destroyed window and the detached shared image,
// which the server refuses pictures for) come while the game ticks and
// presents. With standard error a pipe whose reader has ended, the line
// cannot be written and nothing else changes: no signal ends the game
// before it has saved. With standard error a pipe filled to the brim just
// before the loss, its reader alive and not reading, the line cannot be
// written either, and neither it nor anything else holds the game.
TEST_P(LostDisplayTest, SavesTheSessionAndEndsWithStatusOne) {
    const auto& [c, errors] = GetParam();
    Game g;
    SKIP_WITHOUT_GAME(g);
    std::optional<e2e::DisplayRelay> relay;
    if (c.loss == Loss::CONNECTION_CUT) {
        relay.emplace(DisplayString(g.s.display()));
        ASSERT_TRUE(relay->ok());
        g.environment = {"DISPLAY=" + relay->name()};
    }
    if (errors != Errors::TO_FILE) g.s.pipeErrors();
    const auto score = playAPoint(g);
    ASSERT_TRUE(score) << g.s.errors();
    if (c.loss == Loss::SEGMENT_DETACHED && segmentsMadeBy(g.s.pid()) == 0)
        GTEST_SKIP() << "the display gave no shared image";
    if (errors == Errors::TO_DEAD_PIPE) g.s.closeErrorPipe();
    if (errors == Errors::TO_FULL_PIPE) {
        ASSERT_TRUE(g.s.fillErrorPipe());
    }
    const bool whilePlaying = c.loss == Loss::CONNECTION_CUT || c.loss == Loss::WINDOW_DESTROYED ||
                              c.loss == Loss::SEGMENT_DETACHED;
    if (whilePlaying) {
        g.s.focus(g.w);
        ASSERT_TRUE(g.waitForChange({0, 250, 640, 200})) << "the match runs on";
    }
    switch (c.loss) {
    case Loss::SERVER_ENDS: g.s.endDisplay(); break;
    case Loss::CLIENT_KILLED:
        XKillClient(g.s.display(), g.w);
        XSync(g.s.display(), False);
        break;
    case Loss::CONNECTION_CUT: ASSERT_TRUE(relay->cutClientWrites()); break;
    case Loss::WINDOW_DESTROYED:
        XDestroyWindow(g.s.display(), g.w);
        XSync(g.s.display(), False);
        break;
    case Loss::SEGMENT_DETACHED: detachSegmentsAfter(g.s.display(), g.w); break;
    }
    EXPECT_EQ(g.s.waitExit(5000), 1) << "not ended by SIGPIPE (status 141), nor held by a line";
    if (errors == Errors::TO_FILE) {
        const std::string said = g.s.errorsBesidesSound();
        EXPECT_EQ(said.substr(0, strlen(c.line)), c.line) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.ends_with(": saving and ending\n")) << said;
    }
    const auto kept = keptSettings(g);
    ASSERT_TRUE(kept) << "a whole settings file";
    EXPECT_GT(kept->levelStats[kept->level].maxScoreTime, 0);
    const auto saved = e2e::readUserFile(g.s, USER_FILE_AUTOSAVE, GMatchRecord::RECORD_SIZE);
    ASSERT_TRUE(saved) << "a whole saved match";
    GMatchRecord record;
    record.read(saved->data());
    EXPECT_TRUE(record.belongsToMatch(kept->pointsToWin));
    const std::pair<int, int> savedScore(record.leftScore, record.rightScore);
    if (whilePlaying) {
        // The match ran on after the score was read.
        EXPECT_GE(savedScore.first, score->first);
        EXPECT_GE(savedScore.second, score->second);
    } else {
        EXPECT_EQ(savedScore, *score);
    }
    if (c.loss == Loss::SERVER_ENDS) return;

    g.environment.clear();
    ASSERT_TRUE(g.play());
    EXPECT_TRUE(g.waitForScore(savedScore.first, savedScore.second))
        << "resumed at " << savedScore.first << ":" << savedScore.second;
    EXPECT_EQ(g.close(), 0);
}

const LostDisplay LOST_DISPLAYS[] = {
    {"the server ends", Loss::SERVER_ENDS, "the display went away: saving and ending\n"},
    {"the connection is killed", Loss::CLIENT_KILLED, "the display went away: saving and ending\n"},
    {"the connection is cut under a write", Loss::CONNECTION_CUT, "the display went away: saving and ending\n"},
    {"the window is destroyed", Loss::WINDOW_DESTROYED, "the window was destroyed: saving and ending\n"},
    {"the shared image is detached", Loss::SEGMENT_DETACHED,
     "X error BadShmSeg (invalid shared segment parameter), request "},
};

INSTANTIATE_TEST_SUITE_P(Keep, LostDisplayTest,
                         testing::Combine(testing::ValuesIn(LOST_DISPLAYS),
                                          testing::Values(Errors::TO_FILE, Errors::TO_DEAD_PIPE,
                                                          Errors::TO_FULL_PIPE)),
                         lostDisplayCaseName);

// The window's shared image is marked for removal as soon as the server has
// attached it: a program killed outright leaves no segment behind.
TEST(Keep, AProgramKilledOutrightLeavesNoSharedSegment) {
    Game g;
    SKIP_WITHOUT_GAME(g);
    ASSERT_TRUE(g.start()) << g.s.errors();
    const pid_t pid = g.s.pid();
    if (segmentsMadeBy(pid) == 0) GTEST_SKIP() << "the display gave no shared image";
    g.s.signal(SIGKILL);
    EXPECT_EQ(g.s.waitExit(), 128 + SIGKILL);
    EXPECT_TRUE(e2e::waitUntil([&] { return segmentsMadeBy(pid) == 0; })) << "a segment outlived the program";
}
