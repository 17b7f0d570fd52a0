// The player's configuration and history (per-user file 50, 252 bytes) and
// the statistics of one level (28 bytes). Both are stored field by field,
// little-endian, at fixed offsets; everything read back is checked.
#pragma once
#include <cstdint>

class GLanguage;

enum : uint8_t {
    LEVEL_EASYRIDE = 0,
    LEVEL_NOVICE = 1,
    LEVEL_EXPERT = 2,
    LEVEL_MASTER = 3,
    LEVEL_WORLD_CUP = 4,
};

enum : uint8_t { VOLUME_LOW = 0, VOLUME_MEDIUM = 1, VOLUME_HIGH = 2 };
enum : uint8_t { INPUT_KEYS = 0, INPUT_STYLUS = 1 };
enum : uint8_t { HUMAN_LEFT = 0, HUMAN_RIGHT = 1, HUMAN_TWO_PLAYER = 2 };

struct GLevelStats {
    enum { RECORD_SIZE = 28 };
    // Largest value a stored statistic may hold (about 11 days in ms); a
    // value read back outside 0..VALUE_LIMIT cannot be a statistic.
    static constexpr int32_t VALUE_LIMIT = 1000000000;

    int32_t maxScoreTime = 0;    // longest time to score a point, ms
    int32_t minScoreTime = 0;    // shortest, ms; 0 while none
    int32_t widestOpponent = 0;  // the scoreline with the widest difference
    int32_t widestPlayer = 0;
    int32_t quickestWin = 0;  // quickest won 15-point match, ms; 0 while none
    int32_t gamesPlayed = 0;
    int32_t gamesWon = 0;

    // After each point, with the time the rally took.
    void addTimeToScore(int32_t ms);
    // After a finished match; won is a flag (not 0: the human won).
    void addGame(int32_t ms, int32_t won, int32_t pointsToWin);
    // After a finished match: the computer's side first, the human's second.
    void addScoreline(int32_t opponentScore, int32_t playerScore);

    // The 28-byte layout.
    void write(uint8_t* bytes) const;
    // Reads the layout; values that cannot be statistics become 0 (negative
    // or beyond VALUE_LIMIT, more games won than played).
    void read(const uint8_t* bytes);
};

struct GSettings {
    enum { RECORD_SIZE = 252, NAME_SIZE = 30 };
    // Largest running total read back; no match or World Cup comes near it,
    // and bonuses added to it cannot overflow.
    static constexpr int32_t TOTAL_SCORE_LIMIT = 100000000;

    uint8_t level = LEVEL_NOVICE;
    uint8_t pointsToWin = 5;  // 5, 10 or 15
    uint8_t sound = 1;
    uint8_t music = 1;
    uint8_t volume = VOLUME_MEDIUM;
    uint8_t autosave = 0;
    uint8_t inputMethod = INPUT_STYLUS;
    int32_t totalScore = 0;  // the running total
    char playerName[NAME_SIZE] = {};
    uint8_t matchStarted = 0;
    uint8_t language = 0;  // 0 English, 1 French
    uint8_t effects = 1;
    uint8_t humanSide = HUMAN_RIGHT;
    uint8_t quickSound = 0;
    // The id of the World Cup match that totalScore belongs to (its saved
    // points carry it, GMatchRecord::matchId), 0 when it belongs to no cup:
    // only a cup's point saved without a total of its own reads it
    // (match/result.h). Kept in two of the bytes the record leaves unused:
    // 0 in older files, or a number made from the cup point the total
    // belonged to, which is the id that point reads with.
    uint16_t cupMatchId = 0;
    GLevelStats levelStats[5];

    // The statistics zeroed, then every other field to its default.
    GSettings();
    // Every field but levelStats to its default.
    void reset();
    // Per-user file of the best results of the current level: level x 5 + 100.
    int top10FileNumber() const { return top10FileNumber(level); }
    static int top10FileNumber(uint8_t ofLevel);
    // The current level's name in the text table's language; empty for a
    // level outside 0-4. (Defined with the text table.)
    void levelName(char* buffer, const GLanguage* language) const;

    // The 252-byte layout of per-user file 50.
    void write(uint8_t* bytes) const;
    // Reads the layout; every value out of its range gets its default and
    // the name is cut to its field with a terminator.
    void read(const uint8_t* bytes);
    // Per-user file 50: true when written whole.
    bool save() const;
    // True when the file was read whole; a missing or short file leaves the
    // record as it was.
    bool load();
};
