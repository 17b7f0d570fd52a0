#include "match/match_record.h"

#include <cstring>

namespace {

// Byte offsets of the record.
enum : int {
    AT_LEFT_SCORE = 0,
    AT_RIGHT_SCORE = 4,
    AT_ELAPSED = 8,
    AT_CLOCK_START = 12,
    AT_RIGHT_SERVES = 16,
    AT_STAGE = 17,
    AT_STATS = 20,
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
    memset(bytes, 0, RECORD_SIZE);
    put32(bytes + AT_LEFT_SCORE, uint32_t(leftScore));
    put32(bytes + AT_RIGHT_SCORE, uint32_t(rightScore));
    put32(bytes + AT_ELAPSED, uint32_t(elapsedMillis));
    put32(bytes + AT_CLOCK_START, clockStartMillis);
    bytes[AT_RIGHT_SERVES] = rightServes;
    bytes[AT_STAGE] = stage;
    stats.write(bytes + AT_STATS);
}

void GMatchRecord::read(const uint8_t* bytes) {
    leftScore = int32_t(get32(bytes + AT_LEFT_SCORE));
    rightScore = int32_t(get32(bytes + AT_RIGHT_SCORE));
    elapsedMillis = int32_t(get32(bytes + AT_ELAPSED));
    clockStartMillis = get32(bytes + AT_CLOCK_START);
    rightServes = bytes[AT_RIGHT_SERVES] != 0 ? 1 : 0;
    stage = bytes[AT_STAGE];
    stats.read(bytes + AT_STATS);
}

bool GMatchRecord::belongsToMatch(int pointsToWin) const {
    if (stage > STAGE_LIMIT) return false;
    if (leftScore < 0 || leftScore > SCORE_LIMIT || rightScore < 0 || rightScore > SCORE_LIMIT) return false;
    // The record is refreshed only while the match goes on: a side at the
    // match length two points ahead has already won it.
    if (scoresDecideMatch(leftScore, rightScore, pointsToWin)) return false;
    return elapsedMillis >= 0 && elapsedMillis <= GLevelStats::VALUE_LIMIT;
}
