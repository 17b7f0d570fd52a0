// Keys, pointer and the toolbar of the game screen.
//
// The application window sees key and pointer presses first (title, demo,
// game over, Escape), so a press reaches the game only during play; key
// releases, pointer releases and motion come straight from the window
// manager in every mode. Input only sets a head's velocity or starts its
// jump; the physics of the next tick moves it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "engine/bank.h"
#include "engine/commands.h"
#include "engine/maker.h"
#include "engine/seal/sound.h"
#include "engine/window.h"
#include "match/game.h"
#include "match/resources.h"

namespace {

// Pointer motion beyond these (window pixels) walks or jumps the head.
constexpr int DRAG_WALK_PX = 4;
constexpr int DRAG_JUMP_PX = 5;

enum Player : uint8_t { FIRST_PLAYER, SECOND_PLAYER };

// What a key does, and to whose head: the first player is the human (the
// right head in two-player mode), the second the left head, which follows
// its keys only in two-player mode.
struct KeyAction {
    uint32_t code;
    Player player;
    int8_t walk;  // -1 left, 1 right, 0 none
    bool jump;
};

constexpr KeyAction KEY_TABLE[] = {
    {KEY_UP, FIRST_PLAYER, 0, true},     {KEY_SPACE, FIRST_PLAYER, 0, true},
    {KEY_LEFT, FIRST_PLAYER, -1, false}, {KEY_RIGHT, FIRST_PLAYER, 1, false},
    {KEY_W, SECOND_PLAYER, 0, true},     {KEY_S, SECOND_PLAYER, 0, true},
    {KEY_A, SECOND_PLAYER, -1, false},   {KEY_D, SECOND_PLAYER, 1, false},
};

const KeyAction* keyAction(uint32_t keysym) {
    const uint32_t code = keyCodeFromKeysym(keysym);
    for (const KeyAction& action : KEY_TABLE)
        if (action.code == code) return &action;
    return nullptr;
}

bool twoPlayers(const GGame& game) { return game.resources->settings->humanSide == HUMAN_TWO_PLAYER; }

// The head a player steers, or none (the second player outside two-player
// mode, or before the options chose the human's head).
GHead* headOf(const GGame& game, Player player) {
    if (twoPlayers(game)) return player == FIRST_PLAYER ? game.rightHead : game.leftHead;
    return player == FIRST_PLAYER ? game.humanHead : nullptr;
}

// A head in the air ignores a jump.
void jump(GHead& head) {
    if (head.stands()) head.startJump();
}

bool inPlay(const GGame& game) { return game.state == MATCH_RALLY || game.state == MATCH_SERVE; }

// The address of the maker's postcard page.
void postcardAddress(char* out, size_t size) { snprintf(out, size, "http://%s/flash_postcard?r=qrtLOBO", MAKER_HOST); }

}  // namespace

int GGame::onKeyDown(uint32_t keysym) {
    if (state == MATCH_OVER) {
        if (overDelay <= 0) endGame();
        return 1;
    }
    if (!inPlay(*this)) return 1;
    countdown = 0;  // a key ends the serve wait at once
    const KeyAction* action = keyAction(keysym);
    if (!action) return 1;
    GHead* head = headOf(*this, action->player);
    if (!head) return 1;
    if (action->jump) jump(*head);
    if (action->walk) head->vx = action->walk * WALK_SPEED;
    return 1;
}

int GGame::onKeyUp(uint32_t keysym) {
    if (!inPlay(*this)) return 1;
    if (state == MATCH_SERVE) countdown = 0;
    const KeyAction* action = keyAction(keysym);
    if (!action) return 1;
    GHead* head = headOf(*this, action->player);
    if (!head) return 1;
    // Releasing one arrow stops the head even while the other is held.
    if (action->jump) head->jumpHold = 0;
    if (action->walk) head->vx = 0;
    return 1;
}

int GGame::onPointerDown(int16_t px, int16_t py) {
    for (GButton* button : {&exitButton, &iconifyButton, &helpButton, &postcardButton, &soundButton}) {
        if (!button->hitTest(px, py, bank)) continue;
        button->setState(2);
        break;
    }
    redrawChanged();

    if (state == MATCH_OVER) {
        endGame();
        return 1;
    }
    pointerX = px;
    pointerY = py;
    if (hasPointingDevice() && menuButton && menuButton->hitTest(px, py, bank)) {
        window->doCommand(CMD_MENU);
        steering = 0;
        return 1;
    }
    // Outside the rally a running countdown (the serve wait) holds the pointer off.
    if (state != MATCH_RALLY && countdown > 0) return 1;
    steering = inPlay(*this) && !twoPlayers(*this) ? 1 : 0;
    return mode() == MODE_PLAYING ? 1 : 0;
}

int GGame::onPointerUp(int16_t px, int16_t py) {
    GSettings& settings = *resources->settings;
    auto releasedOver = [&](const GButton& button) { return button.state == 2 && button.hitTest(px, py, bank); };
    // A dialog's command is followed by the pause; a command nobody could
    // carry out (its dialog missing) leaves the game as it was.
    if (releasedOver(exitButton) && window->doCommand(CMD_EXIT)) pause();
    if (releasedOver(iconifyButton)) window->show(0);
    if (releasedOver(soundButton)) {
        settings.quickSound = settings.quickSound ? 0 : 1;
        window->setQuickSound(settings.quickSound);
        sound->setEnabled(settings.sound != 0 && settings.quickSound == 0);
    }
    if (releasedOver(helpButton) && window->doCommand(CMD_HELP)) pause();
    if (releasedOver(postcardButton)) {
        char address[256];
        postcardAddress(address, sizeof address);
        urlOpener(address);
    }
    for (GButton* button : {&exitButton, &iconifyButton, &soundButton, &helpButton, &postcardButton})
        button->setState(1);
    redrawChanged();

    if (state == MATCH_OVER && overDelay <= 0) {
        endGame();
        return 1;
    }
    if (state != MATCH_RALLY && countdown > 0) return 0;
    if (mode() != MODE_PLAYING) return 0;
    steering = 0;
    if (!twoPlayers(*this) && humanHead) {
        humanHead->vx = 0;
        humanHead->jumpHold = 0;
        pointerX = px;
        pointerY = py;
    }
    return 1;
}

void GGame::pointerSteering() {
    GHead& head = *humanHead;
    // The head's centre, 24.8: its sprite x plus half the width of its image.
    const int64_t centre = int64_t(head.x) + int64_t(bank->width(head.image())) * 128;
    const int64_t d = (int64_t(pointerX) * 256 - centre) >> 8;  // whole pixels, rounded down
    // Not limited: from 79 px on the head runs faster than with the keys.
    const int64_t speed = std::clamp<int64_t>(d * 128, INT32_MIN, INT32_MAX);
    head.vx = d > DRAG_WALK_PX || d < -DRAG_WALK_PX ? int32_t(speed) : 0;
}

int GGame::onPointerMove(int16_t px, int16_t py) {
    if (state == MATCH_OVER) {
        if (overDelay > 0) return 0;
        endGame();
        return 1;
    }
    if (!inPlay(*this) || mode() != MODE_PLAYING) return 0;
    if (twoPlayers(*this) || !humanHead) return 1;
    GHead& head = *humanHead;
    if (abs(px - pointerX) > DRAG_WALK_PX && countdown <= 0) head.vx = px > pointerX ? WALK_SPEED : -WALK_SPEED;
    // A drag of 6 px down jumps as well as one up; no upward motion ends the boost.
    if (abs(py - pointerY) > DRAG_JUMP_PX && countdown <= 0 && head.stands()) jump(head);
    else if (py >= pointerY) head.jumpHold = 0;
    pointerX = px;
    pointerY = py;
    return 1;
}
