// The settings record through its real load path, then a match played at
// what it holds.
//
// The input is per-user file 50 as it lies on disk (scrambled), written
// into a per-user folder of the process's own and read by GSettings::load,
// as the application does at start-up. A short file must read as missing
// and leave the record alone; a whole one must give values in range that
// come back the same through the real save and another load. The match
// that follows starts from those settings, with the computer at both keys.
#include <cstring>

#include "engine/platform.h"
#include "engine/text.h"
#include "fuzz.h"
#include "interface/language.h"
#include "match_host.h"

namespace {

constexpr int MATCH_FRAMES = 30;

void checkInRange(const GSettings& s) {
    FUZZ_CHECK(s.level <= LEVEL_WORLD_CUP);
    FUZZ_CHECK(s.pointsToWin == 5 || s.pointsToWin == 10 || s.pointsToWin == 15);
    FUZZ_CHECK(s.sound <= 1 && s.music <= 1 && s.autosave <= 1 && s.effects <= 1 && s.quickSound <= 1);
    FUZZ_CHECK(s.volume <= VOLUME_HIGH && s.inputMethod <= INPUT_STYLUS && s.humanSide <= HUMAN_TWO_PLAYER);
    FUZZ_CHECK(s.matchStarted <= 1 && s.language <= 1);
    FUZZ_CHECK(s.totalScore >= 0 && s.totalScore <= GSettings::TOTAL_SCORE_LIMIT);
    FUZZ_CHECK(memchr(s.playerName, 0, GSettings::NAME_SIZE) != nullptr);
    FUZZ_CHECK(s.top10FileNumber() >= USER_FILE_TOP10 && s.top10FileNumber() <= USER_FILE_TOP10 + 20);
    for (const GLevelStats& stats : s.levelStats) {
        const int32_t values[] = {stats.maxScoreTime, stats.minScoreTime, stats.widestOpponent, stats.widestPlayer,
                                  stats.quickestWin,  stats.gamesPlayed,  stats.gamesWon};
        for (int32_t v : values) FUZZ_CHECK(v >= 0 && v <= GLevelStats::VALUE_LIMIT);
        FUZZ_CHECK(stats.gamesWon <= stats.gamesPlayed);
    }
}

bool sameRecord(const GSettings& a, const GSettings& b) {
    uint8_t x[GSettings::RECORD_SIZE], y[GSettings::RECORD_SIZE];
    a.write(x);
    b.write(y);
    return memcmp(x, y, sizeof x) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool folder = (textCopy(userDirectory, fuzz::scratchDirectory().c_str()), true);
    (void)folder;
    char path[1100];
    userFilePath(USER_FILE_SETTINGS, path, sizeof path);
    FUZZ_CHECK(fuzz::writeFile(path, data, size));

    fuzz::MatchHost host;
    GSettings& settings = host.settings();
    const GSettings untouched = settings;
    if (!settings.load()) {
        FUZZ_CHECK(size < size_t(GSettings::RECORD_SIZE));
        FUZZ_CHECK(sameRecord(settings, untouched));
        settings.reset();
    } else {
        FUZZ_CHECK(size >= size_t(GSettings::RECORD_SIZE));
        checkInRange(settings);
        FUZZ_CHECK(settings.save());
        GSettings again;
        FUZZ_CHECK(again.load());
        FUZZ_CHECK(sameRecord(again, settings));
    }

    GLanguage* language = GLanguage::create();
    language->select(settings.language);
    char levelName[256];
    settings.levelName(levelName, language);
    FUZZ_CHECK(textLength(levelName) < int(sizeof levelName));
    delete language;

    GGame& game = host.build();
    game.newGame();
    for (int frame = 0; frame < MATCH_FRAMES && game.mode() == MODE_PLAYING; ++frame) host.robotFrame();
    return 0;
}
