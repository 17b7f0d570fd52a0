// The set-up dialog's layout, the two-player rule and the question.
//
// Layout: a dialog 248 high and as wide as its widest text line needs (at
// least 7 "W"), centred. With t half the width: the human frame on the
// left and the game mode frame on the right share the top band, each with
// three radios; below them the level frame holds EasyRide, Novice and
// World Cup on the left, Expert and Master on the right; Ok and Cancel at
// the bottom-right.
#include "app/pick_game_window.h"

#include <algorithm>
#include <iterator>

#include "app/dialog_layout.h"
#include "engine/commands.h"
#include "engine/platform.h"
#include "interface/language.h"
#include "interface/theme.h"
#include "interface/window_manager.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// Text items read only here.
enum : int {
    TEXT_LEVEL = 27,
    TEXT_GAME_MODE = 33,
    TEXT_HUMAN_PLAYER = 52,
    TEXT_LEFT_SIDE = 53,  // Right side and 2-player mode follow
    TEXT_FIVE_POINTS = 56,  // 10 and 15 points follow
};

// A stored value outside its range is read as its default: it must name a
// radio button (the level one is focused by number), and with none checked
// Ok would store the group's last member.
uint8_t storedLevel(const GSettings& s) { return s.level <= LEVEL_WORLD_CUP ? s.level : uint8_t(LEVEL_NOVICE); }
uint8_t storedSide(const GSettings& s) { return s.humanSide <= HUMAN_TWO_PLAYER ? s.humanSide : uint8_t(HUMAN_RIGHT); }
int storedPoints(const GSettings& s) {
    return s.pointsToWin == 5 || s.pointsToWin == 10 || s.pointsToWin == 15 ? s.pointsToWin / 5 - 1 : 0;
}

// One edge of a control: base + tMul x t + btnMul x btnW + offset, where t
// is half the dialog's width and btnW the buttons' width.
enum Base : uint8_t { R_LEFT, R_TOP, R_RIGHT, R_BOTTOM, GAME_MODE_LEFT, CENTRE_LINE };
struct Edge {
    Base base;
    int8_t tMul, btnMul;
    int16_t offset;
};
struct Place {
    Edge left, top, right, bottom;
};

// The controls in list order after the title.
enum Slot : uint8_t {
    HUMAN_FRAME, LEFT_SIDE, RIGHT_SIDE, TWO_PLAYERS, GAME_MODE_FRAME, FIVE, TEN, FIFTEEN, LEVEL_FRAME,
    EASYRIDE, NOVICE, EXPERT, MASTER, WORLD_CUP, OK, CANCEL, SLOT_COUNT
};

const Place PLACES[SLOT_COUNT] = {
    {{R_LEFT, 0, 0, 10}, {R_TOP, 0, 0, 28}, {R_LEFT, 1, 0, -5}, {R_TOP, 0, 0, 102}},
    {{R_LEFT, 0, 0, 20}, {R_TOP, 0, 0, 38}, {R_LEFT, 1, 0, -10}, {R_TOP, 0, 0, 55}},
    {{R_LEFT, 0, 0, 20}, {R_TOP, 0, 0, 56}, {R_LEFT, 1, 0, -10}, {R_TOP, 0, 0, 73}},
    {{R_LEFT, 0, 0, 20}, {R_TOP, 0, 0, 74}, {R_LEFT, 1, 0, -10}, {R_TOP, 0, 0, 91}},
    {{R_LEFT, 1, 0, 5}, {R_TOP, 0, 0, 28}, {R_LEFT, 2, 0, -10}, {CENTRE_LINE, 0, 0, 0}},
    {{GAME_MODE_LEFT, 0, 0, 10}, {R_TOP, 0, 0, 38}, {GAME_MODE_LEFT, 1, 0, -20}, {R_TOP, 0, 0, 55}},
    {{GAME_MODE_LEFT, 0, 0, 10}, {R_TOP, 0, 0, 56}, {GAME_MODE_LEFT, 1, 0, -20}, {R_TOP, 0, 0, 73}},
    {{GAME_MODE_LEFT, 0, 0, 10}, {R_TOP, 0, 0, 74}, {GAME_MODE_LEFT, 1, 0, -20}, {R_TOP, 0, 0, 91}},
    {{R_LEFT, 0, 0, 10}, {CENTRE_LINE, 0, 0, 18}, {R_RIGHT, 0, 0, -10}, {CENTRE_LINE, 0, 0, 92}},
    {{R_LEFT, 0, 0, 20}, {CENTRE_LINE, 0, 0, 28}, {R_LEFT, 1, 0, -10}, {CENTRE_LINE, 0, 0, 45}},
    {{R_LEFT, 0, 0, 20}, {CENTRE_LINE, 0, 0, 46}, {R_LEFT, 1, 0, -10}, {CENTRE_LINE, 0, 0, 63}},
    {{R_LEFT, 1, 0, 15}, {CENTRE_LINE, 0, 0, 28}, {R_RIGHT, 0, 0, -20}, {CENTRE_LINE, 0, 0, 45}},
    {{R_LEFT, 1, 0, 15}, {CENTRE_LINE, 0, 0, 46}, {R_RIGHT, 0, 0, -20}, {CENTRE_LINE, 0, 0, 63}},
    {{R_LEFT, 0, 0, 20}, {CENTRE_LINE, 0, 0, 64}, {R_LEFT, 1, 0, -10}, {CENTRE_LINE, 0, 0, 82}},
    {{R_RIGHT, 0, -2, -20}, {R_BOTTOM, 0, 0, -42}, {R_RIGHT, 0, -1, -21}, {R_BOTTOM, 0, 0, -11}},
    {{R_RIGHT, 0, -1, -10}, {R_BOTTOM, 0, 0, -42}, {R_RIGHT, 0, 0, -11}, {R_BOTTOM, 0, 0, -11}},
};

// The top of the level frame's band: the game mode frame ends there.
enum { CENTRE_LINE_OFFSET = 101 };

}  // namespace

GPickGameWnd* GPickGameWnd::create(IWndManager* manager, int16_t resultCommand) {
    if (!manager || !manager->resources || !manager->resources->settings) return nullptr;
    GPickGameWnd* dialog = new GPickGameWnd;
    onNew(dialog);
    dialog->init(manager, resultCommand);
    return dialog;
}

void GPickGameWnd::init(IWndManager* manager, int16_t resultCommand) {
    resources = manager->resources;
    theme = resources->theme;
    auto frame = [&](int item) { return IFrame::create(theme, capacityFor(itemText(resources, item))); };
    title = IWinFrame::create(theme, capacityFor(itemText(resources, TXT_PICK_GAME)));
    levelFrame = frame(TEXT_LEVEL);
    gameModeFrame = frame(TEXT_GAME_MODE);
    for (IRadioButton*& radio : levels) {
        radio = IRadioButton::create(theme, 30);
        radio->radioGroup = LEVEL_GROUP;
    }
    for (IRadioButton*& radio : points) {
        radio = IRadioButton::create(theme, 30);
        radio->radioGroup = POINTS_GROUP;
    }
    humanFrame = frame(TEXT_HUMAN_PLAYER);
    for (IRadioButton*& radio : sides) {
        radio = IRadioButton::create(theme, 40);
        radio->radioGroup = SIDE_GROUP;
    }
    ok = IButton::create(theme, capacityFor(itemText(resources, TXT_OK)));
    cancel = IButton::create(theme, capacityFor(itemText(resources, TXT_CANCEL)));
    attach(manager, CAPACITY, resultCommand);
}

int GPickGameWnd::onOpen() {
    const GSettings& settings = *resources->settings;
    auto itemWidth = [&](int item) -> int { return theme->textWidth(itemText(resources, item)); };
    const int r = theme->bank ? theme->bank->width(SKIN_RADIO_OFF) : 0;
    const int btnW = std::max(itemWidth(TXT_OK), itemWidth(TXT_CANCEL)) + 20;

    // 1-2: as wide as the widest line needs, within the window; centred.
    const int windowWidth = window ? window->width : 640, windowHeight = window ? window->height : 480;
    const int lines[] = {
        7 * theme->textWidth("W"),
        2 * btnW + 30,
        itemWidth(TXT_PICK_GAME) + 20,
        itemWidth(TEXT_LEVEL) + itemWidth(TEXT_GAME_MODE) + 110,
        itemWidth(TEXT_HUMAN_PLAYER) + 20,
        itemWidth(TEXT_LEFT_SIDE) + itemWidth(TEXT_FIVE_POINTS) + 2 * r + 110,
        itemWidth(TEXT_LEFT_SIDE + 1) + itemWidth(TEXT_FIVE_POINTS + 1) + 2 * r + 110,
        itemWidth(TEXT_LEFT_SIDE + 2) + itemWidth(TEXT_FIVE_POINTS + 2) + 2 * r + 110,
        itemWidth(TXT_EASYRIDE) + 2 * r + 110,
        itemWidth(TEXT_LEFT_SIDE) + 60,
        itemWidth(TEXT_LEFT_SIDE + 1) + 60,
    };
    int width = *std::max_element(std::begin(lines), std::end(lines));
    if (width >= windowWidth - 4) width = windowWidth - 4;
    rect = ORect((windowWidth - width) / 2, (windowHeight - HEIGHT) / 2, (windowWidth + width) / 2,
                 (windowHeight + HEIGHT) / 2);

    // 3-4: the title, then every control from the table.
    IInterface::onOpen();
    title->setup(rect, itemText(resources, TXT_PICK_GAME));
    title->setState(CONTROL_DISABLED);
    const int t = width / 2;
    const int gameModeLeft = rect.left + t + 5;
    auto edge = [&](const Edge& e) {
        const int base[] = {rect.left, rect.top, rect.right, rect.bottom, gameModeLeft, rect.top + CENTRE_LINE_OFFSET};
        return base[e.base] + e.tMul * t + e.btnMul * btnW + e.offset;
    };
    IControl* const slots[SLOT_COUNT] = {humanFrame, sides[0],  sides[1],  sides[2],  gameModeFrame, points[0],
                                         points[1],  points[2], levelFrame, levels[0], levels[1],     levels[2],
                                         levels[3],  levels[4], ok,         cancel};
    const int texts[SLOT_COUNT] = {TEXT_HUMAN_PLAYER, TEXT_LEFT_SIDE,       TEXT_LEFT_SIDE + 1,   TEXT_LEFT_SIDE + 2,
                                   TEXT_GAME_MODE,    TEXT_FIVE_POINTS,     TEXT_FIVE_POINTS + 1, TEXT_FIVE_POINTS + 2,
                                   TEXT_LEVEL,        TXT_EASYRIDE,         TXT_NOVICE,           TXT_EXPERT,
                                   TXT_MASTER,        TXT_WORLD_CUP,        TXT_OK,               TXT_CANCEL};
    for (int i = 0; i < SLOT_COUNT; ++i) {
        const Place& p = PLACES[i];
        slots[i]->setup(ORect(edge(p.left), edge(p.top), edge(p.right), edge(p.bottom)), itemText(resources, texts[i]));
    }
    for (IFrame* frame : {humanFrame, gameModeFrame, levelFrame}) frame->setState(CONTROL_DISABLED);

    // 5: the stored choice.
    const uint8_t level = storedLevel(settings), side = storedSide(settings);
    for (int k = 0; k < 3; ++k) sides[k]->setChecked(side == k);
    for (int k = 0; k < 5; ++k) levels[k]->setChecked(level == k);

    // 6: the list (and focus) order; no World Cup for two players.
    IControl* const order[] = {title,     levelFrame, levels[0], levels[1], levels[2], levels[3],
                               levels[4], gameModeFrame, points[0], points[1], points[2], humanFrame,
                               sides[0],  sides[1],   sides[2],  ok,        cancel};
    for (IControl* control : order) appendControl(control);
    if (sides[HUMAN_TWO_PLAYER]->isChecked()) levels[LEVEL_WORLD_CUP]->setState(CONTROL_DISABLED);

    // 7: the opening, the focus on the stored level, the match length.
    setState(DIALOG_OPENING);
    focusControl(levels[level]);
    checkInGroup(POINTS_GROUP, storedPoints(settings));
    return 1;
}

int GPickGameWnd::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE) {
        if (activated == ok) {
            // The alert stands above this dialog; a question that cannot
            // be asked counts as Cancel (the manager's lastCancelled).
            if (IWndManager* m = manager()) m->doCommand(CMD_ASK_NEW_GAME);
            setState(DIALOG_WAITING);
        } else if (activated == cancel) {
            setState(DIALOG_CLOSING);  // cancelled stays 1: no change, no command
        }
        // The World Cup is a one-player contest.
        IRadioButton* worldCup = levels[LEVEL_WORLD_CUP];
        if (sides[HUMAN_TWO_PLAYER]->isChecked()) {
            if (worldCup->isChecked()) checkInGroup(LEVEL_GROUP, LEVEL_MASTER);
            worldCup->setState(CONTROL_DISABLED);
        } else if (worldCup->state == CONTROL_DISABLED) {
            worldCup->setState(CONTROL_NORMAL);
        }
        activated = nullptr;
    } else if (state == DIALOG_WAITING) {
        // The alert has been popped: this dialog receives ticks again.
        IWndManager* m = manager();
        if (m && m->lastCancelled == 0) {
            // A finished match under the dialog keeps its own level and
            // sides: the new match leaves it.
            apply();
            cancelled = 0;
            activated = ok;
            resultCommand = CMD_NEW_GAME;
        } else {
            checkInGroup(LEVEL_GROUP, storedLevel(*resources->settings));
            drawControls();
            present(rect);
            setState(DIALOG_ACTIVE);
        }
    }
    return 1;
}

int GPickGameWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_ESCAPE: setState(DIALOG_CLOSING); break;
    case KEY_ENTER: activated = ok; break;  // the next tick asks
    default: IInterface::onKeyDown(keysym); break;
    }
    return 1;
}

int GPickGameWnd::onPointerDown(int16_t x, int16_t y) { return IInterface::onPointerDown(x, y); }

int GPickGameWnd::onPointerUp(int16_t x, int16_t y) {
    // Only the release of a press this dialog took while active counts: not
    // the one of the click that opened it, nor one that came while it opened
    // or waited (which must not leave Ok activated for later either).
    const bool pressedHere = pointerHeld != 0;
    const int result = IInterface::onPointerUp(x, y);
    if (!pressedHere || state != DIALOG_ACTIVE || !controls) return result;
    IControl* hit = nullptr;
    for (int i = 0; i < controls->count; ++i) {
        IControl* control = controls->items[i];
        const bool live = control->state == CONTROL_NORMAL || control->state == CONTROL_FOCUSED ||
                          control->state == CONTROL_PRESSED;
        if (live && control->rect.contains(x, y)) hit = control;
    }
    if (!hit) return result;
    activated = hit;
    for (int i = 0; i < controls->count; ++i) {
        IControl* control = controls->items[i];
        if (control->state == CONTROL_FOCUSED || control->state == CONTROL_PRESSED) control->setState(CONTROL_NORMAL);
    }
    focusControl(hit);
    drawControls();
    present(rect);
    return result;
}

void GPickGameWnd::apply() {
    GSettings& settings = *resources->settings;
    setState(DIALOG_CLOSING);
    settings.level = uint8_t(checkedInGroup(LEVEL_GROUP));
    settings.humanSide = uint8_t(checkedInGroup(SIDE_GROUP));
    settings.pointsToWin = uint8_t(checkedInGroup(POINTS_GROUP) * 5 + 5);
}
