// The window manager's stack, routing and commands.
//
// Road of a dialog: pushDialog makes it the receiver and presents the
// window; it zooms open, takes input, zooms closed; onTick sees it closed
// and pops it: its cancelled flag becomes lastCancelled, it is deleted, the
// dialog below (or the game, drawn whole and resumed) takes the input, the
// window is presented, and the low byte of its result command runs unless
// it was cancelled.
#include "interface/window_manager.h"

#include "engine/bank.h"
#include "engine/commands.h"
#include "engine/platform.h"
#include "interface/alert.h"
#include "interface/alert_kind.h"
#include "interface/language.h"
#include "match/game_base.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// Text items of the confirmation alerts.
enum : int {
    TEXT_CONFIRM = 29,
    TEXT_START_NEW_GAME = 31,
    TEXT_ARE_YOU_SURE = 32,
    TEXT_QUIT_THE_GAME = 34,
};

// The alerts of the window-manager commands.
struct AlertCommand {
    int command;
    int title;
    int text;
    int result;
};

const AlertCommand ALERTS[] = {
    {CMD_CONFIRM_NEW_GAME, TEXT_CONFIRM, TEXT_START_NEW_GAME, CMD_NEW_GAME},
    // The dialog that asked reads lastCancelled.
    {CMD_ASK_NEW_GAME, TEXT_CONFIRM, TEXT_START_NEW_GAME, CMD_NONE},
    {CMD_ASK_CLEAR, TXT_CLEAR, TEXT_ARE_YOU_SURE, CMD_NONE},
    {CMD_EXIT, TXT_EXIT, TEXT_QUIT_THE_GAME, CMD_QUIT},
};

}  // namespace

IWndManager::~IWndManager() {
    // The game goes first: its sprites point into the bank and sit in the
    // shared list. (The application window has deleted it already.)
    delete game;
    game = nullptr;
    receiver = nullptr;
    if (dialogs) {
        for (int i = 0; i < dialogs->count; ++i) {
            delete dialogs->items[i];
            dialogs->items[i] = nullptr;
        }
        delete dialogs;
        dialogs = nullptr;
    }
    delete rects;
    rects = nullptr;
    delete clips;  // the sprites belong to their screens
    clips = nullptr;
    if (resources) {
        resources->release();
        delete resources;
        resources = nullptr;
    }
    delete bank;
    bank = nullptr;
}

int IWndManager::onCreate() {
    clips = new OClipList(LIST_CAPACITY);
    onNew(clips);
    rects = new ORectList(LIST_CAPACITY);
    onNew(rects);
    dialogs = new IDialogStack(STACK_CAPACITY);
    onNew(dialogs);
    bank = OResourceBank::create("640x480");
    resources = IResources::create(bank);
    return 1;
}

IInterface* IWndManager::topDialog() const {
    return dialogs && dialogs->count > 0 ? dialogs->items[dialogs->count - 1] : nullptr;
}

void IWndManager::onTick(uint16_t periodMs) {
    (void)periodMs;
    const IInterface* top = topDialog();
    if (top && top->state == DIALOG_CLOSED) {
        popDialog();
        return;
    }
    if (receiver) receiver->onTick();
}

bool IWndManager::ticksIdle() {
    const IInterface* top = topDialog();
    return top && receiver == top && top->state != DIALOG_CLOSED && top->ticksIdle();
}

void IWndManager::onPointerDown(int16_t x, int16_t y) {
    if (receiver) receiver->onPointerDown(x, y);
}

void IWndManager::onPointerAux(int16_t x, int16_t y) {
    if (receiver) receiver->onPointerAux(x, y);
}

void IWndManager::onPointerUp(int16_t x, int16_t y) {
    if (receiver) receiver->onPointerUp(x, y);
}

void IWndManager::onPointerMove(int16_t x, int16_t y) {
    if (receiver) receiver->onPointerMove(x, y);
}

void IWndManager::onKeyDown(uint32_t keysym) {
    if (receiver) receiver->onKeyDown(keysym);
}

void IWndManager::onKeyUp(uint32_t keysym) {
    if (receiver) receiver->onKeyUp(keysym);
}

void IWndManager::onChar(int8_t c) {
    if (receiver) receiver->onChar(c);
}

void IWndManager::presentAll() { present(ORect(0, 0, width - 1, height - 1)); }

void IWndManager::pushDialog(IInterface* dialog) {
    if (!dialog) return;
    if (!dialogs || !dialogs->append(dialog)) {
        // Refused: the stack, the receiver and the picture stay as they are,
        // and nobody else owns the dialog.
        delete dialog;
        return;
    }
    receiver = dialog;
    dialog->onActivate();
    presentAll();
}

int IWndManager::popDialog() {
    IInterface* top = topDialog();
    if (!top) return 0;
    lastCancelled = top->cancelled;
    const int command = top->cancelled ? CMD_NONE : (top->resultCommand & 0xFF);
    delete top;
    dialogs->items[--dialogs->count] = nullptr;
    if (IInterface* below = topDialog()) {
        receiver = below;
        below->drawControls();
    } else {
        receiver = game;
        if (game) {
            game->drawAll();
            game->resume();
        }
    }
    presentAll();
    return doCommand(command);
}

IInterface* IWndManager::makeAlert(const char* title, const char* text, uint8_t kind, int command) {
    return IAlert::create(title, text, kind, this, int16_t(command));
}

void IWndManager::showAlert(const char* title, const char* text, uint8_t kind, int command) {
    if (IInterface* alert = makeAlert(title, text, kind, command)) {
        pushDialog(alert);
        return;
    }
    // A question nobody could ask is not answered Ok: no command runs.
    lastCancelled = 1;
}

int IWndManager::doCommand(int command) {
    const int c = command & 0xFF;
    switch (c) {
    case CMD_NONE: return 1;
    case CMD_NEW_GAME:
        if (game) game->newGame();
        return 1;
    case CMD_DEMO:
        if (game) {
            game->saveMatch(USER_FILE_CONTINUE);
            game->startDemo();
        }
        return 1;
    case CMD_FOCUS_GAME: receiver = game; return 1;
    case CMD_APPLY_OPTIONS:
        if (game) game->applyOptions();
        return 1;
    case CMD_QUIT: quit(); return 1;
    case CMD_EXIT:
        if (resources && resources->settings && resources->settings->autosave) return doCommand(CMD_QUIT);
        break;
    default: break;
    }
    for (const AlertCommand& alert : ALERTS) {
        if (alert.command != c) continue;
        const GLanguage* language = resources ? resources->language : nullptr;
        showAlert(language ? language->text(alert.title) : "", language ? language->text(alert.text) : "",
                  ALERT_OK_CANCEL, alert.result);
        return 1;
    }
    return 0;
}
