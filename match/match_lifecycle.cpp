// What the rest of the program asks of the match: start a match or the
// demo, pause and resume around dialogs, acknowledge a finished match,
// take over changed options, switch between the title and the beach,
// save and resume a running match through its record, and at shutdown keep
// the session's newest unfinished match (in the demo, the one it put aside)
// or remove the saved one once that match has ended. The files themselves
// are the saved matches' owner's (saved_matches.h), which the match asks.
#include <cstdint>
#include <initializer_list>

#include "engine/line_output.h"
#include "engine/platform.h"
#include "engine/seal/sound.h"
#include "match/background.h"
#include "match/game.h"
#include "match/resources.h"
#include "match/saved_matches.h"

void GGame::clearScoreDisplay() {
    // Each string in the font it is drawn with.
    scoreLeftText->setNumber(0, &fontRight);
    scoreRightText->setNumber(0, &fontLeft);
    touchMarksLeft->setText("", &fontRight);
    touchMarksRight->setText("", &fontLeft);
    clockMinutesText->setText("00", &fontRight);
    clockSecondsText->setText("00", &fontLeft);
}

void GGame::pause() {
    if (hasPointingDevice() && menuButton) {
        menuButton->setState(2);
        redrawChanged();
    }
    lastTickMillis = clockMillis();
}

void GGame::resume() {
    if (hasPointingDevice() && menuButton) {
        menuButton->setState(1);
        redrawChanged();
    }
    if (state == MATCH_OVER) return;
    // The time since the last frame or the pause was spent in dialogs.
    const uint32_t now = clockMillis();
    clockStartMillis += now - lastTickMillis;
    lastTickMillis = now;
}

void GGame::newGame() {
    GSettings& settings = *resources->settings;
    setMode(MODE_PLAYING);
    applyOptions();
    // The computer serves first (in two-player mode the left head).
    receiverHead = humanHead;
    serverHead = computerHead;
    setState(MATCH_SERVE);  // leaves a finished match first
    resetForServe(1);
    leftHead->score = rightHead->score = 0;
    record.matchId = resources->savedMatches.newMatchId(resources->result);
    resources->result.startMatch(record.matchId, matchLevel() == LEVEL_WORLD_CUP);
    clearScoreDisplay();
    redrawChanged();
    elapsedMillis = 0;
    clockStartMillis = clockMillis();
    stage = 0;
    // A World Cup shows the banner of its first stage before the serve.
    setState(matchLevel() == LEVEL_WORLD_CUP ? MATCH_CUP_STAGE : MATCH_SERVE);
    matchStats = GLevelStats();
    pointsText->setNumber(settings.pointsToWin, &fontCentre);
    // The serve above was recorded with the statistics of the match before;
    // the new match is what a save now resumes.
    refreshRecord();
}

void GGame::startDemo() {
    // The match the demo puts aside: the one being played, as a save would
    // keep it, or one that has ended. A demo started from the demo keeps
    // what the first one put aside.
    if (mode() == MODE_PLAYING && state != MATCH_OVER)
        resources->savedMatches.putAside(&record);
    else if (mode() == MODE_PLAYING || mode() == MODE_GAME_OVER)
        resources->savedMatches.putAside(nullptr);
    applyOptions();
    leftHead->score = rightHead->score = 0;
    receiverHead = humanHead;
    serverHead = computerHead;
    setState(MATCH_SERVE);
    resetForServe(1);
    setMode(MODE_DEMO);
    clearScoreDisplay();
    redrawChanged();
    setState(MATCH_SERVE);
    elapsedMillis = 0;
    clockStartMillis = clockMillis();
    // The stage, the statistics, the total and the match length stay: the
    // demo records nothing.
}

void GGame::endGame() {
    if (resources->settings->humanSide != HUMAN_TWO_PLAYER) {
        setMode(MODE_GAME_OVER);  // the application checks the best results next
        return;
    }
    // Two players share the keyboard: their results are never entered, and
    // the next match starts at once.
    newGame();
}

void GGame::setMode(uint8_t value) {
    gameMode = value;
    const bool title = value == MODE_TITLE;
    background->setFirstFrame(title ? FRAME_TITLE : FRAME_BEACH);
    const uint8_t shown = title ? 0 : 1;
    for (OClip* clip : {static_cast<OClip*>(leftHead), static_cast<OClip*>(rightHead), static_cast<OClip*>(ball),
                        &leftShadow, &rightShadow, &ballShadow, &overlayClip, &courtClip, &decorLeft, &decorRight,
                        &levelMark})
        clip->visible = shown;
    ship.visible = title ? 0 : resources->settings->effects != 0;
    const uint8_t glyphs = title ? GLYPH_HIDDEN : GLYPH_SHOWN;
    for (GString* text : {scoreLeftText, scoreRightText, touchMarksLeft, touchMarksRight, clockMinutesText,
                          clockSecondsText, pointsText})
        text->setState(glyphs);
    if (title) {
        // The result screen's items stay as the state machine left them on
        // the beach; over the title only these go.
        cupBanner.visible = 0;
        totalLabel.visible = 0;
        totalText->setState(GLYPH_HIDDEN);
    }
}

void GGame::applyOptions() {
    const GSettings& settings = *resources->settings;
    sound->setVolume(settings.volume);
    sound->setEnabled(settings.sound != 0 && settings.quickSound == 0);
    if (settings.humanSide == HUMAN_LEFT) {
        humanHead = leftHead;
        computerHead = rightHead;
    } else {
        humanHead = rightHead;
        computerHead = leftHead;
    }
    ship.visible = settings.effects != 0;
}

GMatchRecord GGame::recordToSave(const GMatchRecord& point) const {
    GMatchRecord saved = point;
    // A cup's point carries the total it belongs to.
    saved.carriesTotal = matchLevel() == LEVEL_WORLD_CUP;
    saved.total = saved.carriesTotal ? resources->result.total() : 0;
    return saved;
}

int GGame::saveMatch(int fileNumber) {
    if (mode() != MODE_PLAYING) return 0;
    // A finished match is not saved; an older file stays in place.
    if (state == MATCH_OVER) return 0;
    return resources->savedMatches.write(fileNumber, recordToSave(record)) ? 1 : 0;
}

uint8_t GGame::newestMatch(GMatchRecord& point) const {
    switch (mode()) {
    case MODE_PLAYING:
        if (state == MATCH_OVER) return NEWEST_ENDED;
        point = record;
        return NEWEST_RUNNING;
    case MODE_GAME_OVER: return NEWEST_ENDED;
    case MODE_DEMO:
        switch (resources->savedMatches.matchPutAside(point)) {
        case GSavedMatches::ASIDE_RUNNING: return NEWEST_RUNNING;
        case GSavedMatches::ASIDE_FINISHED: return NEWEST_ENDED;
        default: return NEWEST_NONE;
        }
    default:
        // No match yet in this session.
        return NEWEST_NONE;
    }
}

int GGame::saveOrRemoveNewestMatch(int fileNumber) {
    GMatchRecord point;
    GSavedMatches& saved = resources->savedMatches;
    switch (newestMatch(point)) {
    case NEWEST_RUNNING: return saved.write(fileNumber, recordToSave(point)) || !saved.take() ? 1 : 0;
    // Nothing of the newest match is left to resume.
    case NEWEST_ENDED: return saved.remove(fileNumber) ? 1 : 0;
    // An older file stays for a later session.
    default: return 1;
    }
}

int GGame::loadMatch(int fileNumber) {
    // The match the demo put aside in this session comes back as it was put
    // aside (file 10000 holds the same, unless its save failed or was
    // another copy's to make).
    GMatchRecord saved;
    if (fileNumber == USER_FILE_CONTINUE && mode() == MODE_DEMO &&
        resources->savedMatches.matchPutAside(saved) == GSavedMatches::ASIDE_RUNNING) {
        resumePoint(saved);
        return 1;
    }
    // A record that no running match can have left, or a cup's point whose
    // total is not kept, is not resumed; the caller starts a new match and
    // nothing here has changed.
    const bool worldCup = matchLevel() == LEVEL_WORLD_CUP;
    if (!resources->savedMatches.read(fileNumber, resources->settings->pointsToWin, saved)) return 0;
    if (!resources->result.knowsTotalOf(saved, worldCup)) {
        char path[1100];
        userFilePath(fileNumber, path, sizeof path);
        printError("%s holds a World Cup match saved with another total than the one kept since: a new match "
                   "starts\n",
                   shownPath(path).c_str());
        return 0;
    }
    resumePoint(saved);  // leaves a finished match first
    resources->result.resumeMatch(saved, worldCup);
    return 1;
}

void GGame::resumePoint(const GMatchRecord& saved) {
    const GSettings& settings = *resources->settings;
    setMode(MODE_PLAYING);
    record.matchId = saved.matchId;
    stage = saved.stage;
    leftHead->score = saved.leftScore;
    rightHead->score = saved.rightScore;
    elapsedMillis = saved.elapsedMillis;
    matchStats = saved.stats;
    clockStartMillis = clockMillis() - uint32_t(elapsedMillis);
    if (saved.rightServes == 0) {
        serverHead = leftHead;
        receiverHead = rightHead;
    } else {
        serverHead = rightHead;
        receiverHead = leftHead;
    }
    showClock();
    applyOptions();
    setState(MATCH_SERVE);
    resetForServe(1);
    // A World Cup shows the stage's banner before the serve.
    if (matchLevel() == LEVEL_WORLD_CUP) setState(MATCH_CUP_STAGE);
    pointsText->setNumber(settings.pointsToWin, &fontCentre);
}
