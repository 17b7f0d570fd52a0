#include "match/game.h"

#include <initializer_list>

#include "engine/align.h"
#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/seal/sound.h"
#include "engine/window.h"
#include "match/background.h"
#include "match/court.h"
#include "match/resources.h"

namespace {

// The court boundary, in the order of the segment array.
struct SegmentEnds {
    int32_t fromX, fromY, toX, toY;
};
constexpr SegmentEnds kCourt[COURT_SEGMENT_COUNT] = {
    {0, 0, RIGHT_WALL_X, 0},                     // ground
    {NET_X, NET_GAP_TOP, NET_X, 0},              // gap under the net
    {NET_X, NET_BAND_TOP, NET_X, NET_GAP_TOP},   // net band
    {0, CEILING_Y, 0, 0},                        // left wall
    {0, CEILING_Y, RIGHT_WALL_X, CEILING_Y},     // ceiling
    {RIGHT_WALL_X, CEILING_Y, RIGHT_WALL_X, 0},  // right wall
};

// The toolbar: the menu button at the top left, the others at the top right.
// A button shows its picture only while pressed; the beach picture holds the
// resting look.
enum : int16_t { TOOLBAR_Y = 8, MENU_BUTTON_X = 10 };

// Where the score display stands, in window pixels: the left score ends at
// x 280 and the right one starts at 360, the marks and the clock below them.
enum : int16_t {
    SCORE_LEFT_X = 280, SCORE_RIGHT_X = 360, SCORE_Y = 6,
    MARKS_LEFT_X = 285, MARKS_RIGHT_X = 355, MARKS_Y = 24,
    MINUTES_X = 316, SECONDS_X = 324, CLOCK_Y = 43,
    POINTS_X = 320, POINTS_Y = 12,
    LEVEL_MARK_X = 449, LEVEL_MARK_TOP = 9,
};

// Strings have room for ten glyphs, from the glyph table.
enum { STRING_MODE = 0, STRING_CAPACITY = 10 };

// Puts a string at a window position with a text, hidden or not as it was,
// and appends its glyphs.
void placeString(OEngine* screen, GString* string, int16_t px, int16_t py, const char* text, GFont* font) {
    string->x = px * 256;
    string->y = py * 256;
    string->setText(text, font);
    string->attachTo(screen, screen->bank);
}

void placeNumber(OEngine* screen, GString* string, int16_t px, int16_t py, int32_t number, GFont* font) {
    string->x = px * 256;
    string->y = py * 256;
    string->setNumber(number, font);
    string->attachTo(screen, screen->bank);
}

}  // namespace

GGame* GGame::create(OWindow* manager, OResourceBank* bank, OClipList* clips, ORectList* rects,
                     IResources* resources) {
    GGame* game = new GGame;
    onNew(game);
    game->init(manager, bank, clips, rects, resources);
    return game;
}

GGame::GGame() {
    fontRight.alignment = ALIGN_TOP_RIGHT;
    fontCentre.alignment = ALIGN_CENTRE;
}

GGame::~GGame() {
    delete rightHead;
    delete leftHead;
    delete ball;
    for (int i = COURT_SEGMENT_COUNT - 1; i >= 0; --i) delete segments[i];
    delete background;
    delete scoreLeftText;
    delete scoreRightText;
    delete touchMarksLeft;
    delete touchMarksRight;
    delete menuButton;
    // Stops and joins the audio thread when this module started it.
    delete sound;
    delete clockMinutesText;
    delete clockSecondsText;
    delete winBonusText;
    delete timeBonusText;
    delete resultBanner;
    delete resultVerdict;
    delete totalText;
    delete pointsText;
}

void GGame::init(OWindow* manager, OResourceBank* resourceBank, OClipList* clipList, ORectList* rectList,
                 IResources* shared) {
    sineTable = shared->sineTable;
    seedPointer = &shared->randomSeed;
    resources = shared;
    window = manager;

    for (int i = 0; i < COURT_SEGMENT_COUNT; ++i) {
        GSegment* segment = new GSegment;  // a wall of thickness 1 until told otherwise
        const SegmentEnds& ends = kCourt[i];
        segment->setEndpoints(ends.fromX, ends.fromY, ends.toX, ends.toY);
        segment->computeScreenBox();
        segments[i] = segment;
    }
    segments[COURT_GROUND]->type = SEGMENT_GROUND;
    segments[COURT_GROUND]->thickness = 0;
    segments[COURT_NET_GAP]->type = SEGMENT_NET_GAP;
    segments[COURT_NET_GAP]->thickness = 0;

    rightHead = new GHead;
    leftHead = new GHead;
    ball = new GBall;
    receiverHead = leftHead;
    serverHead = rightHead;

    if (hasPointingDevice()) menuButton = new GButton;

    background = GBackground::create(FRAME_BEACH, 4, 4, manager->width, manager->height);

    GString** strings[] = {&scoreLeftText, &scoreRightText, &touchMarksLeft, &touchMarksRight,
                           &clockMinutesText, &clockSecondsText, &winBonusText, &timeBonusText,
                           &totalText, &pointsText};
    for (GString** string : strings) *string = GString::create(STRING_MODE, STRING_CAPACITY);

    resultBanner = new OClip;
    resultVerdict = new OClip;

    // "wav/0.wav" .. "wav/3.wav": SOUND_BOUNCE, SOUND_TOUCH, SOUND_POINT, SOUND_GAME_OVER.
    sound = OSound::create(4, manager);

    setState(MATCH_RALLY);
    attach(manager, resourceBank, clipList, rectList);
}

int GGame::onOpen() {
    // Under everything: the picture, the level mark (placed at the end) and
    // the score display.
    background->show(1);
    background->attachTo(this);

    for (GFont* font : {&fontLeft, &fontRight, &fontCentre}) {
        font->firstFrame = FRAME_HUD_FONT;
        font->bank = bank;
    }
    clips->append(&levelMark);

    placeNumber(this, scoreLeftText, SCORE_LEFT_X, SCORE_Y, 0, &fontRight);
    placeNumber(this, scoreRightText, SCORE_RIGHT_X, SCORE_Y, 0, &fontLeft);
    placeString(this, touchMarksLeft, MARKS_LEFT_X, MARKS_Y, "", &fontRight);
    placeString(this, touchMarksRight, MARKS_RIGHT_X, MARKS_Y, "", &fontLeft);
    placeString(this, clockMinutesText, MINUTES_X, CLOCK_Y, "", &fontRight);
    placeString(this, clockSecondsText, SECONDS_X, CLOCK_Y, "", &fontLeft);
    placeNumber(this, pointsText, POINTS_X, POINTS_Y, resources->settings->pointsToWin, &fontCentre);

    // The ship crosses the horizon behind the decor.
    ship.reset(resources, bank);
    clips->append(&ship);
    decorLeft.visible = 1;
    decorLeft.place(FRAME_DECOR_LEFT, 123, 188);
    clips->append(&decorLeft);
    decorRight.visible = 1;
    decorRight.place(FRAME_DECOR_RIGHT, 382, 202);
    clips->append(&decorRight);
    courtClip.place(FRAME_COURT, 320, 238);
    clips->append(&courtClip);

    // The shadows move smoothly under the heads and the ball.
    ballShadow.frame = FRAME_BALL_SHADOW * 256;
    leftShadow.frame = FRAME_HEAD_SHADOW * 256;
    rightShadow.frame = FRAME_HEAD_SHADOW * 256;
    for (OClip* shadow : {&ballShadow, &leftShadow, &rightShadow}) {
        shadow->subPixel = 1;
        shadow->visible = 1;
    }

    if (hasPointingDevice() && menuButton) {
        menuButton->setup(FRAME_MENU_BUTTON, MENU_BUTTON_X, TOOLBAR_Y);
        menuButton->setState(1);
        menuButton->attachTo(this);
    }
    const struct {
        GButton* button;
        int16_t frame, x;
    } toolbar[] = {
        {&exitButton, FRAME_EXIT_BUTTON, 621},
        {&iconifyButton, FRAME_ICONIFY_BUTTON, 586},
        {&soundButton, FRAME_SOUND_BUTTON, 603},
        {&helpButton, FRAME_HELP_BUTTON, 572},
        {&postcardButton, FRAME_POSTCARD_BUTTON, 547},
    };
    for (const auto& entry : toolbar) {
        entry.button->setup(entry.frame, entry.x, TOOLBAR_Y);
        entry.button->attachTo(this);
    }

    // Shadows under the heads, the ball over them, the overlay over all three.
    for (OClip* clip : {&leftShadow, &rightShadow, &ballShadow}) clips->append(clip);
    clips->append(leftHead);
    clips->append(rightHead);
    clips->append(ball);
    overlayClip.place(FRAME_OVERLAY, 300, 228);
    clips->append(&overlayClip);

    ball->frame = FRAME_BALL * 256;
    leftHead->side = 1;
    leftHead->frame = FRAME_HEAD_LEFT * 256;
    leftHead->resources = resources;
    leftHead->bank = bank;
    rightHead->side = 0;
    rightHead->frame = FRAME_HEAD_RIGHT * 256;
    rightHead->bank = bank;
    rightHead->resources = resources;

    // On top: the result screen, shown only by the state machine.
    clips->append(resultBanner);
    clips->append(resultVerdict);
    winBonusLabel.frame = FRAME_WIN_BONUS_LABEL * 256;
    winBonusLabel.visible = 0;
    clips->append(&winBonusLabel);
    timeBonusLabel.frame = FRAME_TIME_BONUS_LABEL * 256;
    timeBonusLabel.visible = 0;
    clips->append(&timeBonusLabel);
    for (GString* value : {winBonusText, timeBonusText, totalText}) {
        value->setNumber(0, &fontLeft);
        value->setState(GLYPH_HIDDEN);
        value->attachTo(this, bank);
    }
    totalLabel.frame = FRAME_TOTAL_LABEL * 256;
    totalLabel.visible = 0;
    clips->append(&totalLabel);
    cupBanner.frame = FRAME_CUP_BANNER * 256;
    cupBanner.visible = 0;
    clips->append(&cupBanner);

    // Centred at x 449, its top edge 9 px below the window's.
    levelMark.anchor = ANCHOR_CENTRE;
    levelMark.frame = FRAME_LEVEL_MARK * 256;
    levelMark.x = LEVEL_MARK_X * 256;
    levelMark.y = (bank->height(FRAME_LEVEL_MARK) / 2 + LEVEL_MARK_TOP) * 256;
    return 1;
}
