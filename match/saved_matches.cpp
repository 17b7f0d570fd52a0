// The saved matches' owner: which file holds which match is read from the
// files themselves, each time it matters (saved_matches.h says why).
#include "match/saved_matches.h"

#include "engine/platform.h"
#include "engine/saved_match_lock.h"
#include "match/result.h"

namespace {

constexpr int SAVED_MATCH_FILES[] = {USER_FILE_AUTOSAVE, USER_FILE_CONTINUE};

bool contains(const uint16_t* ids, int count, uint16_t id) {
    for (int i = 0; i < count; ++i)
        if (ids[i] == id) return true;
    return false;
}

}  // namespace

bool GSavedMatches::take() { return holdSavedMatches(); }

uint16_t GSavedMatches::newMatchId(const GResult& waiting) {
    uint16_t taken[2 + 1 + ENDED_CAPACITY];
    int count = 0;
    if (take()) {
        for (const int n : SAVED_MATCH_FILES) {
            GMatchRecord saved;
            if (saved.load(n)) taken[count++] = saved.matchId;
        }
    }
    if (asideState == ASIDE_RUNNING) taken[count++] = asidePoint.matchId;
    for (int i = 0; i < endedCount; ++i) taken[count++] = ended[i];
    uint16_t id = uint16_t(numberSource());
    while (id == 0 || contains(taken, count, id) || waiting.waitsFor(id)) ++id;
    return id;
}

bool GSavedMatches::read(int fileNumber, int pointsToWin, GMatchRecord& saved) {
    if (!take()) return false;
    GMatchRecord found;
    if (!found.load(fileNumber)) return false;
    // A record that no running match can have left, or one of a match whose
    // result is known, is not resumed.
    if (!found.belongsToMatch(pointsToWin) || hasEnded(found.matchId)) return false;
    saved = found;
    return true;
}

bool GSavedMatches::write(int fileNumber, const GMatchRecord& point) { return take() && point.save(fileNumber); }

bool GSavedMatches::remove(int fileNumber) { return !take() || removeUserFile(fileNumber); }

void GSavedMatches::putAside(const GMatchRecord* point) {
    asideState = point ? ASIDE_RUNNING : ASIDE_FINISHED;
    if (point) asidePoint = *point;
}

uint8_t GSavedMatches::matchPutAside(GMatchRecord& point) const {
    if (asideState == ASIDE_RUNNING) point = asidePoint;
    return asideState;
}

bool GSavedMatches::matchEnded(uint16_t matchId) {
    // Continue can no longer bring it back from memory either.
    if (asideState == ASIDE_RUNNING && asidePoint.matchId == matchId) asideState = ASIDE_FINISHED;
    return removeFilesOf(matchId);
}

bool GSavedMatches::removeFilesOf(uint16_t matchId) {
    // Another copy's files hold none of this copy's matches.
    if (!take()) return true;
    bool gone = true;
    for (const int n : SAVED_MATCH_FILES) {
        GMatchRecord saved;
        switch (saved.loadFile(n)) {
        case USER_FILE_READ:
            if (saved.matchId == matchId && !removeUserFile(n)) gone = false;
            break;
        // It may hold the match: it stays as it is (the read has said so),
        // and the match's result waits.
        case USER_FILE_UNREADABLE: gone = false; break;
        case USER_FILE_MISSING: break;
        }
    }
    if (gone) {
        forgetEnded(matchId);
    } else if (!hasEnded(matchId)) {
        // The oldest is forgotten when more have piled up than a session
        // could ever make fail; its file is still checked before its entry.
        if (endedCount == ENDED_CAPACITY) forgetEnded(ended[0]);
        ended[endedCount++] = matchId;
    }
    return gone;
}

bool GSavedMatches::retryRemovals() {
    uint16_t pending[ENDED_CAPACITY];
    const int count = endedCount;
    for (int i = 0; i < count; ++i) pending[i] = ended[i];
    for (int i = 0; i < count; ++i) removeFilesOf(pending[i]);
    return endedCount == 0;
}

bool GSavedMatches::hasEnded(uint16_t matchId) const { return contains(ended, endedCount, matchId); }

void GSavedMatches::forgetEnded(uint16_t matchId) {
    int kept = 0;
    for (int i = 0; i < endedCount; ++i)
        if (ended[i] != matchId) ended[kept++] = ended[i];
    endedCount = kept;
}
