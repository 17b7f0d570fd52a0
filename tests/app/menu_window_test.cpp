/*
 * Tests for the main menu built by GMenuWnd: which entries it shows for each game mode and
 * setting, where it sits on the screen, and what the keys and the pointer do once it is open. Each
 * test gets a RecordingGame that already has the focus, so every command and game call a test
 * causes lands in manager.commands and log. The helpers are meant to be used in order: open()
 * pushes the menu and ticks it until it is active, tap() sends keys, and closeOut() ticks until
 * the dialog stack is empty before anything is checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/menu_window.h"
#include "engine/commands.h"
#include "match/settings.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::RecordingGame;
using test::TestWndManager;

namespace {

using Entries = std::vector<std::pair<std::string, int>>;

// Prefixed only in the demo once a match has started; every "-" separator carries 0 as its
// command.
const Entries CONTINUE = {{"Continue", CMD_CONTINUE}, {"-", 0}};
const Entries REST = {{"Pick game", CMD_PICK_GAME}, {"Demo", CMD_DEMO},    {"-", 0},
                      {"Options", CMD_OPTIONS},     {"Language", CMD_LANGUAGE}};
const Entries TAIL = {{"Statistics", CMD_STATISTICS}, {"-", 0}, {"Help", CMD_HELP},
                      {"About", CMD_ABOUT},           {"-", 0}, {"Exit", CMD_EXIT}};

// Concatenates the pieces in the given order, so each case below spells out its whole menu from
// shared runs.
Entries join(std::initializer_list<Entries> parts) {
    Entries all;
    for (const Entries& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

struct MainMenu : ::testing::Test {
    std::vector<std::string> log;
    TestWndManager manager;
    RecordingGame* game = nullptr;
    // Bound to the settings held by manager, which is declared above it and so is built first.
    GSettings& settings = *manager.resources->settings;

    MainMenu() {
        game = RecordingGame::create(&manager, &log);
        manager.game = game;
        // Giving the game the focus issues commands of its own; clearing them lets each test
        // compare only the commands it causes.
        manager.doCommand(CMD_FOCUS_GAME);
        manager.commands.clear();
    }

    Entries entriesOf(const GMenuWnd& menu) const {
        Entries entries;
        // Starts at 1 because item 0 is the "Menu" title; separators must be disabled and every
        // other entry normal.
        for (int i = 1; i < menu.controls->count; ++i) {
            const IControl* c = menu.controls->items[i];
            entries.push_back({c->text, c->extra});
            EXPECT_EQ(c->state, c->text[0] == '-' ? CONTROL_DISABLED : CONTROL_NORMAL) << c->text;
        }
        return entries;
    }
    GMenuWnd* open() {
        GMenuWnd* menu = GMenuWnd::create(&manager);
        manager.pushDialog(menu);
        // Ticks through the opening so the menu is active and takes keys.
        test::tickThrough(manager);
        return menu;
    }
    void tap(uint32_t code) {
        manager.onKeyDown(keysym(code));
        manager.onKeyUp(keysym(code));
    }
    void closeOut() {
        // Up to 12 ticks of 30 are allowed for the closing; the ASSERT fails the test if the stack
        // is still not empty.
        for (int i = 0; i < 12 && manager.dialogs->count > 0; ++i) manager.onTick(30);
        ASSERT_EQ(manager.dialogs->count, 0);
    }
};

// Continue appears only over the demo after a match has started; two-player mode drops Top 10; a
// non-zero total score makes New game send CMD_CONFIRM_NEW_GAME instead of CMD_NEW_GAME.
TEST_F(MainMenu, EntriesFollowTheGameAndTheSettings) {
    const struct {
        const char* what;
        uint8_t matchStarted, mode, humanSide;
        int32_t total;
        Entries expected;
    } cases[] = {
        {"during play", 1, MODE_PLAYING, HUMAN_RIGHT, 0,
         join({{{"New game", CMD_NEW_GAME}}, REST, {{"Top 10", CMD_TOP10}}, TAIL})},
        {"over the demo", 1, MODE_DEMO, HUMAN_LEFT, 0,
         join({CONTINUE, {{"New game", CMD_NEW_GAME}}, REST, {{"Top 10", CMD_TOP10}}, TAIL})},
        {"demo before any match", 0, MODE_DEMO, HUMAN_LEFT, 0,
         join({{{"New game", CMD_NEW_GAME}}, REST, {{"Top 10", CMD_TOP10}}, TAIL})},
        {"two players", 1, MODE_PLAYING, HUMAN_TWO_PLAYER, 0, join({{{"New game", CMD_NEW_GAME}}, REST, TAIL})},
        {"points at stake", 1, MODE_PLAYING, HUMAN_RIGHT, 120,
         join({{{"New game", CMD_CONFIRM_NEW_GAME}}, REST, {{"Top 10", CMD_TOP10}}, TAIL})},
    };
    for (const auto& c : cases) {
        settings.matchStarted = c.matchStarted;
        settings.humanSide = c.humanSide;
        settings.totalScore = c.total;
        game->setMode(c.mode);
        // Created but never pushed, so it is still unopened and nothing has the focus.
        GMenuWnd* menu = GMenuWnd::create(&manager);
        EXPECT_EQ(entriesOf(*menu), c.expected) << c.what;
        EXPECT_STREQ(menu->controls->items[0]->text, "Menu");
        EXPECT_EQ(menu->focusIndex, -1) << "nothing focused while opening";
        delete menu;
    }
}

TEST_F(MainMenu, IsCentredFromItsWidestEntry) {
    game->setMode(MODE_PLAYING);
    GMenuWnd* menu = GMenuWnd::create(&manager);
    int widest = 0;
    for (int i = 1; i < menu->controls->count; ++i)
        if (menu->controls->items[i]->text[0] != '-')
            widest = std::max<int>(widest, manager.theme().textWidth(menu->controls->items[i]->text));
    // Separators count in the height but not in the width. For example, a widest entry of 90 gives
    // w = 110, so the left edge is (640 - 110) / 2 = 265 and the right edge 374.
    const int w = widest + 20, h = 17 * (menu->controls->count - 1) + 12;
    EXPECT_EQ(menu->rect, ORect((640 - w) / 2, (480 - h) / 2, (640 - w) / 2 + w - 1, (480 - h) / 2 + h - 1));
    delete menu;
}

TEST_F(MainMenu, OpensOnTheFirstEntryAndRunsTheChosenCommand) {
    settings.matchStarted = 1;
    game->setMode(MODE_DEMO);
    GMenuWnd* menu = open();
    EXPECT_EQ(menu->focusIndex, 1);
    EXPECT_STREQ(menu->controls->items[1]->text, "Continue");
    tap(KEY_DOWN);  // past the separator to "New game", then "Pick game"
    tap(KEY_DOWN);
    tap(KEY_ENTER);
    // Enter records the chosen command on the menu before it closes.
    EXPECT_EQ(menu->resultCommand, CMD_PICK_GAME);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_PICK_GAME});
    EXPECT_EQ(manager.receiver, game);
    // The command is sent once, to the game, and only after the game was resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"resume"})) << "the game resumes before the command";
}

TEST_F(MainMenu, EscapeOrAPressOutsideClosesWithoutACommand) {
    game->setMode(MODE_PLAYING);
    for (bool escape : {true, false}) {
        manager.commands.clear();
        GMenuWnd* menu = open();
        if (escape)
            tap(KEY_ESCAPE);
        else
            manager.onPointerDown(5, 5);
        EXPECT_EQ(menu->state, DIALOG_CLOSING);
        closeOut();
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE}) << (escape ? "Escape" : "press outside");
        EXPECT_EQ(manager.lastCancelled, 1);
    }
}

TEST_F(MainMenu, KeysWaitUntilTheMenuIsActive) {
    GMenuWnd* menu = GMenuWnd::create(&manager);
    manager.pushDialog(menu);
    EXPECT_EQ(menu->onKeyDown(keysym(KEY_ESCAPE)), 0);
    EXPECT_EQ(menu->state, DIALOG_OPENING);
}

// With autosave on, Exit is followed directly by CMD_QUIT and clears running, with no question in
// between.
TEST_F(MainMenu, ExitFromTheMenuQuitsAtOnceWithAutosaveOn) {
    manager.running = 1;
    settings.autosave = 1;
    open();
    tap(KEY_UP);  // wraps to the last entry, "Exit"
    tap(KEY_ENTER);
    closeOut();
    EXPECT_EQ(manager.commands, (std::vector<int>{CMD_EXIT, CMD_QUIT}));
    EXPECT_EQ(manager.running, 0);
}

}  // namespace
