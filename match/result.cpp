// The running total and a finished match's result (the states and the
// order of the commits are told in result.h).
#include "match/result.h"

#include "engine/line_output.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "match/court.h"
#include "match/match_record.h"
#include "match/settings.h"

namespace {

// The saved-match files, each with its bit.
constexpr struct {
    uint8_t bit;
    int fileNumber;
} SAVED_MATCH_FILES[] = {{GResult::IN_AUTOSAVE, USER_FILE_AUTOSAVE}, {GResult::IN_CONTINUE, USER_FILE_CONTINUE}};

// The levels as a line on stderr names them.
const char* const LEVEL_NAMES[] = {"EasyRide", "Novice", "Expert", "Master", "World Cup"};

const char* levelName(uint8_t level) { return level <= LEVEL_WORLD_CUP ? LEVEL_NAMES[level] : "?"; }

}  // namespace

void GResult::startMatch() {
    settings->totalScore = 0;
    state = RESULT_RUNNING;
    earlierPoints = 0;
    continuePoint = 0;
}

void GResult::resumeMatch(int fileNumber, const GMatchRecord& saved) {
    // The match now running is the one the file holds; the other file holds
    // it too when file 0 says that they are tied.
    GMatchRecord other;
    if (fileNumber == USER_FILE_AUTOSAVE) {
        earlierPoints = IN_AUTOSAVE;
        continuePoint = 0;
        if (saved.continueTie != 0 && other.load(USER_FILE_CONTINUE) && other.fingerprint() == saved.continueTie) {
            earlierPoints |= IN_CONTINUE;
            continuePoint = saved.continueTie;
        }
    } else {
        earlierPoints = IN_CONTINUE;
        continuePoint = saved.fingerprint();
        if (other.load(USER_FILE_AUTOSAVE) && other.continueTie == continuePoint) earlierPoints |= IN_AUTOSAVE;
    }
    if (saved.carriesTotal) settings->totalScore = saved.total;
    state = RESULT_RUNNING;
}

void GResult::matchSaved(int fileNumber, const GMatchRecord& saved) {
    if (state != RESULT_RUNNING) return;
    if (fileNumber == USER_FILE_AUTOSAVE) {
        earlierPoints |= IN_AUTOSAVE;
    } else if (fileNumber == USER_FILE_CONTINUE) {
        earlierPoints |= IN_CONTINUE;
        continuePoint = saved.fingerprint();
    }
}

uint16_t GResult::continueTie() const { return (earlierPoints & IN_CONTINUE) != 0 ? continuePoint : 0; }

void GResult::markScore(int32_t humanScore) {
    if (settings->totalScore == 0) settings->totalScore = humanScore;
}

void GResult::addStage(int64_t bonuses) { settings->totalScore = narrowed(settings->totalScore + bonuses); }

int32_t GResult::finish(bool humanLost, bool worldCup, int64_t bonuses, uint8_t matchLevel, bool onePlayerMatch) {
    // Nothing may resume a match whose result is known.
    finishedMatchFiles |= earlierPoints;
    earlierPoints = 0;
    continuePoint = 0;
    removeFinishedMatchFiles();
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
    const bool waiting = state == RESULT_FINISHED || state == RESULT_ASKED || state == RESULT_CONFIRMED;
    return waiting && onePlayer && tables && tables->qualifies(level, settings->totalScore);
}

void GResult::ask() {
    if (state == RESULT_FINISHED) state = RESULT_ASKED;
}

void GResult::confirm(const char* name) {
    if (state != RESULT_ASKED) return;
    textCopyN(confirmedName, name ? name : "", NAME_SIZE - 1);
    state = RESULT_CONFIRMED;
}

bool GResult::leave(const char* name) {
    if (state != RESULT_FINISHED && state != RESULT_ASKED && state != RESULT_CONFIRMED) return true;
    if (state == RESULT_CONFIRMED) name = confirmedName;
    // Asked for, it qualified when the check ran; nothing is no result.
    const bool asked = state == RESULT_ASKED || state == RESULT_CONFIRMED;
    const bool enters = name && settings->totalScore != 0 && (asked || qualifies());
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

bool GResult::retryFailedCommits() {
    bool saved = removeFinishedMatchFiles();
    int kept = 0;
    for (int i = 0; i < unsavedCount; ++i) {
        if (write(unsaved[i])) continue;
        const Entry& entry = unsaved[i];
        printError("not entered in the %s best results: %s, %d\n", levelName(entry.level),
                   entry.name[0] ? entry.name : "Anonymous", int(entry.total));
        unsaved[kept++] = entry;
        saved = false;
    }
    unsavedCount = kept;
    return saved && !unsavedLost;
}

void GResult::dropUnsaved(uint8_t tableLevel) {
    int kept = 0;
    for (int i = 0; i < unsavedCount; ++i)
        if (unsaved[i].level != tableLevel) unsaved[kept++] = unsaved[i];
    unsavedCount = kept;
}

void GResult::spend() {
    settings->totalScore = 0;
    state = RESULT_SPENT;
}

bool GResult::removeFinishedMatchFiles() {
    for (const auto& file : SAVED_MATCH_FILES)
        if ((finishedMatchFiles & file.bit) != 0 && removeUserFile(file.fileNumber))
            finishedMatchFiles = uint8_t(finishedMatchFiles & ~file.bit);
    return finishedMatchFiles == 0;
}

bool GResult::write(const Entry& entry) {
    // Entered while the finished match could still be resumed, the result
    // would count a second time.
    if (!removeFinishedMatchFiles()) return false;
    return tables && tables->enter(entry.level, entry.name, entry.total);
}

void GResult::keepUnsaved(const Entry& entry) {
    if (unsavedCount == UNSAVED_CAPACITY) {
        // The oldest goes, said now; the exit then counts it as a failed save.
        const Entry& lost = unsaved[0];
        printError("not entered in the %s best results: %s, %d (too many results wait to be written)\n",
                   levelName(lost.level), lost.name[0] ? lost.name : "Anonymous", int(lost.total));
        for (int i = 1; i < UNSAVED_CAPACITY; ++i) unsaved[i - 1] = unsaved[i];
        --unsavedCount;
        unsavedLost = true;
    }
    unsaved[unsavedCount++] = entry;
}
