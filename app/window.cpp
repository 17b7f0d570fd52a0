#include "app/window.h"

#include <cstdio>

#include "app/menu_window.h"
#include "app/options_window.h"
#include "app/pick_game_window.h"
#include "app/statistics_window.h"
#include "engine/commands.h"
#include "engine/maker.h"
#include "engine/seal/music.h"
#include "interface/about.h"
#include "interface/help_window.h"
#include "interface/keyboard.h"
#include "interface/language_window.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "match/game.h"
#include "match/resources.h"
#include "match/settings.h"

GWindow::~GWindow() {
    // The game goes before what its sprites point into; its sound module
    // stops and joins the audio thread.
    delete game;
    game = nullptr;
    if (resources) resources->result.names = nullptr;
}

IGame* GWindow::createGame() { return GGame::create(this, bank, clips, rects, resources); }

int GWindow::onCreate() {
    IWndManager::onCreate();
    framePeriodUs = PERIOD_FRAME_US;
    GSettings& settings = *resources->settings;
    // A missing or short file gives the defaults; values out of range in a
    // damaged one get theirs when read.
    if (!settings.load()) settings.reset();
    takeUpSettings();
    if (music && hasMusicPlayer()) music->play(-1);
    game = createGame();
    game->setMode(MODE_TITLE);
    game->backgroundColour = BACKGROUND_COLOUR;
    game->fillBackground = 1;
    game->clearSurface(true);
    doCommand(CMD_FOCUS_GAME);
    startTime = clockSource();
    game->onActivate();
    setQuickSound(settings.quickSound);
    // A finished match's result is entered under the name this window's
    // keyboard gives.
    resources->result.names = this;
    // The first tick draws the title picture.
    return 1;
}

void GWindow::takeSavedMatches() {
    if (savedMatchesAsked || !resources || !resources->settings) return;
    savedMatchesAsked = true;
    // Only what start-up read is replaced: once the title has given way the
    // settings are this session's own.
    const bool onTitle = game && game->mode() == MODE_TITLE;
    if (!resources->savedMatches.take() || !onTitle) return;
    // A file gone or unreadable since start-up leaves what start-up read.
    if (!resources->settings->load()) return;
    takeUpSettings();
    setQuickSound(resources->settings->quickSound);
}

void GWindow::takeUpSettings() {
    const GSettings& read = *resources->settings;
    resources->language->select(read.language);
    resources->settings->matchStarted = 0;
    if (music && hasMusicPlayer()) {
        music->setEnabled(read.music == 1);
        music->setVolume(read.volume);
    }
}

void GWindow::onDestroy() {
    if (!resources || !resources->settings) return;
    takeSavedMatches();
    GSettings& settings = *resources->settings;
    // The session's end is a way out of a finished match too. Then the
    // commits in the order the road of a result gives (app/main.cpp); every
    // one runs, whichever failed before it.
    bool kept = resources->result.leave();
    kept = resources->result.retryFailedCommits() && kept;
    if (game && settings.autosave == 1) kept = game->saveOrRemoveNewestMatch(USER_FILE_AUTOSAVE) != 0 && kept;
    // The statistics of the run reach the disk only here; a failure leaves
    // the older file as it was and is said by the save itself. Another copy
    // holding the saved matches keeps the settings too (this one said so).
    if (resources->savedMatches.take()) kept = settings.save() && kept;
    // Without a per-user folder nothing could be kept, and start-up has said so.
    exitSaveFailed = !kept && userDirectory[0] != 0;
    exitStatus = exitSaveFailed ? 1 : 0;
}

void GWindow::onTick(uint16_t periodMs) {
    // Both checks act only while the game takes the input (the finished
    // match's with no dialog open, the title's through actOnGameMode), and
    // the window manager answers idle only while a dialog takes it: its
    // answer holds for this window too.
    if (game) {
        if (game->mode() == MODE_GAME_OVER && dialogs && dialogs->count == 0) doCommand(CMD_TOP10_CHECK);
        if (game->mode() == MODE_TITLE && millisBetween(startTime, clockSource()) > TITLE_TIMEOUT_MS) actOnGameMode();
    }
    IWndManager::onTick(periodMs);
}

int GWindow::actOnGameMode() {
    if (!game || receiver != game) return 0;
    switch (game->mode()) {
    case MODE_TITLE: doCommand(CMD_START); return 1;
    case MODE_DEMO: doCommand(CMD_MENU); return 1;
    case MODE_PAUSED: game->setMode(MODE_PLAYING); return 1;
    case MODE_GAME_OVER: doCommand(CMD_TOP10_CHECK); return 1;
    default: return 0;
    }
}

void GWindow::onKeyDown(uint32_t keysym) {
    if (game && receiver == game) {
        if (actOnGameMode()) return;
        if (keyCodeFromKeysym(keysym) == KEY_ESCAPE) {
            doCommand(CMD_MENU);
            return;
        }
    }
    IWndManager::onKeyDown(keysym);
}

void GWindow::onPointerDown(int16_t px, int16_t py) {
    if (!game || receiver != game) {
        if (receiver) receiver->onPointerDown(px, py);
        return;
    }
    if (!actOnGameMode()) game->onPointerDown(px, py);
    if (px > HOME_CORNER_X && py > HOME_CORNER_Y) {
        char address[256];
        snprintf(address, sizeof address, "http://%s?r=qrtLOBO", MAKER_HOST);
        urlOpener(address);
    }
}

int GWindow::doCommand(int command) {
    GSettings* settings = resources ? resources->settings : nullptr;
    int handled = 1;
    switch (command & 0xFF) {
    case CMD_NEW_GAME:
        if (settings) settings->matchStarted = 1;
        handled = IWndManager::doCommand(command);
        break;
    case CMD_TOP10_CHECK: checkFinishedMatch(); break;
    case CMD_TOP10_ENTER: enterTypedName(); break;
    case CMD_TOP10: showBestResults(CMD_NONE); break;
    case CMD_PUBLISH: publishBestResult(); break;
    case CMD_START:
        takeSavedMatches();
        if (settings && settings->autosave == 1) {
            if (game && !game->loadMatch(USER_FILE_AUTOSAVE)) game->newGame();
        } else {
            doCommand(CMD_NEW_GAME);
        }
        if (settings) settings->matchStarted = 1;
        break;
    case CMD_MENU:
        if (game) game->pause();
        pushDialog(GMenuWnd::create(this));
        break;
    case CMD_CONTINUE:
        if (!game || !game->loadMatch(USER_FILE_CONTINUE)) doCommand(CMD_NEW_GAME);
        break;
    case CMD_OPTIONS: pushDialog(GOptionsWnd::create(this, CMD_APPLY_OPTIONS)); break;
    case CMD_PICK_GAME: pushDialog(GPickGameWnd::create(this, CMD_NONE)); break;
    case CMD_STATISTICS:
        // All five rows, for the settings' current level.
        if (settings) {
            const int level = settings->level > LEVEL_WORLD_CUP ? int(LEVEL_WORLD_CUP) : int(settings->level);
            pushDialog(GStatisticsWnd::create(this, CMD_NONE, &settings->levelStats[level], 1));
        }
        break;
    case CMD_ABOUT: pushDialog(IAboutWnd::create(this, CMD_MENU)); break;
    case CMD_HELP: pushDialog(IHelpWnd::create(this, CMD_NONE)); break;
    // Its Ok switches the text table and the settings at once; every
    // screen built afterwards (the menu reopened, alerts, dialogs) fetches
    // its texts in the new language.
    case CMD_LANGUAGE: pushDialog(IChooseLanguageWnd::create(this, CMD_NONE)); break;
    default: handled = IWndManager::doCommand(command); break;
    }
    // Every receiver, a dialog just pushed too, clears with the game's blue.
    if (receiver) {
        receiver->backgroundColour = BACKGROUND_COLOUR;
        receiver->fillBackground = 1;
    }
    return handled;
}

int GWindow::popDialog() {
    const IInterface* top = topDialog();
    if (top) {
        lastCancelled = top->cancelled;
        // Every way out of a finished match leads to a new one.
        if (game && game->mode() == MODE_GAME_OVER && top->cancelled) doCommand(CMD_NEW_GAME);
        // The keyboard's Ok has put the name in nameBuffer: from here on it
        // is the result's, whatever ends the session before its command runs
        // (the window manager's pop presents the window first).
        if (top == nameEntry) {
            if (!top->cancelled) {
                ITop10Table::cleanName(nameBuffer, NAME_ENTRY_LIMIT);
                resources->result.confirm(nameBuffer);
            }
            nameEntry = nullptr;
        }
    }
    return IWndManager::popDialog();
}
