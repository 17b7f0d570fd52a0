// The touch marks under the scores as a served ball makes them, read off the
// window: the serve counts as the receiving side's first touch, so it shows
// no mark at all, and a server that plays its own ball again starts a run of
// its own, one mark under its score. The serves here go straight up and fall
// back on the server's head: the computer always serves so, and a tapped jump
// under the ball does too.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/bank.h"
#include "engine/image.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "game_view.h"
#include "harness.h"
#include "match/match_record.h"
#include "match/settings.h"
#include "support/case_name.h"

namespace {

using e2e::Area;
using e2e::Shot;

enum { HYPHEN = 396, FIRST_BALL = 236, LAST_BALL = 239 };

// The marks row: hyphens 12 px wide, the left side's ending at x 285 and the
// right side's starting at x 355, at y 24.
constexpr int MARK_WIDTH = 12, MARK_HEIGHT = 17, MARKS_TOP = 24, LEFT_MARKS_END = 285, RIGHT_MARKS_START = 355;
constexpr Area COURT = {0, 0, 640, 450};
// The centre of a held ball over the left serve spot (the right one is 320 px on).
constexpr int HELD_X = 159, HELD_Y = 445 - 94;

enum Side { LEFT, RIGHT };

// The touch marks of one side: how many hyphens stand under its score, or
// none when the row shows neither hyphens nor the beach.
std::optional<int> marksOf(e2e::Session& s, Window w, Side side) {
    const Area row = {side == LEFT ? LEFT_MARKS_END - 3 * MARK_WIDTH : RIGHT_MARKS_START, MARKS_TOP, 3 * MARK_WIDTH,
                      MARK_HEIGHT};
    const Shot shot = e2e::shoot(s, w, {row.left - 2, row.top - 2, row.width + 4, row.height + 4});
    int count = 0;
    while (count < 3) {
        const int left = side == LEFT ? LEFT_MARKS_END - (count + 1) * MARK_WIDTH
                                      : RIGHT_MARKS_START + count * MARK_WIDTH;
        if (e2e::GameArt::get().shown(shot, HYPHEN, left, MARKS_TOP) < 0.95) break;
        ++count;
    }
    if (count == 0 && e2e::shareOf(e2e::shoot(s, w, row), e2e::Picture::BEACH) < 0.97) return std::nullopt;
    return count;
}

// The ball, found by the colours that only its pictures have (some of its
// shades are also the heads' or the beach's).
class BallFinder {
public:
    BallFinder() {
        const std::string saved = dataDirectory;
        textCopy(dataDirectory, (std::string(getenv("SANDY_BUILD_DIR")) + "/").c_str());
        OResourceBank* bank = OResourceBank::create("640x480");
        textCopy(dataDirectory, saved.c_str());
        for (int pass = 0; pass < 2; ++pass) {
            for (int n = 0; n < bank->imageCount; ++n) {
                const bool ball = n >= FIRST_BALL && n <= LAST_BALL;
                const OImage* image = bank->image(n);
                if (ball != (pass == 0) || !image || !image->pixelData()) continue;
                const uint8_t* mask = image->maskData();
                for (int i = 0; i < image->width * image->height; ++i) {
                    if (mask && mask[i] != 0) continue;
                    const uint8_t* p = image->pixelData() + i * 3;
                    const uint32_t colour = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
                    if (pass == 0) colours.insert(colour);
                    else colours.erase(colour);
                }
            }
        }
        delete bank;
    }
    // The centre of the ball's own colours over the court, when enough show.
    std::optional<std::pair<double, double>> find(e2e::Session& s, Window w) const {
        const Shot shot = e2e::shoot(s, w, COURT);
        const e2e::GameArt& art = e2e::GameArt::get();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = COURT.top; y < COURT.top + COURT.height && !shot.pixels.empty(); ++y) {
            for (int x = COURT.left; x < COURT.left + COURT.width; ++x) {
                const uint32_t c = shot.at(x, y);
                if (colours.count(c) == 0 || c == art.beach(x, y)) continue;
                sx += x, sy += y, ++n;
            }
        }
        if (n < 15) return std::nullopt;
        return std::make_pair(sx / n, sy / n);
    }

private:
    std::unordered_set<uint32_t> colours;
};

struct ServeCase {
    const char* name;
    uint8_t humanSide;
    Side server;
    KeySym jump;  // the server's jump key; 0: the computer serves
};

void PrintTo(const ServeCase& c, std::ostream* os) { *os << c.name; }

// One- and two-player, either side serving. A match starts with the
// computer's serve (in two-player mode the left head's); a saved match in
// which the right head serves gives the right side the ball.
const ServeCase SERVES[] = {
    {"computer serves from the left", HUMAN_RIGHT, LEFT, 0},
    {"computer serves from the right", HUMAN_LEFT, RIGHT, 0},
    {"you serve from the right", HUMAN_RIGHT, RIGHT, XK_Up},
    {"left player serves", HUMAN_TWO_PLAYER, LEFT, XK_w},
    {"right player serves", HUMAN_TWO_PLAYER, RIGHT, XK_Up},
};

class ServeMarks : public testing::TestWithParam<ServeCase> {};

}  // namespace

TEST_P(ServeMarks, TheServeShowsNoMarkAndTheServersNextTouchShowsOne) {
    const ServeCase& c = GetParam();
    e2e::Session s;
    e2e::Install data{e2e::gamePath(), false};
    if (!s.displayOk() || !e2e::GameArt::get().ok() || !data.linkBuildArt())
        GTEST_SKIP() << "needs Xvfb and the build's archive (SANDY_BUILD_DIR)";
    const bool humanServesRight = c.jump != 0 && c.server == RIGHT;
    GSettings settings;
    settings.humanSide = c.humanSide;
    settings.autosave = humanServesRight ? 1 : 0;
    std::vector<uint8_t> bytes(GSettings::RECORD_SIZE);
    settings.write(bytes.data());
    ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_SETTINGS, bytes));
    if (humanServesRight) {
        GMatchRecord record;
        record.rightServes = 1;
        std::vector<uint8_t> saved(GMatchRecord::RECORD_SIZE);
        record.write(saved.data());
        ASSERT_TRUE(e2e::writeUserFile(s, USER_FILE_AUTOSAVE, saved));
    }
    ASSERT_TRUE(s.start(data.program)) << s.errors();
    const Window w = s.waitForWindow("Sandy Lobbo");
    ASSERT_TRUE(w);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::TITLE); }));
    // A click leaves the title: a key would end the serve wait as well (its
    // release reaches the match), and the computer would serve at once.
    s.movePointer(w, 320, 240);
    s.button(1, true);
    s.button(1, false);
    ASSERT_TRUE(e2e::waitUntil([&] { return e2e::shows(s, w, e2e::Picture::BEACH); }));

    const Side receiver = c.server == LEFT ? RIGHT : LEFT;
    const double heldX = HELD_X + (c.server == RIGHT ? 320 : 0);
    const BallFinder ball;
    std::optional<std::pair<double, double>> at;
    std::optional<int> serverMarks, receiverMarks;
    auto readMarks = [&] {
        serverMarks = marksOf(s, w, c.server);
        receiverMarks = marksOf(s, w, receiver);
        return serverMarks && receiverMarks;
    };
    auto bothEmpty = [&] { return readMarks() && *serverMarks == 0 && *receiverMarks == 0; };

    // The ball held over the server's spot, no marks.
    ASSERT_TRUE(e2e::waitUntil([&] {
        at = ball.find(s, w);
        return at && std::abs(at->first - heldX) < 6 && std::abs(at->second - HELD_Y) < 6 && bothEmpty();
    })) << "the ball waits over the server's spot";
    if (c.jump) s.tap(c.jump);

    // Served: the ball flies up over the spot, and no mark shows for it.
    bool unmarked = true;
    ASSERT_TRUE(e2e::waitUntil([&] {
        if (readMarks() && (*serverMarks != 0 || *receiverMarks != 0)) unmarked = false;
        at = ball.find(s, w);
        return at && at->second < HELD_Y - 20;
    })) << "the ball is served";
    EXPECT_TRUE(unmarked) << "the serve showed " << serverMarks.value_or(-1) << " mark(s) under the server's score, "
                          << receiverMarks.value_or(-1) << " under the receiver's";

    // It falls back on the server's head: that touch shows one mark under
    // the server's score and nothing under the receiver's.
    ASSERT_TRUE(e2e::waitUntil([&] { return readMarks() && (*serverMarks != 0 || *receiverMarks != 0); }))
        << "a mark shows";
    EXPECT_EQ(*serverMarks, 1) << "under the server's score";
    EXPECT_EQ(*receiverMarks, 0) << "under the receiver's score";
    s.requestClose(w);
    EXPECT_EQ(s.waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Serve, ServeMarks, testing::ValuesIn(SERVES), test::CaseName());
