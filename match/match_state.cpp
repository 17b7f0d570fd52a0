// The course of a match: the MATCH_* states and their entry actions, the
// frame that drives them, the serve set-up, the end test, the clock, the
// bonuses, the statistics and the World Cup's stages; the running total is
// the result's owner's (result.h), told here what the match does.
#include <cstdint>
#include <initializer_list>

#include "engine/bank.h"
#include "engine/seal/sound.h"
#include "engine/text.h"
#include "engine/window.h"
#include "match/court.h"
#include "match/game.h"
#include "match/resources.h"

namespace {

constexpr int32_t SERVE_HEIGHT_ABOVE_REST = 64;  // whole pixels over a standing head

// The World Cup's five stages and the computer's level in each.
constexpr int8_t kStageLevels[] = {LEVEL_EASYRIDE, LEVEL_NOVICE, LEVEL_EXPERT, LEVEL_EXPERT, LEVEL_MASTER};
constexpr int32_t STAGE_COUNT = int32_t(sizeof kStageLevels);
constexpr int32_t LAST_STAGE = STAGE_COUNT - 1;

// Countdowns on entering the states (the physics takes 4 a frame outside
// the rally, the cup states 1 more; the demo 20 a settled frame).
enum : int16_t {
    SERVE_COUNTDOWN = 300,
    POINT_COUNTDOWN = 500,
    WALK_BACK_COUNTDOWN = 100,
    CUP_WON_COUNTDOWN = 1000,
    BANNER_COUNTDOWN = 400,
    DEMO_STEP = 20,
};
enum : int32_t { OVER_DELAY_FRAMES = 60, PHYSICS_SUB_STEPS = 4, JUMP_BOOST = 130, JUMP_BOOST_FRAMES = 12 };
enum : uint8_t { DEMO_LEVEL = LEVEL_EXPERT };

int32_t stageIndex(int32_t stage) { return limited(stage, 0, LAST_STAGE); }

// The whole pixels of a 16.16 position, rounded down.
int32_t wholePixels(int32_t v) { return (v >> 16) * PIXEL; }

// Everything lies still: both heads stand and the ball's centre is below
// 19.5 px, on the sand. An unforced serve set-up and the demo's pacing wait
// for it.
bool liesStill(const GGame& game) {
    return game.leftHead->stands() && game.rightHead->stands() && game.ball->worldY < BALL_GROUND + PIXEL / 2;
}

// The record as the match would resume with these scores, clock and stage.
void fillRecord(GGame& game, int32_t leftScore, int32_t rightScore, int32_t elapsedMillis, int32_t stage) {
    GMatchRecord& record = game.record;
    record.leftScore = leftScore;
    record.rightScore = rightScore;
    record.elapsedMillis = elapsedMillis;
    record.clockStartMillis = game.clockStartMillis;
    record.rightServes = game.serverHead != game.leftHead ? 1 : 0;
    record.stage = uint8_t(stage);
    record.stats = game.matchStats;
}

// "00" .. "59": two digits at least.
void twoDigits(char* text, int32_t value) {
    intToText(text, value);
    if (value >= 0 && value < 10) textInsertChar(text, '0', 0);
}

void placeWhole(OClip& clip, int px, int py) {
    clip.x = px * 256;
    clip.y = py * 256;
}

}  // namespace

uint32_t GGame::clockMillis() {
    const uint32_t reading = clockSource();
    // A reading a little below the previous one is a clock that stepped
    // back (currentMillis never does, a clock handed in may): that counts
    // as no time. One far below it was taken after the wrap.
    const bool steppedBack = reading < lastClockReading && lastClockReading - reading <= MILLIS_WRAP / 2;
    if (!steppedBack) carriedMillis += millisBetween(lastClockReading, reading);
    lastClockReading = reading;
    return carriedMillis;
}

uint8_t GGame::matchLevel() const {
    const uint8_t level = resources->settings->level;
    return level > LEVEL_WORLD_CUP ? uint8_t(LEVEL_WORLD_CUP) : level;
}

int8_t GGame::computerLevel() const {
    const uint8_t level = matchLevel();
    return level == LEVEL_WORLD_CUP ? kStageLevels[stageIndex(stage)] : int8_t(level);
}

int GGame::isMatchOver() const {
    const int32_t points = resources->settings->pointsToWin;
    return state != MATCH_OVER && scoresDecideMatch(leftHead->score, rightHead->score, points);
}

int32_t GGame::winBonus() const {
    if (!humanHead || !computerHead) return 0;
    const int64_t lead = int64_t(humanHead->score) - computerHead->score;
    if (lead <= 0) return 0;
    // 1000 for the first point of the lead, 2000 for the second, ...
    return narrowed(500 * lead * (lead + 1));
}

int32_t GGame::timeBonus() const {
    const int64_t limit = int64_t(resources->settings->pointsToWin) * 120000;  // two minutes a point
    return elapsedMillis < limit ? narrowed((limit - elapsedMillis) / 100) : 0;
}

void GGame::refreshRecord() { fillRecord(*this, leftHead->score, rightHead->score, elapsedMillis, stage); }

void GGame::showClock() {
    char text[12];
    twoDigits(text, elapsedMillis / 60000);
    clockMinutesText->setText(text, &fontRight);
    twoDigits(text, (elapsedMillis / 1000) % 60);
    clockSecondsText->setText(text, &fontLeft);
}

void GGame::resetForServe(int forced) {
    if (state != MATCH_SERVE) return;
    if (!forced && !liesStill(*this)) return;

    leftHead->worldX = LEFT_SERVE_SPOT;
    rightHead->worldX = RIGHT_SERVE_SPOT;
    for (GHead* head : {leftHead, rightHead}) {
        head->worldY = head->restHeight;
        head->vx = head->vy = head->spinTerm = 0;
        // The set-up ends a jump on the sand; a boost left running (a victory
        // jump on the result screen, a jump of the demo or of a key pressed
        // before a new match) would lift the server into its held ball during
        // the serve wait, and a rally started with the wait still running
        // stands still for good.
        head->jumpHold = 0;
        head->placeSprite();
    }
    underNetHead = nullptr;
    netTopContacts = 0;

    ball->vx = ball->vy = ball->spin = 0;
    ball->keepInCourt();
    ball->worldX = wholePixels(serverHead->worldX);
    ball->worldY = wholePixels(serverHead->restHeight) + worldPixels(SERVE_HEIGHT_ABOVE_REST);
    ball->setState(1);
    ball->keepInCourt();

    placeShadows();
    levelMark.frame = (matchLevel() == LEVEL_WORLD_CUP ? FRAME_CUP_STAGE_MARK + stageIndex(stage)
                                                       : FRAME_LEVEL_MARK + matchLevel()) * 256;
    levelMark.visible = resources->settings->humanSide != HUMAN_TWO_PLAYER;
    setState(MATCH_SERVE);
}

void GGame::placeShadows() {
    const int hw = bank->width(FRAME_HEAD_SHADOW), hh = bank->height(FRAME_HEAD_SHADOW);
    const int bw = bank->width(FRAME_BALL_SHADOW), bh = bank->height(FRAME_BALL_SHADOW);
    placeWhole(leftShadow, leftHead->shadowX() - 3 * hw / 4, leftHead->shadowY() + hh / 4);
    placeWhole(rightShadow, rightHead->shadowX() - 3 * hw / 4, rightHead->shadowY() + hh / 4);
    placeWhole(ballShadow, ball->shadowX() - bw / 4, ball->shadowY() - bh / 4);
}

// Only what changed is sent, rectangle by rectangle; a frame in which
// nothing changed sends nothing.
void GGame::redrawChanged() {
    ORect changed;
    if (drawChanged(changed)) window->present(*rects);
}

int GGame::onTick() {
    GSettings& settings = *resources->settings;
    const bool demo = mode() == MODE_DEMO;
    const bool twoPlayers = settings.humanSide == HUMAN_TWO_PLAYER;
    const uint8_t level = matchLevel();
    lastTickMillis = clockMillis();

    if (demo) {
        // The demo paces itself while everything lies still.
        if (liesStill(*this) || ball->held) {
            if (countdown > 0) countdown = int16_t(countdown > DEMO_STEP ? countdown - DEMO_STEP : 0);
            if (countdown <= 0) {
                if (state == MATCH_SERVE) {
                    // The rally starts with the ball still held: the server's
                    // computer player walks under it and jumps.
                    resetForServe(0);
                    setState(MATCH_RALLY);
                    ball->setState(1);
                    return 1;
                }
                if (state == MATCH_RALLY) {
                    leftHead->setState(ACTION_IDLE);
                    rightHead->setState(ACTION_IDLE);
                }
            }
        }
        if (leftHead->action == ACTION_IDLE && countdown <= 0)
            ball->computerPlay(humanHead, computerHead, this, DEMO_LEVEL);
    }

    // The win test.
    if (isMatchOver()) {
        if (demo) {
            startDemo();
        } else if (level == LEVEL_WORLD_CUP) {
            const bool humanWon = humanHead->score > computerHead->score;
            if (!humanWon || stage >= LAST_STAGE)
                setState(MATCH_OVER);
            else if (state != MATCH_CUP_WON && state != MATCH_CUP_NEXT_STAGE)
                setState(MATCH_CUP_WON);
        } else {
            setState(MATCH_OVER);
        }
    }

    if (mode() != MODE_TITLE) {
        // The players.
        if (demo) {
            if (computerHead->action == ACTION_IDLE && countdown <= 0)
                ball->computerPlay(computerHead, humanHead, this, DEMO_LEVEL);
        } else if (computerHead->action != ACTION_IDLE) {
            if (!twoPlayers) computerHead->vx = 0;
        } else if (!twoPlayers) {
            if (humanHead->action == ACTION_IDLE && steering && (state == MATCH_RALLY || state == MATCH_SERVE))
                pointerSteering();
            if (countdown <= 0) ball->computerPlay(computerHead, humanHead, this, computerLevel());
        }

        // The clock runs only in the rally; elsewhere it stands. It stops at
        // what a statistic and a saved match may hold (some 11 days).
        if (state == MATCH_RALLY) {
            const uint32_t running = lastTickMillis - clockStartMillis;
            elapsedMillis = running > uint32_t(GLevelStats::VALUE_LIMIT) ? GLevelStats::VALUE_LIMIT : int32_t(running);
            showClock();
        }
        clockStartMillis = lastTickMillis - uint32_t(elapsedMillis);

        // The World Cup's own countdowns.
        if (state == MATCH_CUP_WON) {
            if (countdown == 0) setState(MATCH_CUP_NEXT_STAGE);
            else --countdown;
        }
        if (state == MATCH_CUP_NEXT_STAGE) {
            if (countdown == 0) setState(MATCH_FETCH_BALL);
            else --countdown;
        }
        if (state == MATCH_CUP_STAGE) {
            if (countdown == 0) {
                setState(MATCH_SERVE);
                resetForServe(1);
            } else {
                --countdown;
            }
        }

        // The jump boost of a held jump key, ten frames long.
        for (GHead* head : {leftHead, rightHead}) {
            if (head->jumpHold == 0) continue;
            head->jumpHold = int16_t((head->jumpHold + 1) % JUMP_BOOST_FRAMES);
            head->vy += JUMP_BOOST * head->jumpHold;
        }
        for (GHead* head : {leftHead, rightHead}) {
            head->frameStartX = head->worldX;
            head->frameStartY = head->worldY;
        }

        // Between the rallies.
        if (state == MATCH_POINT && ball->worldY <= BALL_GROUND && leftHead->stands() && rightHead->stands() &&
            countdown <= 0 && ball->vx == 0)
            setState(MATCH_FETCH_BALL);
        if (state == MATCH_FETCH_BALL) {
            const bool arrived = fetchHead->walkTo(ball->worldX);
            const int64_t gap = int64_t(ball->worldX) - serverHead->worldX;
            if (arrived || (magnitude(gap) >> 15) <= 6) setState(MATCH_WALK_BACK);
        }
        if (state == MATCH_WALK_BACK) {
            const bool leftThere = leftHead->walkTo(LEFT_SERVE_SPOT);
            const bool rightThere = rightHead->walkTo(RIGHT_SERVE_SPOT);
            // The ball rolls to where the serve holds it.
            const bool ballThere =
                ball->rollTo(wholePixels(serverHead == leftHead ? LEFT_SERVE_SPOT : RIGHT_SERVE_SPOT));
            if (leftThere && rightThere && ballThere) {
                setState(MATCH_SERVE);
                resetForServe(0);
            }
        }

        for (int i = 0; i < PHYSICS_SUB_STEPS; ++i) physicsStep(level);
        ball->keepInCourt();
        ball->onTick();
        leftHead->onTick();
        rightHead->onTick();
    }

    placeShadows();
    ship.onTick();
    redrawChanged();

    if (state == MATCH_OVER) {
        if (overDelay > 0) --overDelay;
    } else if (humanHead && !demo) {
        // While it is 0 the total marks whether the human has scored.
        resources->result.markScore(humanHead->score);
    }
    return 1;
}

void GGame::setState(uint8_t value) {
    GSettings& settings = *resources->settings;
    const bool demo = mode() == MODE_DEMO;
    const bool twoPlayers = settings.humanSide == HUMAN_TWO_PLAYER;
    const int16_t width = window ? window->width : 640, height = window ? window->height : 480;
    const int16_t middleX = width / 2, middleY = height / 2;

    // Leaving the result screen, whatever for, is the finished match's way
    // out: its result is settled before anything of the next state.
    if (state == MATCH_OVER && value != MATCH_OVER) resources->result.leave();
    state = value;
    resultBanner->visible = 0;
    resultVerdict->visible = 0;
    for (GString* text : {winBonusText, timeBonusText, totalText}) text->setState(GLYPH_HIDDEN);
    winBonusLabel.visible = 0;
    timeBonusLabel.visible = 0;
    totalLabel.visible = 0;
    steering = 0;
    if (value != MATCH_CUP_NEXT_STAGE && value != MATCH_CUP_STAGE) cupBanner.visible = 0;

    // A value text stands beside its label.
    auto showValue = [&](GString* text, OClip& label, int32_t number) {
        text->x = (bank->width(label.image()) / 3 + 10 + middleX) * 256;
        text->y = label.y;
        text->setState(GLYPH_SHOWN);
        text->setNumber(number, &fontLeft);
    };
    auto showLabel = [&](OClip& label, int py) {
        placeWhole(label, middleX - 2 * bank->width(label.image()) / 3, py);
        label.visible = 1;
    };
    GLevelStats& levelStats = settings.levelStats[matchLevel()];

    switch (value) {
    case MATCH_RALLY:
        ball->setState(0);
        receiverHead->setState(ACTION_IDLE);
        serverHead->setState(ACTION_IDLE);
        rallyStartMillis = elapsedMillis;
        break;

    case MATCH_SERVE:
    case MATCH_POINT: {
        const bool point = value == MATCH_POINT;
        if (!point) {
            touchMarksLeft->setText("", &fontRight);
            touchMarksRight->setText("", &fontLeft);
            countdown = SERVE_COUNTDOWN;
        }
        onPointerUp(-10, -10);  // releases a pressed toolbar button
        if (point && serverHead->score < INT32_MAX) ++serverHead->score;
        scoreLeftText->setNumber(leftHead->score, &fontRight);
        scoreRightText->setNumber(rightHead->score, &fontLeft);
        if (point) {
            if (!isMatchOver()) sound->play(SOUND_POINT);
            receiverHead->setState(ACTION_RESET);
            serverHead->setState(ACTION_RESET);
            receiverHead->setState(ACTION_SAD);
            serverHead->setState(ACTION_CHEER);
            if (!demo) {
                const int32_t rally = narrowed(int64_t(elapsedMillis) - rallyStartMillis);
                matchStats.addTimeToScore(rally);
                levelStats.addTimeToScore(rally);
            }
        } else {
            receiverHead->setState(ACTION_IDLE);
            serverHead->setState(ACTION_IDLE);
        }
        if (!isMatchOver()) refreshRecord();
        leftHead->vx = 0;
        rightHead->vx = 0;
        if (point)
            countdown = POINT_COUNTDOWN;
        else
            touchCount = 0;
        break;
    }

    case MATCH_OVER: {
        overDelay = OVER_DELAY_FRAMES;
        const bool humanLost = humanHead->score < computerHead->score;
        const bool humanWon = humanHead->score > computerHead->score;
        resultBanner->frame = (humanLost ? FRAME_BANNER_LOST : FRAME_BANNER_WON) * 256;
        resultBanner->visible = 1;
        resultVerdict->visible = !twoPlayers;
        if (!demo) {
            levelStats.addGame(elapsedMillis, humanWon ? 1 : 0, settings.pointsToWin);
            levelStats.addScoreline(computerHead->score, humanHead->score);
        }
        if (humanLost) {
            resultVerdict->frame = FRAME_VERDICT_LOST * 256;
            humanHead->setState(ACTION_RESET);
            humanHead->setState(ACTION_WALK);
            computerHead->setState(ACTION_JUMP);
            humanHead->setState(ACTION_SAD);
        } else {
            resultVerdict->frame = FRAME_VERDICT_WON * 256;
            humanHead->setState(ACTION_JUMP);  // the winner keeps jumping
            computerHead->setState(ACTION_RESET);
            computerHead->setState(ACTION_SAD);
        }

        resultBanner->anchor = ANCHOR_CENTRE;
        resultVerdict->anchor = ANCHOR_CENTRE;
        const int bannerHeight = bank->height(resultBanner->image());
        const int verdictHeight = bank->height(resultVerdict->image());
        if (twoPlayers) {
            placeWhole(*resultBanner, middleX, middleY - bannerHeight / 2);
            resultBanner->frame = FRAME_BANNER_WON * 256;
        } else if (humanLost) {
            placeWhole(*resultBanner, middleX, middleY + bannerHeight);
            placeWhole(*resultVerdict, middleX, middleY - verdictHeight);
        } else {
            placeWhole(*resultBanner, middleX, middleY - 4 * bannerHeight);
            placeWhole(*resultVerdict, middleX, middleY - 2 * verdictHeight);
            showLabel(winBonusLabel, (resultBanner->y >> 8) + 4 * bannerHeight);
            showLabel(timeBonusLabel, (winBonusLabel.y >> 8) + 2 * bank->height(winBonusLabel.image()));
            showValue(winBonusText, winBonusLabel, winBonus());
            showValue(timeBonusText, timeBonusLabel, timeBonus());
        }
        sound->play(SOUND_GAME_OVER);

        // The match's result: its bonuses, or a World Cup's total.
        GMatchEnd end;
        end.humanLost = humanLost;
        end.worldCup = matchLevel() == LEVEL_WORLD_CUP;
        end.stage = stage;
        end.bonuses = int64_t(winBonus()) + timeBonus();
        end.level = settings.level;
        end.onePlayer = !twoPlayers;
        end.matchId = record.matchId;
        const int32_t total = resources->result.finish(end);
        if (total != 0) {
            showLabel(totalLabel, middleY + 4 * bank->height(totalLabel.image()));
            showValue(totalText, totalLabel, total);
        }
        break;
    }

    case MATCH_IDLE:
        break;

    case MATCH_WALK_BACK:
        countdown = WALK_BACK_COUNTDOWN;
        receiverHead->setState(ACTION_WALK);
        serverHead->setState(ACTION_WALK);
        break;

    case MATCH_FETCH_BALL: {
        const int64_t left = int64_t(leftHead->worldX) - ball->worldX;
        const int64_t right = int64_t(rightHead->worldX) - ball->worldX;
        fetchHead = magnitude(left) < magnitude(right) ? leftHead : rightHead;
        break;
    }

    case MATCH_CUP_WON: {
        humanHead->setState(ACTION_JUMP);
        computerHead->setState(ACTION_RESET);
        computerHead->setState(ACTION_SAD);
        // The rows are spaced by the height of the latest result banner.
        const int rowHeight = bank->height(resultBanner->image());
        showLabel(winBonusLabel, middleY - 3 * rowHeight);
        showLabel(timeBonusLabel, middleY);
        showLabel(totalLabel, middleY + 3 * rowHeight);
        const int32_t win = winBonus(), time = timeBonus();
        resources->result.addStage(int64_t(time) + win, stage);
        showValue(winBonusText, winBonusLabel, win);
        showValue(timeBonusText, timeBonusLabel, time);
        showValue(totalText, totalLabel, resources->result.total());
        if (!demo) {
            GLevelStats& cupStats = settings.levelStats[LEVEL_WORLD_CUP];
            cupStats.addGame(elapsedMillis, 1, settings.pointsToWin);
            cupStats.addScoreline(computerHead->score, humanHead->score);
        }
        countdown = CUP_WON_COUNTDOWN;
        // The stage's bonuses are in the total now: a match saved from here
        // on resumes at the start of the next stage, never replays this one.
        fillRecord(*this, 0, 0, 0, stageIndex(stage + 1));
        break;
    }

    case MATCH_CUP_NEXT_STAGE:
    case MATCH_CUP_STAGE:
        if (value == MATCH_CUP_NEXT_STAGE && stage < LAST_STAGE) ++stage;
        stage = stageIndex(stage);
        cupBanner.anchor = ANCHOR_CENTRE;
        cupBanner.frame = (FRAME_CUP_BANNER + stage) * 256;
        placeWhole(cupBanner, middleX, middleY);
        cupBanner.visible = 1;
        levelMark.frame = (FRAME_CUP_STAGE_MARK + stage) * 256;
        if (value == MATCH_CUP_NEXT_STAGE) {
            leftHead->score = rightHead->score = 0;
            clearScoreDisplay();
            elapsedMillis = 0;
            clockStartMillis = clockMillis();
            refreshRecord();
        }
        leftHead->setState(ACTION_WALK);
        rightHead->setState(ACTION_WALK);
        countdown = BANNER_COUNTDOWN;
        break;

    default:
        break;
    }
}
