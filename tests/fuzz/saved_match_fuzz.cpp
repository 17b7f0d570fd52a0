// The saved match through its real load path, then the resumed match.
//
// The input is per-user file 0 as it lies on disk (scrambled), written into
// a per-user folder of the process's own and resumed by GGame::loadMatch,
// as leaving the title does with autosave on. The loader reads the first
// 48 bytes, and the 4 after them as a World Cup point's total when the file
// holds them; the first bytes after the 48 also choose the settings it is
// resumed under (level, match length, the human's side), so that the fuzzer
// can pair a record with every kind of match.
//
// A record that cannot be resumed must leave the game on the title; one
// that is resumed must give a match that can stand so, and play on with the
// computer at both keys. What the game then saves must resume again.
#include "engine/platform.h"
#include "engine/text.h"
#include "fuzz.h"
#include "match/match_record.h"
#include "match_host.h"

namespace {

constexpr int MATCH_FRAMES = 300;

// The settings a record is resumed under: from the bytes after it, else a
// 15-point World Cup (the widest range of what a record may hold).
void chooseSettings(GSettings& s, const uint8_t* data, size_t size) {
    const uint8_t* extra = size > size_t(GMatchRecord::RECORD_SIZE) ? data + GMatchRecord::RECORD_SIZE : nullptr;
    const size_t count = extra ? size - size_t(GMatchRecord::RECORD_SIZE) : 0;
    const uint8_t lengths[] = {5, 10, 15};
    s.level = count > 0 ? uint8_t(extra[0] % 5) : uint8_t(LEVEL_WORLD_CUP);
    s.pointsToWin = count > 1 ? lengths[extra[1] % 3] : 15;
    s.humanSide = count > 2 ? uint8_t(extra[2] % 3) : uint8_t(HUMAN_RIGHT);
    s.autosave = 1;
}

void checkResumed(const GGame& game) {
    FUZZ_CHECK(game.mode() == MODE_PLAYING);
    FUZZ_CHECK(game.stage >= 0 && game.stage <= GMatchRecord::STAGE_LIMIT);
    for (const GHead* head : {game.leftHead, game.rightHead})
        FUZZ_CHECK(head->score >= 0 && head->score <= GMatchRecord::SCORE_LIMIT);
    FUZZ_CHECK(game.elapsedMillis >= 0 && game.elapsedMillis <= GLevelStats::VALUE_LIMIT);
    FUZZ_CHECK(game.serverHead != game.receiverHead);
    const int32_t total = game.resources->result.total();
    FUZZ_CHECK(total >= 0 && total <= GSettings::TOTAL_SCORE_LIMIT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool folder = (textCopy(userDirectory, fuzz::scratchDirectory().c_str()), true);
    (void)folder;
    char path[1100];
    userFilePath(USER_FILE_AUTOSAVE, path, sizeof path);
    FUZZ_CHECK(fuzz::writeFile(path, data, size));

    fuzz::MatchHost host;
    chooseSettings(host.settings(), data, size);
    GGame& game = host.build();
    game.setMode(MODE_TITLE);
    if (!game.loadMatch(USER_FILE_AUTOSAVE)) {
        FUZZ_CHECK(game.mode() == MODE_TITLE);
        return 0;
    }
    FUZZ_CHECK(size >= size_t(GMatchRecord::RECORD_SIZE));
    checkResumed(game);
    for (int frame = 0; frame < MATCH_FRAMES && game.mode() == MODE_PLAYING; ++frame) host.robotFrame();

    // What the running match saves is a match that can be resumed.
    if (game.saveMatch(USER_FILE_AUTOSAVE) == 1) {
        GGame& again = host.build();
        again.setMode(MODE_TITLE);
        FUZZ_CHECK(again.loadMatch(USER_FILE_AUTOSAVE) == 1);
        checkResumed(again);
    }
    return 0;
}
