// What the end-to-end tests of the game need besides the harness: the
// build's own archive, to know what the title and the beach look like and
// where the heads are, rectangles of the window's pixels compared with those
// pictures, and the per-user files of a session's HOME read and written as
// the game does.
#pragma once
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

class OResourceBank;

namespace e2e {

// A rectangle of window pixels.
struct Area {
    int left, top, width, height;
};

// The window's pixels of an area, as 0xRRGGBB row by row.
struct Shot {
    Area area;
    std::vector<uint32_t> pixels;
    bool operator==(const Shot& other) const { return pixels == other.pixels; }
    // No colour (0xFFFFFFFF) where nothing was read: the window went away.
    uint32_t at(int x, int y) const {
        const size_t i = size_t((y - area.top) * area.width + (x - area.left));
        return i < pixels.size() ? pixels[i] : 0xFFFFFFFFu;
    }
};
Shot shoot(Session& s, Window w, const Area& area);

// The archive of the build, loaded once.
class GameArt {
public:
    static const GameArt& get();
    bool ok() const { return bank != nullptr; }
    // The colour of the title picture and of the beach picture at a window pixel.
    uint32_t title(int x, int y) const;
    uint32_t beach(int x, int y) const;
    int width(int image) const;
    int height(int image) const;
    // The share (0-1) of an image's opaque pixels that the shot shows in the
    // image's own colours, with its top-left corner at (left, top) give or
    // take two pixels (the best placement counts).
    double shown(const Shot& shot, int image, int left, int top) const;

private:
    GameArt();
    OResourceBank* bank = nullptr;
    uint32_t tiled(int firstTile, int x, int y) const;
};

enum class Picture { TITLE, BEACH };
// The share (0-1) of the shot's pixels that show the picture unchanged.
double shareOf(const Shot& shot, Picture picture);
// True when the window shows the picture in an area that only the picture
// covers on that screen (no sprite is drawn there while the match stands).
bool shows(Session& s, Window w, Picture picture);

// The pixels of a head's own colour (the right head purple, the left head
// orange) within an area: how many, and their centre.
enum class Side { LEFT, RIGHT };
struct HeadSpot {
    int count = 0;
    double x = 0, y = 0;
};
HeadSpot findHead(const Shot& shot, Side side);

// The score display: a one-digit score of the left side (ending at x 280),
// of the right side (starting at x 360), and the points to win (centred on
// 320, 12), each shown whole.
bool leftScoreShows(Session& s, Window w, int digit);
bool rightScoreShows(Session& s, Window w, int digit);
bool pointsToWinShows(Session& s, Window w, int digit);
// The one-digit scores shown (left, right), or none while they cannot be
// read whole.
std::optional<std::pair<int, int>> scoreShown(Session& s, Window w);
// The result of a match the human lost: "lost" and its banner, whole.
bool lossShown(Session& s, Window w);
// Waits until a match the human on the right plays standing still is lost.
// A point the computer gives away (under the net, a fourth touch) hands the
// serve to the human, whose ball then waits for a jump: the human serves.
// False at the deadline, or as soon as the program has ended.
bool waitForLossServingWhenAsked(Session& s, Window w, int timeoutMs);

// The height of the main menu's entry that has the focus (its bright green
// bar), or -1 while none has.
int focusedMenuEntry(Session& s, Window w);
// Waits for the main menu to show its focus, then moves it down by count
// entries, each Down waiting for the focus to move so that no key is lost
// while the menu is busy; false when the focus does not come or move in time.
bool moveMenuFocusDown(Session& s, Window w, int count);

// The per-user directory of the session (created when missing) and its files.
std::string userFolder(const Session& s);
// The names in a folder (none when it cannot be read).
std::set<std::string> folderEntries(const std::string& folder);
bool writeUserFile(const Session& s, int number, const std::vector<uint8_t>& record);
// The file's record unscrambled, or none when it is missing or shorter.
std::optional<std::vector<uint8_t>> readUserFile(const Session& s, int number, int length);
// The raw bytes of a file, written as they are (a damaged file).
void writeRawUserFile(const Session& s, int number, const std::vector<uint8_t>& bytes);
void removeUserFiles(const Session& s);

}  // namespace e2e
