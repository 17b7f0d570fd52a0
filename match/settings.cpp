#include "match/settings.h"

#include <cstdint>
#include <cstring>

#include "engine/platform.h"

namespace {

// Byte offsets of per-user file 50. The gaps hold bytes no one reads; they
// are written with fixed values so that the file stays what it always was.
enum : int {
    AT_LEVEL = 1,
    AT_POINTS_TO_WIN = 2,
    AT_SOUND = 3,
    AT_MUSIC = 4,
    AT_VOLUME = 5,
    AT_AUTOSAVE = 6,
    AT_INPUT_METHOD = 7,
    AT_TOTAL_SCORE = 8,
    AT_PLAYER_NAME = 12,
    AT_CUP_MATCH_ID = 44,
    AT_MATCH_STARTED = 103,
    AT_LANGUAGE = 105,
    AT_EFFECTS = 107,
    AT_HUMAN_SIDE = 108,
    AT_QUICK_SOUND = 109,
    AT_LEVEL_STATS = 112,
};

// The unused bytes that are not 0.
const int unusedOnes[] = {102, 106};

void put32(uint8_t* at, int32_t value) {
    const uint32_t v = uint32_t(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

int32_t get32(const uint8_t* at) {
    return int32_t(uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24);
}

// A statistic read back, or 0 when it cannot be one.
int32_t statistic(const uint8_t* at) {
    const int32_t v = get32(at);
    return v >= 0 && v <= GLevelStats::VALUE_LIMIT ? v : 0;
}

// A byte read back, or the default when it is above the largest value.
uint8_t upTo(uint8_t value, uint8_t largest, uint8_t fallback) {
    return value <= largest ? value : fallback;
}

uint8_t defaultInputMethod() { return hasPointingDevice() ? INPUT_STYLUS : INPUT_KEYS; }

}  // namespace

void GLevelStats::addTimeToScore(int32_t ms) {
    if (ms > maxScoreTime) maxScoreTime = ms;
    if (ms < minScoreTime || minScoreTime == 0) minScoreTime = ms;
}

void GLevelStats::addGame(int32_t ms, int32_t won, int32_t pointsToWin) {
    if (won != 0 && pointsToWin == 15 && (ms < quickestWin || quickestWin == 0)) quickestWin = ms;
    // The counters stop at the largest value instead of wrapping.
    if (gamesPlayed < INT32_MAX) ++gamesPlayed;
    if (won != 0 && gamesWon < INT32_MAX) ++gamesWon;
}

void GLevelStats::addScoreline(int32_t opponentScore, int32_t playerScore) {
    // Differences of any two 32-bit scores fit in 64 bits.
    auto spread = [](int32_t a, int32_t b) {
        const int64_t d = int64_t(b) - int64_t(a);
        return d < 0 ? -d : d;
    };
    if (spread(opponentScore, playerScore) > spread(widestOpponent, widestPlayer)) {
        widestOpponent = opponentScore;
        widestPlayer = playerScore;
    }
}

void GLevelStats::write(uint8_t* bytes) const {
    const int32_t values[] = {maxScoreTime, minScoreTime, widestOpponent, widestPlayer,
                              quickestWin,  gamesPlayed,  gamesWon};
    for (int i = 0; i < 7; ++i) put32(bytes + 4 * i, values[i]);
}

void GLevelStats::read(const uint8_t* bytes) {
    maxScoreTime = statistic(bytes);
    minScoreTime = statistic(bytes + 4);
    widestOpponent = statistic(bytes + 8);
    widestPlayer = statistic(bytes + 12);
    quickestWin = statistic(bytes + 16);
    gamesPlayed = statistic(bytes + 20);
    gamesWon = statistic(bytes + 24);
    if (gamesWon > gamesPlayed) gamesWon = 0;
}

GSettings::GSettings() {
    for (GLevelStats& s : levelStats) s = GLevelStats();
    reset();
}

void GSettings::reset() {
    level = LEVEL_NOVICE;
    pointsToWin = 5;
    sound = 1;
    music = 1;
    volume = VOLUME_MEDIUM;
    autosave = 0;
    inputMethod = defaultInputMethod();
    totalScore = 0;
    memset(playerName, 0, sizeof playerName);
    matchStarted = 0;
    language = 0;
    effects = 1;
    humanSide = HUMAN_RIGHT;
    quickSound = 0;
    cupMatchId = 0;
}

int GSettings::top10FileNumber(uint8_t ofLevel) { return ofLevel * 5 + USER_FILE_TOP10; }

void GSettings::write(uint8_t* bytes) const {
    memset(bytes, 0, RECORD_SIZE);
    for (int at : unusedOnes) bytes[at] = 1;
    bytes[AT_LEVEL] = level;
    bytes[AT_POINTS_TO_WIN] = pointsToWin;
    bytes[AT_SOUND] = sound;
    bytes[AT_MUSIC] = music;
    bytes[AT_VOLUME] = volume;
    bytes[AT_AUTOSAVE] = autosave;
    bytes[AT_INPUT_METHOD] = inputMethod;
    put32(bytes + AT_TOTAL_SCORE, totalScore);
    // The name up to its terminator; the rest of the field stays 0, and the
    // last byte is always a terminator.
    for (int i = 0; i < NAME_SIZE - 1 && playerName[i]; ++i) bytes[AT_PLAYER_NAME + i] = uint8_t(playerName[i]);
    bytes[AT_MATCH_STARTED] = matchStarted;
    bytes[AT_LANGUAGE] = language;
    bytes[AT_EFFECTS] = effects;
    bytes[AT_HUMAN_SIDE] = humanSide;
    bytes[AT_QUICK_SOUND] = quickSound;
    bytes[AT_CUP_MATCH_ID] = uint8_t(cupMatchId);
    bytes[AT_CUP_MATCH_ID + 1] = uint8_t(cupMatchId >> 8);
    for (int i = 0; i < 5; ++i) levelStats[i].write(bytes + AT_LEVEL_STATS + i * GLevelStats::RECORD_SIZE);
}

void GSettings::read(const uint8_t* bytes) {
    level = upTo(bytes[AT_LEVEL], LEVEL_WORLD_CUP, LEVEL_NOVICE);
    const uint8_t points = bytes[AT_POINTS_TO_WIN];
    pointsToWin = points == 5 || points == 10 || points == 15 ? points : 5;
    sound = upTo(bytes[AT_SOUND], 1, 1);
    music = upTo(bytes[AT_MUSIC], 1, 1);
    volume = upTo(bytes[AT_VOLUME], VOLUME_HIGH, VOLUME_MEDIUM);
    autosave = upTo(bytes[AT_AUTOSAVE], 1, 0);
    inputMethod = upTo(bytes[AT_INPUT_METHOD], INPUT_STYLUS, defaultInputMethod());
    const int32_t total = get32(bytes + AT_TOTAL_SCORE);
    totalScore = total >= 0 && total <= TOTAL_SCORE_LIMIT ? total : 0;
    // A name that fills its field is cut to 29 characters; what follows the
    // terminator is cleared.
    memset(playerName, 0, sizeof playerName);
    for (int i = 0; i < NAME_SIZE - 1 && bytes[AT_PLAYER_NAME + i]; ++i) playerName[i] = char(bytes[AT_PLAYER_NAME + i]);
    matchStarted = upTo(bytes[AT_MATCH_STARTED], 1, 0);
    language = upTo(bytes[AT_LANGUAGE], 1, 0);
    effects = upTo(bytes[AT_EFFECTS], 1, 1);
    humanSide = upTo(bytes[AT_HUMAN_SIDE], HUMAN_TWO_PLAYER, HUMAN_RIGHT);
    quickSound = upTo(bytes[AT_QUICK_SOUND], 1, 0);
    cupMatchId = uint16_t(bytes[AT_CUP_MATCH_ID] | bytes[AT_CUP_MATCH_ID + 1] << 8);
    for (int i = 0; i < 5; ++i) levelStats[i].read(bytes + AT_LEVEL_STATS + i * GLevelStats::RECORD_SIZE);
}

bool GSettings::save() const {
    uint8_t bytes[RECORD_SIZE];
    write(bytes);
    return saveUserFile(USER_FILE_SETTINGS, bytes, RECORD_SIZE);
}

bool GSettings::load() {
    // loadUserFile fills the buffer only when the whole record was read, so a
    // short or missing file never leaves half-read values behind.
    uint8_t bytes[RECORD_SIZE];
    if (!loadUserFile(USER_FILE_SETTINGS, bytes, RECORD_SIZE)) return false;
    read(bytes);
    return true;
}
