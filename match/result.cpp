// The running total and a finished match's result (result.h tells their
// states and ways out).
#include "match/result.h"

#include "engine/line_output.h"
#include "engine/platform.h"
#include "engine/text.h"
#include "match/court.h"
#include "match/match_record.h"
#include "match/saved_matches.h"
#include "match/settings.h"

namespace {

// The levels as a line on stderr names them.
const char* const LEVEL_NAMES[] = {"EasyRide", "Novice", "Expert", "Master", "World Cup"};

const char* levelName(uint8_t level) { return level <= LEVEL_WORLD_CUP ? LEVEL_NAMES[level] : "?"; }

}  // namespace

void GResult::startMatch(uint16_t newMatchId, bool worldCup) {
    settings->totalScore = 0;
    settings->cupMatchId = worldCup ? newMatchId : 0;
    state = RESULT_RUNNING;
}

bool GResult::knowsTotalOf(const GMatchRecord& saved, bool worldCup) const {
    if (!worldCup || saved.carriesTotal) return true;
    // A point without a total of its own takes the total as it stands: this
    // session's, or file 50's while the settings name no cup match.
    return state != RESULT_NONE || settings->cupMatchId == 0;
}

void GResult::resumeMatch(const GMatchRecord& saved, bool worldCup) {
    if (saved.carriesTotal) settings->totalScore = saved.total;
    settings->cupMatchId = worldCup ? saved.matchId : 0;
    state = RESULT_RUNNING;
}

void GResult::markScore(int32_t humanScore) {
    if (settings->totalScore == 0) settings->totalScore = humanScore;
}

void GResult::addStage(int64_t bonuses, int32_t stage) {
    // Before the first stage is won the total only marks that the human scored.
    const int64_t won = stage > 0 ? settings->totalScore : 0;
    settings->totalScore = narrowed(won + bonuses);
}

int32_t GResult::finish(const GMatchEnd& end) {
    // Nothing may resume a match whose result is known.
    if (savedMatches) savedMatches->matchEnded(end.matchId);
    int64_t result = 0;
    if (end.worldCup) {
        // The bonuses of the stages won; in the first stage the total is
        // only the mark.
        result = end.stage > 0 ? settings->totalScore : 0;
        if (!end.humanLost) result += end.bonuses;
    } else if (!end.humanLost) {
        result = end.bonuses;
    }
    if (result < 15) result = 0;
    settings->totalScore = narrowed(result);
    settings->cupMatchId = 0;
    state = RESULT_FINISHED;
    level = end.level;
    onePlayer = end.onePlayer;
    matchId = end.matchId;
    return settings->totalScore;
}

int32_t GResult::total() const { return settings->totalScore; }

bool GResult::qualifies() const {
    return waiting() && onePlayer && tables && tables->qualifies(level, settings->totalScore);
}

void GResult::ask() {
    if (state == RESULT_FINISHED) state = RESULT_ASKED;
}

void GResult::confirm(const char* name) {
    if (state != RESULT_ASKED) return;
    textCopyN(confirmedName, name ? name : "", NAME_SIZE - 1);
    state = RESULT_CONFIRMED;
}

bool GResult::leave() {
    if (!waiting()) return true;
    const char* name = nameNow();
    // Asked for, it qualified when the check ran; nothing is no result.
    const bool asked = state == RESULT_ASKED || state == RESULT_CONFIRMED;
    const bool enters = name && settings->totalScore != 0 && (asked || qualifies());
    bool saved = true;
    if (enters) {
        Entry entry;
        entry.level = level;
        entry.total = settings->totalScore;
        entry.matchId = matchId;
        textCopyN(entry.name, name, NAME_SIZE - 1);
        textCopyN(settings->playerName, entry.name, NAME_SIZE - 1);
        saved = write(entry);
        if (!saved) keepUnsaved(entry);
    }
    spend();
    return saved;
}

bool GResult::retryFailedCommits() {
    bool saved = !savedMatches || savedMatches->retryRemovals();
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

bool GResult::waitsFor(uint16_t id) const {
    if (waiting() && matchId == id) return true;
    for (int i = 0; i < unsavedCount; ++i)
        if (unsaved[i].matchId == id) return true;
    return false;
}

void GResult::dropUnsaved(uint8_t tableLevel) {
    int kept = 0;
    for (int i = 0; i < unsavedCount; ++i)
        if (unsaved[i].level != tableLevel) unsaved[kept++] = unsaved[i];
    unsavedCount = kept;
}

bool GResult::waiting() const {
    return state == RESULT_FINISHED || state == RESULT_ASKED || state == RESULT_CONFIRMED;
}

const char* GResult::nameNow() const {
    switch (state) {
    case RESULT_CONFIRMED: return confirmedName;
    case RESULT_ASKED: return names ? names->typedName() : nullptr;
    default: return names ? names->offeredName() : settings->playerName;
    }
}

void GResult::spend() {
    settings->totalScore = 0;
    state = RESULT_SPENT;
}

bool GResult::write(const Entry& entry) {
    // Entered while its match could still be resumed, the result would
    // count a second time.
    if (savedMatches && !savedMatches->removeFilesOf(entry.matchId)) return false;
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
