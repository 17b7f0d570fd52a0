#include "game_view.h"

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

enum { TITLE_TILES = 354, BEACH_TILES = 370, TILE_WIDTH = 160, TILE_HEIGHT = 120 };

// Where the title's lettering stands: the beach shows sky there, and no
// sprite of either screen comes there but the ball in flight.
constexpr Area LETTERING = {100, 70, 290, 40};

// Runs f with the engine's per-user directory set to the session's.
template <typename F>
auto withUserDirectory(const Session& s, F f) {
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
    static const GameArt art;
    return art;
}

GameArt::GameArt() {
    const char* build = getenv("SANDY_BUILD_DIR");
    if (!build) return;
    const std::string saved = dataDirectory;
    textCopy(dataDirectory, (std::string(build) + "/").c_str());
    bank = OResourceBank::create("640x480");
    textCopy(dataDirectory, saved.c_str());
    if (!bank->image(BEACH_TILES + 15)) {
        delete bank;
        bank = nullptr;
    }
}

uint32_t GameArt::tiled(int firstTile, int x, int y) const {
    const OImage* tile = bank->image(firstTile + (y / TILE_HEIGHT) * 4 + x / TILE_WIDTH);
    if (!tile) return 0;
    const uint8_t* p = tile->pixelData() + ((y % TILE_HEIGHT) * tile->width + x % TILE_WIDTH) * 3;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

uint32_t GameArt::title(int x, int y) const { return tiled(TITLE_TILES, x, y); }
uint32_t GameArt::beach(int x, int y) const { return tiled(BEACH_TILES, x, y); }
int GameArt::width(int image) const { return bank->width(image); }
int GameArt::height(int image) const { return bank->height(image); }

double shareOf(const Shot& shot, Picture picture) {
    const GameArt& art = GameArt::get();
    if (shot.pixels.empty()) return 0;
    int same = 0;
    for (int y = shot.area.top; y < shot.area.top + shot.area.height; ++y)
        for (int x = shot.area.left; x < shot.area.left + shot.area.width; ++x)
            same += shot.at(x, y) == (picture == Picture::TITLE ? art.title(x, y) : art.beach(x, y));
    return double(same) / double(shot.pixels.size());
}

bool shows(Session& s, Window w, Picture picture) { return shareOf(shoot(s, w, LETTERING), picture) > 0.8; }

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
    if (spot.count) spot.x /= spot.count, spot.y /= spot.count;
    return spot;
}

std::string userFolder(const Session& s) {
    const std::string folder = s.home() + ".SandyLobbo-1.6/";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

bool writeUserFile(const Session& s, int number, const std::vector<uint8_t>& record) {
    return withUserDirectory(s, [&] { return saveUserFile(number, record.data(), int(record.size())); });
}

std::optional<std::vector<uint8_t>> readUserFile(const Session& s, int number, int length) {
    return withUserDirectory(s, [&]() -> std::optional<std::vector<uint8_t>> {
        std::vector<uint8_t> record(static_cast<size_t>(length));
        if (!loadUserFile(number, record.data(), length)) return std::nullopt;
        return record;
    });
}

void writeRawUserFile(const Session& s, int number, const std::vector<uint8_t>& bytes) {
    char name[32];
    snprintf(name, sizeof name, "%06d.bin", number);
    std::ofstream(userFolder(s) + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void removeUserFiles(const Session& s) {
    std::error_code ignored;
    std::filesystem::remove_all(s.home() + ".SandyLobbo-1.6", ignored);
}

}  // namespace e2e
