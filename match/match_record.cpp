#include "match/match_record.h"

#include <cstring>

#include "engine/platform.h"

namespace {

// Byte offsets of the record.
enum : int {
    AT_LEFT_SCORE = 0,
    AT_RIGHT_SCORE = 4,
    AT_ELAPSED = 8,
    AT_CLOCK_START = 12,
    AT_RIGHT_SERVES = 16,
    AT_STAGE = 17,
    AT_MATCH_ID = 18,
    AT_STATS = 20,
    AT_TOTAL = 48,
};

void put32(uint8_t* at, uint32_t v) {
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

uint32_t get32(const uint8_t* at) {
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

}  // namespace

bool scoresDecideMatch(int64_t leftScore, int64_t rightScore, int32_t pointsToWin) {
    const int64_t lead = leftScore > rightScore ? leftScore - rightScore : rightScore - leftScore;
    return (leftScore >= pointsToWin || rightScore >= pointsToWin) && lead >= 2;
}

void GMatchRecord::write(uint8_t* bytes) const {
    memset(bytes, 0, size_t(size()));
    put32(bytes + AT_LEFT_SCORE, uint32_t(leftScore));
    put32(bytes + AT_RIGHT_SCORE, uint32_t(rightScore));
    put32(bytes + AT_ELAPSED, uint32_t(elapsedMillis));
    put32(bytes + AT_CLOCK_START, clockStartMillis);
    bytes[AT_RIGHT_SERVES] = rightServes;
    bytes[AT_STAGE] = stage;
    bytes[AT_MATCH_ID] = uint8_t(matchId);
    bytes[AT_MATCH_ID + 1] = uint8_t(matchId >> 8);
    stats.write(bytes + AT_STATS);
    if (carriesTotal) put32(bytes + AT_TOTAL, uint32_t(total));
}

void GMatchRecord::read(const uint8_t* bytes, int size) {
    leftScore = int32_t(get32(bytes + AT_LEFT_SCORE));
    rightScore = int32_t(get32(bytes + AT_RIGHT_SCORE));
    elapsedMillis = int32_t(get32(bytes + AT_ELAPSED));
    clockStartMillis = get32(bytes + AT_CLOCK_START);
    rightServes = bytes[AT_RIGHT_SERVES] != 0 ? 1 : 0;
    stage = bytes[AT_STAGE];
    matchId = uint16_t(bytes[AT_MATCH_ID] | bytes[AT_MATCH_ID + 1] << 8);
    stats.read(bytes + AT_STATS);
    carriesTotal = size >= CUP_RECORD_SIZE;
    total = carriesTotal ? int32_t(get32(bytes + AT_TOTAL)) : 0;
    if (matchId == 0) matchId = contentId();
}

bool GMatchRecord::belongsToMatch(int pointsToWin) const {
    if (stage > STAGE_LIMIT) return false;
    if (leftScore < 0 || leftScore > SCORE_LIMIT || rightScore < 0 || rightScore > SCORE_LIMIT) return false;
    // The record is refreshed only while the match goes on: a side at the
    // match length two points ahead has already won it.
    if (scoresDecideMatch(leftScore, rightScore, pointsToWin)) return false;
    if (carriesTotal && (total < 0 || total > GSettings::TOTAL_SCORE_LIMIT)) return false;
    return elapsedMillis >= 0 && elapsedMillis <= GLevelStats::VALUE_LIMIT;
}

uint16_t GMatchRecord::contentId() const {
    // FNV-1a, folded to 16 bits, over the 48-byte layout of the point as
    // read back (a serving flag of any non-zero byte as 1, statistics that
    // could not be statistics as 0) with the id 0: the bytes on disk only
    // where reading changed none of them. (Files saved before ids could hold
    // this same number in file 0's bytes 18-19, naming the copy of its match
    // in file 10000: such a pair reads as one match.)
    GMatchRecord point = *this;
    point.matchId = 0;
    point.carriesTotal = false;
    uint8_t bytes[RECORD_SIZE];
    point.write(bytes);
    uint32_t hash = 2166136261u;
    for (const uint8_t b : bytes) hash = (hash ^ b) * 16777619u;
    const uint16_t folded = uint16_t(hash ^ hash >> 16);
    return folded != 0 ? folded : 1;
}

UserFileRead GMatchRecord::loadFile(int fileNumber) {
    uint8_t bytes[CUP_RECORD_SIZE];
    // A file of 52 bytes or more is a cup's point with its total; one of 48
    // to 51 is a point alone, as every file written before the total was.
    UserFileRead answer = readUserFile(fileNumber, bytes, CUP_RECORD_SIZE);
    if (answer == USER_FILE_READ) {
        read(bytes, CUP_RECORD_SIZE);
        return answer;
    }
    if (answer == USER_FILE_MISSING) answer = readUserFile(fileNumber, bytes, RECORD_SIZE);
    if (answer == USER_FILE_READ) read(bytes, RECORD_SIZE);
    return answer;
}

bool GMatchRecord::save(int fileNumber) const {
    uint8_t bytes[CUP_RECORD_SIZE];
    write(bytes);
    return saveUserFile(fileNumber, bytes, size());
}
