// Keys, pointer and toolbar of the game screen, on the scene's synthetic bank.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands.h"
#include "engine/platform.h"
#include "engine/seal/sound.h"
#include "match/game.h"
#include "support/scene.h"

namespace {

// A window that records the commands the game sends it.
class CommandWindow : public test::HeadlessWindow {
public:
    // Every command the game sends through doCommand, in call order, so tests can compare whole
    // sequences such as exit followed by help.
    std::vector<int> commands;
    // doCommand reports this value back to the game; the pause test switches it between 1 and 0 to
    // see whether the game pauses after exit or help.
    int answer = 1;  // what doCommand reports

    // Records the command first, then answers, so even an answer of 0 leaves a trace in commands.
    int doCommand(int command) override {
        commands.push_back(command);
        return answer;
    }
};

// The game's sound module, recording what the toolbar tells it.
class RecordingSound : public OSound {
public:
    // Each flag given to setEnabled, in call order; the sound test reads four clicks back as the
    // sequence 0, 1, 0, 0.
    std::vector<int> enabled;
    // Playing, volume and panning are accepted and dropped; only setEnabled matters to these
    // tests.
    void play(int) override {}
    void setVolume(int) override {}
    void setPanning(int) override {}
    void setEnabled(int flag) override { enabled.push_back(flag); }
};

// recordUrl keeps no state of its own, so the addresses it receives are collected here; the
// fixture constructor clears this vector so no test sees another's addresses.
std::vector<std::string> openedUrls;
// Records the address instead of opening anything and reports 1 to the game.
int recordUrl(const char* address) {
    openedUrls.push_back(address);
    return 1;
}

// Turns a platform key code into the keysym that onKeyDown and onKeyUp take; letter keys are
// passed directly as characters.
uint32_t keysym(uint32_t code) { return keysymFromKeyCode(code); }

class MatchInput : public ::testing::Test {
protected:
    test::SceneHost host;
    CommandWindow window;
    GGame* game = nullptr;
    RecordingSound* sound = nullptr;
    GSettings& settings = host.shared.settings;

    // Builds the game on the scene's bank, clips, rects and resources, swaps in the recording
    // sound and URL hooks, then sets up a right-side rally as every test's starting point.
    MatchInput() {
        game = GGame::create(&window, &host.bank, &host.clips, &host.rects, &host.shared.resources);
        // The sound module create made is freed before its pointer is overwritten by the recorder.
        delete game->sound;
        game->sound = sound = new RecordingSound;
        game->urlOpener = recordUrl;
        openedUrls.clear();
        play(HUMAN_RIGHT);
    }
    ~MatchInput() override { delete game; }

    // A match in its rally, both heads standing still on the sand.
    void play(uint8_t side) {
        // play can be called again mid-test; it rebinds the heads and resets state so earlier key
        // presses leave no speed or boost behind.
        settings.humanSide = side;
        // Any side other than HUMAN_LEFT, including HUMAN_TWO_PLAYER, gives the human the right
        // head and the computer the left.
        game->humanHead = side == HUMAN_LEFT ? game->leftHead : game->rightHead;
        game->computerHead = side == HUMAN_LEFT ? game->rightHead : game->leftHead;
        game->gameMode = MODE_PLAYING;
        game->state = MATCH_RALLY;
        // A countdown of 0 means no serve wait is running, so keys and the pointer act at once.
        game->countdown = 0;
        for (GHead* head : {game->leftHead, game->rightHead}) {
            // worldY equal to restHeight counts as standing; raising it by even one unit makes a
            // jump key do nothing.
            head->worldY = head->restHeight;
            head->vx = head->vy = 0;
            // Clearing jumpHold makes moveOf report a jump only when the event under test started
            // one.
            head->jumpHold = 0;
        }
    }
    GHead& left() const { return *game->leftHead; }
    GHead& right() const { return *game->rightHead; }
    // A press then a release at the same point; toolbar buttons act only on a release over them.
    void click(int16_t x, int16_t y) {
        game->onPointerDown(x, y);
        game->onPointerUp(x, y);
    }
};

// What a head was told: its speed, and whether a jump started.
struct Move {
    int32_t vx;
    bool jumps;
    bool operator==(const Move&) const = default;
};
// A fresh jump is read as vy exactly 5000 with jumpHold 1; the airborne test's vy -700 and
// jumpHold 0 therefore reads as no jump.
Move moveOf(const GHead& head) { return {head.vx, head.vy == 5000 && head.jumpHold == 1}; }

// Lets gtest print a Move in failure messages, for example {vx -10000} or {vx 0, jumps}.
std::ostream& operator<<(std::ostream& out, const Move& m) {
    return out << "{vx " << m.vx << (m.jumps ? ", jumps}" : "}");
}

}  // namespace

TEST_F(MatchInput, KeyTableForOneAndTwoPlayers) {
    // Every walking key sets a speed of 10000 in its direction; a jump leaves vx at 0.
    const Move still{0, false}, jumps{0, true}, toLeft{-10000, false}, toRight{10000, false};
    struct Case {
        uint8_t side;
        uint32_t keysym;
        Move leftHead, rightHead;
    } cases[] = {
        // One player on the right: the arrows, Up and Space; letters do nothing.
        {HUMAN_RIGHT, keysym(KEY_LEFT), still, toLeft},
        {HUMAN_RIGHT, keysym(KEY_RIGHT), still, toRight},
        {HUMAN_RIGHT, keysym(KEY_UP), still, jumps},
        {HUMAN_RIGHT, keysym(KEY_SPACE), still, jumps},
        {HUMAN_RIGHT, 'a', still, still},
        {HUMAN_RIGHT, 'w', still, still},
        {HUMAN_RIGHT, keysym(KEY_DOWN), still, still},
        // One player on the left steers the left head with the same keys.
        {HUMAN_LEFT, keysym(KEY_LEFT), toLeft, still},
        {HUMAN_LEFT, keysym(KEY_SPACE), jumps, still},
        {HUMAN_LEFT, 'd', still, still},
        // Two players: the arrows for the right head, the letters for the left.
        {HUMAN_TWO_PLAYER, keysym(KEY_LEFT), still, toLeft},
        {HUMAN_TWO_PLAYER, keysym(KEY_UP), still, jumps},
        {HUMAN_TWO_PLAYER, 'a', toLeft, still},
        {HUMAN_TWO_PLAYER, 'A', toLeft, still},
        {HUMAN_TWO_PLAYER, 'd', toRight, still},
        {HUMAN_TWO_PLAYER, 'w', jumps, still},
        {HUMAN_TWO_PLAYER, 's', jumps, still},
        {HUMAN_TWO_PLAYER, 'x', still, still},
    };
    // play runs before each case, so each row starts from standing heads and no earlier row's
    // speed carries over.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "side " << int(c.side) << ", keysym " << c.keysym);
        play(c.side);
        // onKeyDown answers 1 even for keys it ignores, such as 'x' or Down.
        EXPECT_EQ(game->onKeyDown(c.keysym), 1);
        EXPECT_EQ(moveOf(left()), c.leftHead);
        EXPECT_EQ(moveOf(right()), c.rightHead);
    }
}

TEST_F(MatchInput, ReleasingAKeyStopsItsHeadOrEndsItsBoost) {
    // Holding Left, pressing Right, releasing Left: the head stops although
    // Right is still held.
    game->onKeyDown(keysym(KEY_LEFT));
    game->onKeyDown(keysym(KEY_RIGHT));
    EXPECT_EQ(right().vx, 10000);
    // The release zeroes the speed rather than falling back to the still-held Right, so the right
    // head ends at 0.
    game->onKeyUp(keysym(KEY_LEFT));
    EXPECT_EQ(right().vx, 0);

    game->onKeyDown(keysym(KEY_UP));
    // A boost is set by hand; releasing Space clears it although the jump was started with Up.
    right().jumpHold = 5;
    game->onKeyUp(keysym(KEY_SPACE));
    EXPECT_EQ(right().jumpHold, 0);

    // Two players: each releases its own head.
    play(HUMAN_TWO_PLAYER);
    game->onKeyDown('a');
    game->onKeyDown(keysym(KEY_RIGHT));
    // 'd' was never pressed, yet releasing it stops the left head that 'a' set moving, while the
    // right head keeps its 10000.
    game->onKeyUp('d');
    EXPECT_EQ(left().vx, 0);
    EXPECT_EQ(right().vx, 10000);
    left().jumpHold = 3;
    game->onKeyUp('s');
    EXPECT_EQ(left().jumpHold, 0);
}

TEST_F(MatchInput, AHeadInTheAirIgnoresAJump) {
    // One unit above rest is enough to count as in the air.
    right().worldY = right().restHeight + 1;
    right().vy = -700;
    game->onKeyDown(keysym(KEY_UP));
    EXPECT_EQ(right().vy, -700);
    EXPECT_EQ(right().jumpHold, 0);
}

TEST_F(MatchInput, KeysActOnlyInTheRallyAndTheServe) {
    for (uint8_t state : {MATCH_POINT, MATCH_WALK_BACK, MATCH_FETCH_BALL, MATCH_CUP_STAGE}) {
        SCOPED_TRACE(int(state));
        game->state = state;
        // The countdown of 100 and vx of 123 are markers that must survive both events unchanged
        // in these states.
        game->countdown = 100;
        right().vx = 123;
        EXPECT_EQ(game->onKeyDown(keysym(KEY_LEFT)), 1);
        EXPECT_EQ(game->onKeyUp(keysym(KEY_LEFT)), 1);
        EXPECT_EQ(right().vx, 123);
        EXPECT_EQ(game->countdown, 100);
    }
    // In the serve a press or a release ends the wait at once.
    game->state = MATCH_SERVE;
    game->countdown = 300;
    // 'q' steers nothing, yet any press in the serve clears the countdown.
    game->onKeyDown('q');
    EXPECT_EQ(game->countdown, 0);
    game->countdown = 300;
    game->onKeyUp('q');
    EXPECT_EQ(game->countdown, 0);
}

TEST_F(MatchInput, KeysBeforeTheFirstMatchTouchNoHead) {
    // Until the options choose them, the game has no human's head.
    game->humanHead = game->computerHead = nullptr;
    EXPECT_EQ(game->onKeyDown(keysym(KEY_LEFT)), 1);
    EXPECT_EQ(game->onKeyUp(keysym(KEY_LEFT)), 1);
    EXPECT_EQ(game->onPointerMove(50, 50), 1);
    EXPECT_EQ(game->onPointerUp(50, 50), 1);
    EXPECT_EQ(left().vx, 0);
    EXPECT_EQ(right().vx, 0);
}

TEST_F(MatchInput, AFinishedMatchEndsOnAPressAtOnceAndOtherwiseAfterItsDelay) {
    enum Event { KEY_PRESS, POINTER_RELEASE, POINTER_MOTION, POINTER_PRESS };
    struct Case {
        Event event;
        int32_t overDelay;
        bool ends;
        // Rows give the expected answer or -1; with -1 only the mode is compared.
        int answer;  // -1: not checked
    } cases[] = {
        {KEY_PRESS, 60, false, 1},       {KEY_PRESS, 1, false, 1},      {KEY_PRESS, 0, true, 1},
        {POINTER_RELEASE, 1, false, -1}, {POINTER_RELEASE, 0, true, 1}, {POINTER_MOTION, 1, false, 0},
        {POINTER_MOTION, 0, true, 1},    {POINTER_PRESS, 60, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " with delay " << c.overDelay);
        game->gameMode = MODE_PLAYING;
        game->state = MATCH_OVER;
        game->overDelay = c.overDelay;
        int answer = 0;
        switch (c.event) {
        case KEY_PRESS: answer = game->onKeyDown('q'); break;
        case POINTER_RELEASE: answer = game->onPointerUp(100, 100); break;
        case POINTER_MOTION: answer = game->onPointerMove(100, 100); break;
        case POINTER_PRESS: answer = game->onPointerDown(100, 100); break;
        }
        // Ending means mode() turns to MODE_GAME_OVER; otherwise it stays MODE_PLAYING.
        EXPECT_EQ(game->mode(), c.ends ? MODE_GAME_OVER : MODE_PLAYING);
        if (c.answer >= 0) {
            EXPECT_EQ(answer, c.answer);
        }
    }
}

TEST_F(MatchInput, ToolbarButtonsShowPressedAndActOnReleaseOverThem) {
    struct Case {
        const char* name;
        GButton* button;
        int16_t x;
    } cases[] = {
        {"exit", &game->exitButton, 621},         {"iconify", &game->iconifyButton, 586},
        {"sound", &game->soundButton, 603},       {"help", &game->helpButton, 572},
        {"postcard", &game->postcardButton, 547},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The count is taken before the press, so the check requires at least one present caused
        // by the press itself.
        const int presents = window.presentCount;
        // Presses one pixel right of each listed x, at y 9.
        game->onPointerDown(int16_t(c.x + 1), 9);
        EXPECT_EQ(c.button->state, 2);
        EXPECT_EQ(c.button->visible, 1);
        EXPECT_GT(window.presentCount, presents) << "the pressed look is shown at once";
        // Only the button under the press may show state 2; the others must not look pressed.
        for (const Case& other : cases)
            if (other.button != c.button) {
                EXPECT_NE(other.button->state, 2) << other.name;
            }
        // Slid off: the look goes, nothing happens.
        game->onPointerUp(300, 300);
        EXPECT_EQ(c.button->visible, 0);
    }
    // After five presses that slid off, no command ran, the window was not hidden, quickSound
    // stayed 0 and no address was opened.
    EXPECT_EQ(window.commands, std::vector<int>{});
    EXPECT_EQ(window.hidden, 0u);
    EXPECT_EQ(settings.quickSound, 0);
    EXPECT_EQ(openedUrls, std::vector<std::string>{});

    // Release over exit, then over help, sends CMD_EXIT then CMD_HELP, in that order.
    click(622, 9);
    click(573, 9);
    EXPECT_EQ(window.commands, (std::vector<int>{CMD_EXIT, CMD_HELP}));
    click(587, 9);
    EXPECT_EQ(window.hidden, 1u) << "iconified";
    click(548, 9);
    EXPECT_EQ(openedUrls, std::vector<std::string>{"http://www.example.com/flash_postcard?r=qrtLOBO"});
    // After a release every button is back at state 1, the unpressed look.
    for (const Case& c : cases) EXPECT_EQ(c.button->state, 1) << c.name;
}

TEST_F(MatchInput, SoundButtonTogglesTheQuickSoundAndSilencesTheEffects) {
    click(604, 9);
    EXPECT_EQ(settings.quickSound, 1);
    click(604, 9);
    EXPECT_EQ(settings.quickSound, 0);
    // With the Sound option off the button never brings the effects back.
    settings.sound = 0;
    click(604, 9);
    click(604, 9);
    // Tracing the clicks: quickSound 1 gives 0, quickSound back to 0 gives 1; with sound 0 both
    // further clicks give 0, so effects are enabled only with sound on and quickSound off.
    EXPECT_EQ(sound->enabled, (std::vector<int>{0, 1, 0, 0}));
}

TEST_F(MatchInput, MenuButtonRunsTheMenuOnPress) {
    game->steering = 1;
    // (12, 10) lies on the menu button; the press alone sends CMD_MENU, clears steering and
    // answers 1.
    EXPECT_EQ(game->onPointerDown(12, 10), 1);
    EXPECT_EQ(window.commands, std::vector<int>{CMD_MENU});
    EXPECT_EQ(game->steering, 0);
    game->onPointerUp(12, 10);
    EXPECT_EQ(window.commands, std::vector<int>{CMD_MENU}) << "nothing more on release";
}

TEST_F(MatchInput, APressStartsPointerSteeringOnlyInPlay) {
    struct Case {
        const char* name;
        uint8_t side, mode, state;
        int16_t countdown;
        int steering, answer;
    } cases[] = {
        {"rally", HUMAN_RIGHT, MODE_PLAYING, MATCH_RALLY, 0, 1, 1},
        {"rally with the physics' countdown", HUMAN_RIGHT, MODE_PLAYING, MATCH_RALLY, 250, 1, 1},
        {"serve after the wait", HUMAN_RIGHT, MODE_PLAYING, MATCH_SERVE, 0, 1, 1},
        {"serve wait", HUMAN_RIGHT, MODE_PLAYING, MATCH_SERVE, 300, 0, 1},
        {"walk back", HUMAN_RIGHT, MODE_PLAYING, MATCH_WALK_BACK, 0, 0, 1},
        {"two players", HUMAN_TWO_PLAYER, MODE_PLAYING, MATCH_RALLY, 0, 0, 1},
        {"demo", HUMAN_RIGHT, MODE_DEMO, MATCH_RALLY, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.side);
        game->gameMode = c.mode;
        game->state = c.state;
        game->countdown = c.countdown;
        game->steering = 0;
        // Whatever the steering outcome, each row expects the press to store its point in pointerX
        // and pointerY.
        EXPECT_EQ(game->onPointerDown(200, 300), c.answer);
        EXPECT_EQ(game->steering, c.steering);
        EXPECT_EQ(game->pointerX, 200);
        EXPECT_EQ(game->pointerY, 300);
    }
}

TEST_F(MatchInput, DraggingWalksAndJumpsTheHumansHead) {
    struct Case {
        const char* name;
        int16_t dx, dy;
        Move expected;
    } cases[] = {
        {"4 px right", 4, 0, {0, false}},    {"5 px right", 5, 0, {10000, false}},
        {"5 px left", -5, 0, {-10000, false}}, {"5 px down", 0, 5, {0, false}},
        {"6 px down", 0, 6, {0, true}},      {"6 px up", 0, -6, {0, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(HUMAN_RIGHT);
        // The stored pointer is the reference the move is measured against; each accepted move
        // replaces it.
        game->pointerX = 300, game->pointerY = 200;
        EXPECT_EQ(game->onPointerMove(int16_t(300 + c.dx), int16_t(200 + c.dy)), 1);
        EXPECT_EQ(moveOf(right()), c.expected);
        EXPECT_EQ(game->pointerX, 300 + c.dx);
        EXPECT_EQ(game->pointerY, 200 + c.dy);
    }
    // No upward motion ends the boost of a head in the air.
    right().worldY = right().restHeight + 65536;
    right().jumpHold = 4;
    game->onPointerMove(game->pointerX, int16_t(game->pointerY + 1));
    EXPECT_EQ(right().jumpHold, 0);

    // The serve wait and two-player mode hold the pointer off.
    play(HUMAN_RIGHT);
    game->state = MATCH_SERVE;
    game->countdown = 300;
    game->pointerX = 300, game->pointerY = 200;
    // A 20 px move during the serve wait neither walks nor jumps the head.
    game->onPointerMove(320, 220);
    EXPECT_EQ(moveOf(right()), (Move{0, false}));
    play(HUMAN_TWO_PLAYER);
    game->pointerX = 300, game->pointerY = 200;
    EXPECT_EQ(game->onPointerMove(320, 220), 1);
    EXPECT_EQ(moveOf(right()), (Move{0, false}));
    // In two-player mode the move answers 1 but the stored pointer is not updated.
    EXPECT_EQ(game->pointerX, 300);
}

TEST_F(MatchInput, AReleaseStopsTheHumansHeadAndTheSteering) {
    // Starts steering in the fixture's rally before speed and boost are set by hand.
    game->onPointerDown(200, 300);
    right().vx = 5000;
    right().jumpHold = 3;
    // The release stops the head, clears boost and steering, and stores the new point.
    EXPECT_EQ(game->onPointerUp(250, 310), 1);
    EXPECT_EQ(game->steering, 0);
    EXPECT_EQ(right().vx, 0);
    EXPECT_EQ(right().jumpHold, 0);
    EXPECT_EQ(game->pointerX, 250);

    // A release while the serve wait runs, or outside play, changes nothing.
    game->state = MATCH_SERVE;
    game->countdown = 300;
    right().vx = 5000;
    // During the serve wait the release answers 0.
    EXPECT_EQ(game->onPointerUp(250, 310), 0);
    game->state = MATCH_RALLY;
    game->gameMode = MODE_DEMO;
    // In demo mode the release also answers 0, and the head keeps its 5000.
    EXPECT_EQ(game->onPointerUp(250, 310), 0);
    EXPECT_EQ(right().vx, 5000);
}

TEST_F(MatchInput, AKeyEndsAFinishedMatchOnlySixtyFramesAfterItsResult) {
    game->newGame();
    game->setState(MATCH_OVER);
    // Fifty-nine ticks after setState(MATCH_OVER) a key, a motion and a release all leave the
    // match running; the sixtieth tick lets a key end it.
    for (int frame = 0; frame < 59; ++frame) game->onTick();
    game->onKeyDown('q');
    game->onPointerMove(10, 10);
    game->onPointerUp(10, 10);
    EXPECT_EQ(game->mode(), MODE_PLAYING) << "59 frames after the result";
    game->onTick();
    game->onKeyDown('q');
    EXPECT_EQ(game->mode(), MODE_GAME_OVER);
}

TEST_F(MatchInput, ExitAndHelpPauseTheGameOnceTheirCommandRan) {
    game->newGame();
    // ASSERT rather than EXPECT, since the loop dereferences menuButton.
    ASSERT_NE(game->menuButton, nullptr);
    struct Case {
        int16_t x;
        int answer;
        uint8_t menuLook;  // the menu button pressed while paused
    } cases[] = {{622, 1, 2}, {573, 1, 2}, {622, 0, 1}, {573, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << ", answer " << c.answer);
        // Resuming first makes each case start unpaused, so a pause seen afterwards comes from
        // that click.
        game->resume();
        window.answer = c.answer;
        click(c.x, 9);
        EXPECT_EQ(game->menuButton->state, c.menuLook);
    }
}

TEST_F(MatchInput, TwoPlayersEndAFinishedMatchIntoTheNextOne) {
    settings.humanSide = HUMAN_TWO_PLAYER;
    game->newGame();
    game->setState(MATCH_OVER);
    // The score is set to 900 so its reset to 0 shows a new match was started.
    settings.totalScore = 900;
    // With two players a press on a finished match goes straight to the next match's serve instead
    // of MODE_GAME_OVER.
    game->onPointerDown(100, 100);
    EXPECT_EQ(game->mode(), MODE_PLAYING);
    EXPECT_EQ(game->state, MATCH_SERVE) << "the next match starts at once";
    EXPECT_EQ(settings.totalScore, 0);
}

TEST_F(MatchInput, PointerSteeringRunsTheHeadTowardThePointer) {
    struct Case {
        int16_t pointerX;
        int32_t halfPixel;  // 128: the head's centre stands half a pixel further right
        int32_t vx;
    } cases[] = {
        {304, 0, 0},        {305, 0, 640},      {296, 0, 0},       {295, 0, -640},
        {305, 128, 0},      {306, 128, 640},    {295, 128, -768},  {400, 0, 12800},
        {200, 0, -12800},
    };
    GHead& head = right();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pointer at " << c.pointerX << ", half pixel " << c.halfPixel);
        // The centre of the head's image at x 300 (and a half).
        head.x = 300 * 256 - host.bank.width(head.image()) * 128 + c.halfPixel;
        // vx starts at 1 so every row, including those expecting 0, checks that pointerSteering
        // overwrote it.
        head.vx = 1;
        game->pointerX = c.pointerX;
        game->pointerSteering();
        EXPECT_EQ(head.vx, c.vx);
    }
}
