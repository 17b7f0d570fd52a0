// What the rest of the program asks of the match: start a match or the
// demo, pause and resume around dialogs, acknowledge a finished match,
// take over changed options, switch between the title and the beach,
// save and resume a running match through its 48-byte record, and at
// shutdown keep the session's newest unfinished match (in the demo, the one
// it put aside) or remove the saved one once that match has ended.
#include <cstdint>
#include <initializer_list>

#include "engine/platform.h"
#include "engine/seal/sound.h"
#include "match/background.h"
#include "match/game.h"
#include "match/resources.h"

namespace {

// Writes a record to per-user file n; a failure keeps the older file and
// is said on stderr by the save itself.
int writeRecord(int fileNumber, const GMatchRecord& record) {
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    record.write(bytes);
    return saveUserFile(fileNumber, bytes, GMatchRecord::RECORD_SIZE) ? 1 : 0;
}

}  // namespace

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
    setState(MATCH_SERVE);
    resetForServe(1);
    leftHead->score = rightHead->score = 0;
    resources->result.startMatch();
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
    if (mode() == MODE_PLAYING && state != MATCH_OVER) {
        asideRecord = record;
        asideMatch = ASIDE_RUNNING;
    } else if (mode() == MODE_PLAYING || mode() == MODE_GAME_OVER) {
        asideMatch = ASIDE_FINISHED;
    }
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
    // Two players share the keyboard: their results are never entered.
    resources->result.leave(nullptr);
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

int GGame::saveMatch(int fileNumber) {
    if (mode() != MODE_PLAYING) return 0;
    // A finished match is not saved (its result has been left before any
    // caller saves); an older file stays in place.
    if (state == MATCH_OVER) return 0;
    return writeRecord(fileNumber, record);
}

int GGame::storeNewestMatch(int fileNumber) {
    switch (mode()) {
    case MODE_PLAYING:
        if (state != MATCH_OVER) return saveMatch(fileNumber);
        break;
    case MODE_GAME_OVER: break;
    case MODE_DEMO:
        if (asideMatch == ASIDE_RUNNING) return writeRecord(fileNumber, asideRecord);
        if (asideMatch == ASIDE_FINISHED) break;
        return 1;
    default:
        // No match yet in this session: an older file stays for a later one.
        return 1;
    }
    // The newest match has ended: nothing of it is left to resume.
    return removeUserFile(fileNumber) ? 1 : 0;
}

int GGame::loadMatch(int fileNumber) {
    const GSettings& settings = *resources->settings;
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    if (!loadUserFile(fileNumber, bytes, GMatchRecord::RECORD_SIZE)) return 0;
    GMatchRecord saved;
    saved.read(bytes);
    // A record that no running match can have left is not resumed; the
    // caller starts a new match and nothing here has changed.
    if (!saved.belongsToMatch(settings.pointsToWin)) return 0;

    setMode(MODE_PLAYING);
    resources->result.resumeMatch(fileNumber);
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
    return 1;
}
