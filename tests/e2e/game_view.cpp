/*
 * Compares pixels grabbed from a test session's window with the game's own art, to tell which
 * screen, score, verdict or menu focus is showing, and reads and writes the per-user files under
 * the session's home. GameArt loads the build's resource bank once, on the first get(), and every
 * picture and image check goes through it. When SANDY_BUILD_DIR is unset or the bank lacks the
 * last beach tile, bank stays null and ok() is false. Its other methods use bank without checking,
 * so callers must test ok() first.
 */
#include "game_view.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/bank.h"
#include "engine/image.h"
#include "engine/platform.h"
#include "engine/text.h"

namespace e2e {

namespace {

// Each 640x480 picture is 16 tiles of 160x120, four to a row, numbered from its first tile. Pixel
// (330, 250), for example, falls in tile first + 2*4 + 2 = first + 10, at (10, 10) within it.
enum { TITLE_TILES = 354, BEACH_TILES = 370, TILE_WIDTH = 160, TILE_HEIGHT = 120 };
// Digit d is image FIRST_DIGIT + d, for d from 0 to 9.
enum { FIRST_DIGIT = 386, BANNER_LOST = 400, VERDICT_LOST = 402 };

// Where the title's lettering stands: the beach shows sky there, and no
// sprite of either screen comes there but the ball in flight.
constexpr Area LETTERING = {100, 70, 290, 40};

// Runs f with the engine's per-user directory set to the session's.
template <typename F>
auto withUserDirectory(const Session& s, F f) {
    // userDirectory is engine-global, so it holds the session's folder only while f runs and then
    // gets back its old value.
    const std::string saved = userDirectory;
    const std::string folder = userFolder(s);
    textCopy(userDirectory, folder.c_str());
    auto result = f();
    textCopy(userDirectory, saved.c_str());
    return result;
}

}  // namespace

Shot shoot(Session& s, Window w, const Area& area) {
    return {area, s.colours(w, area.left, area.top, area.width, area.height)};
}

const GameArt& GameArt::get() {
    // A function-local static, built on the first call and shared by every later one.
    static const GameArt art;
    return art;
}

GameArt::GameArt() {
    const char* build = getenv("SANDY_BUILD_DIR");
    if (!build) return;
    const std::string saved = dataDirectory;
    // The bank finds its archive through dataDirectory, which is swapped only for this call.
    textCopy(dataDirectory, (std::string(build) + "/").c_str());
    bank = OResourceBank::create("640x480");
    textCopy(dataDirectory, saved.c_str());
    // BEACH_TILES + 15 is the last tile of the beach, so an archive without it is dropped rather
    // than kept half usable.
    if (!bank->image(BEACH_TILES + 15)) {
        delete bank;
        bank = nullptr;
    }
}

uint32_t GameArt::tiled(int firstTile, int x, int y) const {
    const OImage* tile = bank->image(firstTile + (y / TILE_HEIGHT) * 4 + x / TILE_WIDTH);
    if (!tile) return 0;
    // The bank stores three bytes per pixel with red last, so they are reordered into the 0xRRGGBB
    // of a Shot. A missing tile reads as black.
    const uint8_t* p = tile->pixelData() + ((y % TILE_HEIGHT) * tile->width + x % TILE_WIDTH) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t GameArt::title(int x, int y) const { return tiled(TITLE_TILES, x, y); }
uint32_t GameArt::beach(int x, int y) const { return tiled(BEACH_TILES, x, y); }
int GameArt::width(int image) const { return bank->width(image); }
int GameArt::height(int image) const { return bank->height(image); }

double GameArt::shown(const Shot& shot, int number, int left, int top) const {
    const OImage* image = bank->image(number);
    if (!image) return 0;
    const uint8_t* mask = image->maskData();
    double best = 0;
    // Tries all 25 offsets within two pixels and keeps the best share.
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            int opaque = 0, same = 0;
            for (int y = 0; y < image->height; ++y) {
                for (int x = 0; x < image->width; ++x) {
                    // Mask byte zero means opaque; with no mask, every pixel counts.
                    if (mask && mask[y * image->width + x] != 0) continue;
                    ++opaque;
                    const int sx = left + dx + x, sy = top + dy + y;
                    // Opaque pixels that fall outside the shot still count in opaque, so they
                    // lower the share.
                    if (sx < shot.area.left || sy < shot.area.top || sx >= shot.area.left + shot.area.width ||
                        sy >= shot.area.top + shot.area.height)
                        continue;
                    const uint8_t* p = image->pixelData() + (y * image->width + x) * 3;
                    same += shot.at(sx, sy) == (uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
                }
            }
            if (opaque) best = std::max(best, double(same) / opaque);
        }
    }
    return best;
}

double shareOf(const Shot& shot, Picture picture) {
    const GameArt& art = GameArt::get();
    // An empty shot means the window went away.
    if (shot.pixels.empty()) return 0;
    int same = 0;
    for (int y = shot.area.top; y < shot.area.top + shot.area.height; ++y)
        for (int x = shot.area.left; x < shot.area.left + shot.area.width; ++x)
            same += shot.at(x, y) == (picture == Picture::TITLE ? art.title(x, y) : art.beach(x, y));
    // When the shot was read whole, pixels.size() equals width times height, so the result is the
    // share of matching pixels.
    return double(same) / double(shot.pixels.size());
}

// The 0.8 threshold allows for the ball crossing the lettering.
bool shows(Session& s, Window w, Picture picture) { return shareOf(shoot(s, w, LETTERING), picture) > 0.8; }

namespace {

// An image placed by its top-left corner shown whole, give or take the
// pixels a ball flying over it hides.
bool imageShows(Session& s, Window w, int image, int left, int top) {
    const GameArt& art = GameArt::get();
    // A two-pixel margin keeps every placement that shown() tries inside the shot.
    const Area area = {left - 2, top - 2, art.width(image) + 4, art.height(image) + 4};
    return art.shown(shoot(s, w, area), image, left, top) > 0.95;
}

}  // namespace

bool leftScoreShows(Session& s, Window w, int digit) {
    const int image = FIRST_DIGIT + digit;
    // Right-aligned at x 280: a digit 20 pixels wide starts at 260.
    return imageShows(s, w, image, 280 - GameArt::get().width(image), 6);
}

bool rightScoreShows(Session& s, Window w, int digit) { return imageShows(s, w, FIRST_DIGIT + digit, 360, 6); }

bool pointsToWinShows(Session& s, Window w, int digit) {
    const int image = FIRST_DIGIT + digit;
    // Centred both ways on (320, 12).
    return imageShows(s, w, image, 320 - GameArt::get().width(image) / 2, 12 - GameArt::get().height(image) / 2);
}

bool lossShown(Session& s, Window w) {
    // Centred on the middle of the window: "lost" above, its banner below.
    const GameArt& art = GameArt::get();
    // The verdict's centre lies its own height above 240 and the banner's lies the banner's height
    // below it. A verdict 40 high is centred on 200, so it spans 180 to 220.
    const int verdictY = 240 - art.height(VERDICT_LOST), bannerY = 240 + art.height(BANNER_LOST);
    return imageShows(s, w, VERDICT_LOST, 320 - art.width(VERDICT_LOST) / 2, verdictY - art.height(VERDICT_LOST) / 2) &&
           imageShows(s, w, BANNER_LOST, 320 - art.width(BANNER_LOST) / 2, bannerY - art.height(BANNER_LOST) / 2);
}

std::optional<std::pair<int, int>> scoreShown(Session& s, Window w) {
    std::optional<int> left, right;
    // The first digit that shows whole is taken, and the loop stops there.
    for (int digit = 0; digit <= 9 && !left; ++digit)
        if (leftScoreShows(s, w, digit)) left = digit;
    for (int digit = 0; digit <= 9 && !right; ++digit)
        if (rightScoreShows(s, w, digit)) right = digit;
    if (!left || !right) return std::nullopt;
    return std::make_pair(*left, *right);
}

bool waitForLossServingWhenAsked(Session& s, Window w, int timeoutMs) {
    constexpr Area RIGHT_SERVE_BALL = {465, 337, 28, 28};  // the ball held above the right head's serve spot
    bool lost = false;
    waitUntil(
        [&] {
            if (!s.running()) return true;
            if ((lost = lossShown(s, w))) return true;
            // The area showing less than a fifth beach means the ball is held there for the
            // human's serve, so Up jumps to serve it. The loss check comes first on every poll.
            if (shareOf(shoot(s, w, RIGHT_SERVE_BALL), Picture::BEACH) < 0.2) s.tap(XK_Up);
            return false;
        },
        timeoutMs);
    return lost;
}

int focusedMenuEntry(Session& s, Window w) {
    // Every entry of the menu, Continue over the demo included.
    constexpr Area MENU_ENTRIES = {290, 100, 60, 260};
    const Shot shot = shoot(s, w, MENU_ENTRIES);
    int count = 0, sum = 0;
    for (int y = MENU_ENTRIES.top; y < MENU_ENTRIES.top + MENU_ENTRIES.height; ++y) {
        for (int x = MENU_ENTRIES.left; x < MENU_ENTRIES.left + MENU_ENTRIES.width; ++x) {
            const uint32_t c = shot.at(x, y);
            // Counts bright green pixels (green at least 0xF0, red and blue at most 0x70) and
            // returns their mean row. Bar pixels spread evenly over rows 150 to 159 give 154.
            if ((c >> 8 & 0xFF) >= 0xF0 && (c >> 16) <= 0x70 && (c & 0xFF) <= 0x70) ++count, sum += y;
        }
    }
    // Twenty pixels or fewer are taken as stray, not a bar.
    return count > 20 ? sum / count : -1;
}

bool moveMenuFocusDown(Session& s, Window w, int count) {
    int row = -1;
    if (!waitUntil([&] { return (row = focusedMenuEntry(s, w)) >= 0; })) return false;
    for (int i = 0; i < count; ++i) {
        const int from = row;
        s.tap(XK_Down);
        // The focus must move to a strictly lower row. At the last entry it cannot, so the wait
        // times out and false comes back.
        if (!waitUntil([&] { return (row = focusedMenuEntry(s, w)) > from; })) return false;
    }
    return true;
}

HeadSpot findHead(const Shot& shot, Side side) {
    HeadSpot spot;
    for (int y = shot.area.top; y < shot.area.top + shot.area.height; ++y) {
        for (int x = shot.area.left; x < shot.area.left + shot.area.width; ++x) {
            const uint32_t c = shot.at(x, y);
            const int r = int(c >> 16), g = int(c >> 8 & 255), b = int(c & 255);
            // The right head's purple skin; the left head's orange one (the
            // ball's yellow panels are paler).
            const bool own = side == Side::RIGHT ? r >= 0x70 && b >= r + 0x30 && g + 0x20 <= r
                                                 : r >= 0xE8 && g >= 0x70 && g <= 0xA8 && b <= 0x50;
            if (!own) continue;
            ++spot.count;
            spot.x += x;
            spot.y += y;
        }
    }
    // With no matching pixel, count stays 0 and the centre stays (0, 0).
    if (spot.count) spot.x /= spot.count, spot.y /= spot.count;
    return spot;
}

std::set<std::string> folderEntries(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ignored;
    // The error_code overload reports a missing or unreadable folder without throwing, and that
    // yields an empty set.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

std::string userFolder(const Session& s) {
    const std::string folder = s.home() + ".SandyLobbo-1.6/";
    std::error_code ignored;
    // Errors are ignored, so the returned path may still not exist.
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool writeUserFile(const Session& s, int number, const std::vector<uint8_t>& record) {
    return withUserDirectory(s, [&] { return saveUserFile(number, record.data(), int(record.size())); });
}

std::optional<std::vector<uint8_t>> readUserFile(const Session& s, int number, int length) {
    return withUserDirectory(s, [&]() -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> record(static_cast<size_t>(length));
        // The buffer holds exactly length bytes for loadUserFile to fill.
        if (!loadUserFile(number, record.data(), length)) return std::nullopt;
        return record;
    });
}

void writeRawUserFile(const Session& s, int number, const std::vector<uint8_t>& bytes) {
    char name[32];
    // The number is padded to six digits, so 7 becomes "000007.bin". The bytes go straight to disk
    // without passing through saveUserFile.
    snprintf(name, sizeof name, "%06d.bin", number);
    std::ofstream(userFolder(s) + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void removeUserFiles(const Session& s) {
    std::error_code ignored;
    // Removes the whole per-user folder; a folder that is already missing is no error.
    std::filesystem::remove_all(s.home() + ".SandyLobbo-1.6", ignored);
}

}  // namespace e2e
