// The match: the one screen of the beach, made once at start-up by the
// application window and kept until shutdown.
//
// The match's part of a frame is onTick (match_state.cpp), and of a key
// press onKeyDown (match_input.cpp); the whole road of both, through the
// window, the window manager and the pause, opens app/main.cpp.
//
// The game owns everything it makes (heads, ball, segments, background,
// strings, result pictures, sound module); the window manager's shared
// sprite list only points at them. The scene is appended to that list once,
// by onOpen, in drawing order.
#pragma once
#include <cstdint>

#include "engine/clip.h"
#include "engine/platform.h"
#include "match/ball.h"
#include "match/button.h"
#include "match/game_base.h"
#include "match/head.h"
#include "match/match_record.h"
#include "match/segment.h"
#include "match/settings.h"
#include "match/ship.h"
#include "match/sprite_text.h"

class GBackground;
class OResourceBank;
class OSound;
class OWindow;
struct IResources;

// The course of a match, kept in the screen's state byte.
enum : uint8_t {
    MATCH_RALLY = 0,           // ball in play, clock running
    MATCH_POINT = 1,           // a point was scored
    MATCH_SERVE = 2,           // ball held above the server
    MATCH_OVER = 3,            // result screen; input ends the match
    MATCH_IDLE = 4,            // nothing happens; nothing leads here
    MATCH_WALK_BACK = 5,       // heads walk to their serve spots, the ball rolls to the server
    MATCH_FETCH_BALL = 6,      // the head nearer the ball walks to it
    MATCH_CUP_WON = 7,         // a World Cup stage won: bonuses shown
    MATCH_CUP_NEXT_STAGE = 8,  // banner of the next stage, scores and clock reset
    MATCH_CUP_STAGE = 9,       // banner of the current stage of a new or resumed cup
};

// Images of the scene (the heads, the ball and the ship have theirs in
// their own headers).
enum : int16_t {
    FRAME_TITLE = 354,          // 16 tiles of the title picture
    FRAME_HUD_FONT = 360,       // glyph 0 of the score font; digits at 386-395, "-" at 396
    FRAME_BEACH = 370,          // 16 tiles of the beach picture
    FRAME_MENU_BUTTON = 397,    // menu button, pressed
    FRAME_OVERLAY = 398,        // drawn over the heads and the ball
    FRAME_COURT = 399,          // drawn under them
    FRAME_BANNER_LOST = 400,    // result banner when the human lost
    FRAME_VERDICT_WON = 401,
    FRAME_VERDICT_LOST = 402,
    FRAME_DECOR_LEFT = 405,
    FRAME_DECOR_RIGHT = 406,
    FRAME_HEAD_SHADOW = 407,
    FRAME_BALL_SHADOW = 408,
    FRAME_EXIT_BUTTON = 409,    // pressed toolbar buttons
    FRAME_HELP_BUTTON = 410,
    FRAME_ICONIFY_BUTTON = 411,
    FRAME_SOUND_BUTTON = 412,
    FRAME_POSTCARD_BUTTON = 413,
    FRAME_WIN_BONUS_LABEL = 414,
    FRAME_TIME_BONUS_LABEL = 415,
    FRAME_CUP_BANNER = 416,      // + stage 0-4
    FRAME_TOTAL_LABEL = 421,
    FRAME_LEVEL_MARK = 422,      // + level 0-3
    FRAME_CUP_STAGE_MARK = 426,  // + stage 0-4
    FRAME_BANNER_WON = 431,      // result banner when the human won, and in two-player mode
};

class GGame : public IGame {
public:
    OSound* sound = nullptr;       // the four effects (owned)
    GLevelStats matchStats;        // statistics of the current match, saved with it
    uint32_t* seedPointer = nullptr;  // the shared random seed inside resources
    int32_t* sineTable = nullptr;     // the shared sine table (kept, never read)
    IResources* resources = nullptr;  // its settings hold the options, the total and the statistics
    GBall* ball = nullptr;            // owned
    GHead* leftHead = nullptr;        // owned
    GHead* rightHead = nullptr;       // owned
    GHead* humanHead = nullptr;       // steered by the human (set with the options)
    GHead* computerHead = nullptr;    // steered by the computer player
    GHead* fetchHead = nullptr;       // fetches the grounded ball
    GSegment* segments[COURT_SEGMENT_COUNT] = {};  // owned, indexed by COURT_*
    GBackground* background = nullptr;  // 4 x 4 tiles (owned)
    GString* scoreLeftText = nullptr;   // the strings are owned
    GString* scoreRightText = nullptr;
    GString* touchMarksLeft = nullptr;
    GString* touchMarksRight = nullptr;
    GString* clockMinutesText = nullptr;
    GString* clockSecondsText = nullptr;
    GString* winBonusText = nullptr;
    GString* timeBonusText = nullptr;
    GString* pointsText = nullptr;
    OClip* resultBanner = nullptr;   // owned
    OClip* resultVerdict = nullptr;  // owned
    OClip winBonusLabel;
    OClip timeBonusLabel;
    OClip overlayClip;
    OClip courtClip;
    OClip decorLeft;
    OClip decorRight;
    OClip ballShadow;
    OClip leftShadow;
    OClip rightShadow;
    OClip cupBanner;
    OClip totalLabel;
    OClip levelMark;
    GString* totalText = nullptr;  // owned
    GShip ship;
    GHead* receiverHead = nullptr;  // the side whose run of touches is counted
    GHead* serverHead = nullptr;    // the other side: serves, and wins a rally lost by the receiver
    GButton* menuButton = nullptr;  // owned; made only with a pointing device
    int16_t touchCount = 0;
    int16_t countdown = 0;
    int32_t overDelay = 0;          // frames before most input may end a finished match
    uint32_t lastTickMillis = 0;    // time of the latest frame or pause
    int32_t elapsedMillis = 0;      // the match clock
    uint32_t clockStartMillis = 0;  // currentMillis minus the clock
    int16_t pointerX = 0;           // the latest pointer position seen by the game
    int16_t pointerY = 0;
    int32_t stage = 0;              // World Cup stage 0-4
    int32_t rallyStartMillis = 0;   // the clock at the start of the rally
    GFont fontLeft;                 // left-aligned
    GFont fontRight;                // right-aligned
    GFont fontCentre;               // centred
    GMatchRecord record;            // the match as it would be resumed, with its id
    int32_t steering = 0;           // pointer steering on
    int32_t subStepsSinceTouch = 0;
    GHead* lastToucher = nullptr;
    GHead* underNetHead = nullptr;  // the side that sent the ball under the net, or none
    GButton exitButton;
    GButton soundButton;
    GButton iconifyButton;
    GButton helpButton;
    GButton postcardButton;

    // Construction and the scene (game.cpp).

    // Allocates a game, passes it to the allocation hook and builds it over
    // the window manager's bank, shared lists and resources.
    static GGame* create(OWindow* manager, OResourceBank* bank, OClipList* clips, ORectList* rects,
                         IResources* resources);
    GGame();
    // Deletes what the game made; touches neither the shared lists nor the
    // bank, which may already be gone.
    ~GGame() override;
    GGame(const GGame&) = delete;
    GGame& operator=(const GGame&) = delete;

    // Makes the segments, heads, ball, buttons, background, strings, result
    // pictures and the sound module, enters MATCH_RALLY and attaches the
    // game (which runs onOpen).
    void init(OWindow* manager, OResourceBank* bank, OClipList* clips, ORectList* rects, IResources* resources);
    // Appends the scene to the shared sprite list in drawing order; 1.
    int onOpen() override;
    int onActivate() override { return 1; }
    // Never called; 1.
    int onReserved() override { return 1; }

    // The course of the match, scoring and bonuses (match_state.cpp).

    // The millisecond clock the match reads; a test hands in its own.
    uint32_t (*clockSource)() = currentMillis;
    uint32_t carriedMillis = 0;     // the time between the raw readings, added up (clockMillis)
    uint32_t lastClockReading = 0;  // the latest raw reading

    // One frame of the match: computer players, clock, countdowns, four
    // physics sub-steps, sprites, the dirty-rectangle redraw and present; 1.
    int onTick() override;
    // Enters a MATCH_* state with its entry actions.
    void setState(uint8_t value) override;
    // In MATCH_SERVE, when forced or when everything lies still: heads
    // standing still on their serve spots (a running jump boost ended), the
    // ball held above the server.
    void resetForServe(int forced);
    // 1 when a side has reached the match length two points ahead (and the
    // result screen is not up yet).
    int isMatchOver() const;
    // 1000 + 2000 + ... for each point of the human's lead; 0 without a lead.
    int32_t winBonus() const;
    // Ten points for every second left of two minutes a point; 0 after that.
    int32_t timeBonus() const;
    // The clock reading, carried across the wrap of currentMillis (every
    // 2^32 microseconds) so that differences of readings stay true; it
    // never goes back, even when the clock handed in does.
    uint32_t clockMillis();
    // The level of the settings, kept inside 0-4.
    uint8_t matchLevel() const;
    // The computer player's level: the settings' level, in the World Cup the
    // level of the current stage.
    int8_t computerLevel() const;
    // The record as the match would resume now.
    void refreshRecord();
    // The three shadows under the heads and the ball.
    void placeShadows();
    // The match clock in minutes and seconds, two digits at least.
    void showClock();
    // The score display of a match about to start: both scores 0, no touch
    // marks, the clock at 00:00.
    void clearScoreDisplay();
    // Redraws what changed in the sprite list and presents the dirty
    // rectangles; nothing when nothing changed.
    void redrawChanged();

    // Court physics and rules (physics.cpp).

    int32_t netTopContacts = 0;  // the ball's contacts in a row with the net band's top on the net line

    // One physics sub-step at a level 0-4: heads and ball under gravity, the
    // ball's rebounds off a head and the court segments, the rules they set off.
    void physicsStep(int level);
    // A segment of the type met the ball: the rule it triggers; 1 when the
    // ball rebounds, 0 when it passes.
    int handleSegmentContact(uint8_t type);
    // The ball met a wall, the ceiling or the net band.
    void registerWallTouch();
    // A head (the ball's contactHead) touched the ball.
    void registerHeadTouch();
    // The ball is on the sand: the rally ends against the side it is on.
    void scoreGroundedBall();
    // True when the ball counts as on the head's side: it touches that head,
    // or touches none and its centre is over that head's half.
    bool ballOnSideOf(const GHead* head) const;
    // The touch marks of the side whose run is counted: touchCount hyphens.
    void drawTouchMarks();

    // Keys, pointer and toolbar (match_input.cpp).

    // Starts the browser at the postcard page; a test hands in its own.
    int (*urlOpener)(const char* address) = openUrl;

    // A key press: ends a finished match once the over delay has run out;
    // in the rally and the serve walks or jumps a head by the key table; 1.
    int onKeyDown(uint32_t keysym) override;
    // A key release in the rally or the serve: the head stops or its jump
    // boost ends; 1.
    int onKeyUp(uint32_t keysym) override;
    // Presses a toolbar button, ends a finished match at once, runs the menu
    // from its button or starts pointer steering; 1 when consumed.
    int onPointerDown(int16_t px, int16_t py) override;
    // Runs the toolbar button released over, releases them all, ends a
    // finished match after the over delay or stops steering; 1 when consumed.
    int onPointerUp(int16_t px, int16_t py) override;
    // Ends a finished match after the over delay, or walks and jumps the
    // human's head after a drag; 1 when consumed.
    int onPointerMove(int16_t px, int16_t py) override;
    // The frame's pointer steering (the state machine runs it while
    // steering is on): the human's head runs toward the pointer, the faster
    // the farther it is, and stops within 4 px of it.
    void pointerSteering();

    // Starting, pausing, resuming and saving matches (match_lifecycle.cpp).

    // A dialog takes the input: the menu button looks pressed, the time is noted.
    void pause() override;
    // A new match with the current options (a World Cup starts at stage 0).
    void newGame() override;
    // A new demo match; the total, the stage and the statistics stay.
    void startDemo() override;
    // The finished match has been acknowledged: game-over mode, or in
    // two-player mode the next match at once.
    void endGame() override;
    // Stores the mode and shows the title picture or the beach.
    void setMode(uint8_t mode) override;
    // Takes over sound, volume, sides and effects from the settings.
    void applyOptions() override;
    // The input is back: the time spent in dialogs stays off the clock.
    void resume() override;
    // Resumes the match saved in per-user file n; 1 on success. Continue
    // (file 10000) in the demo takes the match the demo put aside in this
    // session from memory. A missing, short or impossible record, a match
    // that has ended, a cup's point without its total that another total
    // was kept for since, or a saved match that another copy of the game
    // holds, changes nothing and gives 0.
    int loadMatch(int fileNumber) override;
    // Writes the record of the running match to per-user file n; 1 when
    // written, 0 outside a match, after it ended, or when the write failed
    // or was another copy's to make (the older file then stays).
    int saveMatch(int fileNumber) override;
    // The running match, or in the demo the match it put aside, goes to
    // file n; a match that has ended removes file n; on the title, and while
    // another copy of the game holds the saved matches, nothing happens. 0
    // when the write or the removal failed (the older file then stays), else
    // 1.
    int saveOrRemoveNewestMatch(int fileNumber) override;

    // The session's newest match: none yet, one that has ended, or one still
    // running, whose point goes into `point`.
    enum : uint8_t { NEWEST_NONE, NEWEST_ENDED, NEWEST_RUNNING };
    uint8_t newestMatch(GMatchRecord& point) const;
    // The point as saved: a cup's with the total it belongs to.
    GMatchRecord recordToSave(const GMatchRecord& point) const;
    // The match goes on from the point: mode, scores, clock, server, serve.
    void resumePoint(const GMatchRecord& saved);
};
