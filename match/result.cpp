// The running total and a finished match's result (the states and the
// order of the commits are told in result.h).
#include "match/result.h"

#include "engine/platform.h"
#include "engine/text.h"
#include "match/court.h"
#include "match/settings.h"

void GResult::startMatch() {
    settings->totalScore = 0;
    state = RESULT_RUNNING;
    fromSavedMatch = false;
}

void GResult::resumeMatch(int fileNumber) {
    // Through the demo and back the match stays the one it was: a finished
    // match was left before the demo started, and another one comes back.
    if (fileNumber == USER_FILE_AUTOSAVE)
        fromSavedMatch = true;
    else if (state != RESULT_RUNNING)
        fromSavedMatch = false;
    state = RESULT_RUNNING;
}

void GResult::markScore(int32_t humanScore) {
    if (settings->totalScore == 0) settings->totalScore = humanScore;
}

void GResult::addStage(int64_t bonuses) { settings->totalScore = narrowed(settings->totalScore + bonuses); }

int32_t GResult::finish(bool humanLost, bool worldCup, int64_t bonuses, uint8_t matchLevel, bool onePlayerMatch) {
    // Nothing may resume a match whose result is known.
    if (fromSavedMatch) {
        fromSavedMatch = false;
        finishedMatchSaved = true;
        removeFinishedMatch();
    }
    // A total of 1 only marks that the human scored.
    int64_t result = settings->totalScore;
    if (!humanLost) {
        if (!worldCup || result == 1) result = 0;
        result += bonuses;
    } else if (!worldCup) {
        result = 0;
    }
    if (result < 15) result = 0;
    settings->totalScore = narrowed(result);
    state = RESULT_FINISHED;
    level = matchLevel;
    onePlayer = onePlayerMatch;
    return settings->totalScore;
}

int32_t GResult::total() const { return settings->totalScore; }

bool GResult::qualifies() const {
    const bool waiting = state == RESULT_FINISHED || state == RESULT_ASKED;
    return waiting && onePlayer && tables && tables->qualifies(level, settings->totalScore);
}

void GResult::ask() {
    if (state == RESULT_FINISHED) state = RESULT_ASKED;
}

bool GResult::leave(const char* name) {
    if (state != RESULT_FINISHED && state != RESULT_ASKED) return true;
    // Asked for, it qualified when the check ran; nothing is no result.
    const bool enters = name && settings->totalScore != 0 && (state == RESULT_ASKED || qualifies());
    bool saved = true;
    if (enters) {
        Entry entry;
        entry.level = level;
        entry.total = settings->totalScore;
        textCopyN(entry.name, name, NAME_SIZE - 1);
        textCopyN(settings->playerName, entry.name, NAME_SIZE - 1);
        saved = write(entry);
        if (!saved) keepUnsaved(entry);
    }
    spend();
    return saved;
}

bool GResult::saveUnsaved() {
    bool saved = removeFinishedMatch();
    int kept = 0;
    for (int i = 0; i < unsavedCount; ++i) {
        if (!write(unsaved[i])) {
            unsaved[kept++] = unsaved[i];
            saved = false;
        }
    }
    unsavedCount = kept;
    return saved && !unsavedLost;
}

void GResult::spend() {
    settings->totalScore = 0;
    state = RESULT_SPENT;
}

bool GResult::removeFinishedMatch() {
    if (finishedMatchSaved && removeUserFile(USER_FILE_AUTOSAVE)) finishedMatchSaved = false;
    return !finishedMatchSaved;
}

bool GResult::write(const Entry& entry) {
    // Entered while the finished match could still be resumed, the result
    // would count a second time.
    if (!removeFinishedMatch()) return false;
    return tables && tables->enter(entry.level, entry.name, entry.total);
}

void GResult::keepUnsaved(const Entry& entry) {
    if (unsavedCount == UNSAVED_CAPACITY) {
        // The oldest goes; the exit then counts it as a failed save.
        for (int i = 1; i < UNSAVED_CAPACITY; ++i) unsaved[i - 1] = unsaved[i];
        --unsavedCount;
        unsavedLost = true;
    }
    unsaved[unsavedCount++] = entry;
}
