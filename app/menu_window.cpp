// The main menu's entries, top to bottom, each with the command the window
// manager runs after the menu closes with it.
#include "app/menu_window.h"

#include "engine/commands.h"
#include "engine/platform.h"
#include "interface/language.h"
#include "interface/window_manager.h"
#include "match/game_base.h"
#include "match/resources.h"
#include "match/settings.h"

namespace {

// Text items read only here.
enum : int { TEXT_NEW_GAME = 1, TEXT_CONTINUE = 2, TEXT_DEMO = 3 };

// When an entry is shown.
enum Shown : uint8_t { ALWAYS, OVER_DEMO, NOT_TWO_PLAYER };

struct Entry {
    int item;  // text item; 0: a separator
    int command;
    Shown shown;
};

// "New game" carries CMD_NEW_GAME here; it asks first when the total is not 0.
const Entry ENTRIES[] = {
    {TEXT_CONTINUE, CMD_CONTINUE, OVER_DEMO},
    {0, CMD_NONE, OVER_DEMO},
    {TEXT_NEW_GAME, CMD_NEW_GAME, ALWAYS},
    {TXT_PICK_GAME, CMD_PICK_GAME, ALWAYS},
    {TEXT_DEMO, CMD_DEMO, ALWAYS},
    {0, CMD_NONE, ALWAYS},
    {TXT_OPTIONS, CMD_OPTIONS, ALWAYS},
    {TXT_LANGUAGE, CMD_LANGUAGE, ALWAYS},
    {TXT_TOP10, CMD_TOP10, NOT_TWO_PLAYER},
    {TXT_STATISTICS, CMD_STATISTICS, ALWAYS},
    {0, CMD_NONE, ALWAYS},
    {TXT_HELP, CMD_HELP, ALWAYS},
    {TXT_ABOUT, CMD_ABOUT, ALWAYS},
    {0, CMD_NONE, ALWAYS},
    {TXT_EXIT, CMD_EXIT, ALWAYS},
};

}  // namespace

GMenuWnd* GMenuWnd::create(IWndManager* manager) {
    GMenuWnd* menu = new GMenuWnd;
    onNew(menu);
    menu->init(manager, CAPACITY);
    return menu;
}

int GMenuWnd::onOpen() {
    // Provisional: arrangeItems replaces it.
    rect = ORect(10, 10, 79, 109);
    IMenu::onOpen();
    const IWndManager* m = manager();
    const GSettings* settings = m && m->resources ? m->resources->settings : nullptr;
    const GLanguage* language = m && m->resources ? m->resources->language : nullptr;
    const bool overDemo = settings && settings->matchStarted == 1 && m->game && m->game->mode() == MODE_DEMO;
    const bool twoPlayer = settings && settings->humanSide == HUMAN_TWO_PLAYER;
    for (const Entry& entry : ENTRIES) {
        if ((entry.shown == OVER_DEMO && !overDemo) || (entry.shown == NOT_TWO_PLAYER && twoPlayer)) continue;
        if (entry.item == 0) {
            addSeparator();
            continue;
        }
        int command = entry.command;
        if (command == CMD_NEW_GAME && settings && settings->totalScore != 0) command = CMD_CONFIRM_NEW_GAME;
        addItem(language ? language->text(entry.item) : "", uint8_t(command));
    }
    arrangeItems();
    setState(DIALOG_OPENING);
    // Control 0 is the disabled frame: nothing is focused until the opening
    // ends and the first entry takes the focus.
    setFocus(0);
    return 1;
}

int GMenuWnd::onKeyDown(uint32_t keysym) {
    if (state != DIALOG_ACTIVE) return 0;
    switch (keyCodeFromKeysym(keysym)) {
    case KEY_ESCAPE: setState(DIALOG_CLOSING); break;  // cancelled stays 1
    case KEY_ENTER: activateFocused(); break;
    default: break;
    }
    return IMenu::onKeyDown(keysym);
}

int GMenuWnd::onTick() {
    IInterface::onTick();
    if (state == DIALOG_ACTIVE && activated && activated->extra != CMD_NONE) setState(DIALOG_CLOSING);
    return 1;
}
