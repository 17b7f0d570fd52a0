// The application window, headless: start-up, the title's timeout, the
// presses it takes before the game, its commands, the background rule, the
// popped dialog over a finished match, and what it writes at exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_window.h"
#include "app/options_window.h"
#include "app/pick_game_window.h"
#include "app/statistics_window.h"
#include "engine/colour.h"
#include "engine/commands.h"
#include "interface/about.h"
#include "interface/alert.h"
#include "interface/help_window.h"
#include "interface/keyboard.h"
#include "interface/language_window.h"
#include "interface/language.h"
#include "interface/top10.h"
#include "interface/top10_window.h"
#include "match/game.h"
#include "match/match_record.h"
#include "match/resources.h"
#include "match/settings.h"
#include "support/shell.h"
#include "support/user_files.h"

using Log = std::vector<std::string>;
using test::windowMillis;
using test::keysym;
using test::openedUrls;
using test::TestDialog;
using test::TestWindow;

namespace {

// The background every receiver is left filling with, and the colour the surface is cleared to at
// start-up.
constexpr uint32_t BLUE = 0x3098F8;

// Fixture around a TestWindow whose test game records, as strings in log, what reaches it. Cases
// open a fresh window, drive it and compare the log.
class ShellWindow : public ::testing::Test {
protected:
    test::ShellPaths paths;
    Log log;  // outlives the window, whose game writes here when deleted
    std::unique_ptr<TestWindow> window;

    // Opens the window with the clock at `now`; the log then starts empty.
    TestWindow& open(uint32_t now = 1000) {
        // The clock is set first because the window reads its start time from it while being
        // built.
        windowMillis() = now;
        // Cleared for each window, so each case sees only the pages it opened itself.
        openedUrls().clear();
        window = std::make_unique<TestWindow>(&log);
        // Clearing after construction drops the start-up entries from every case.
        log.clear();
        return *window;
    }
    test::ShellGame& game() const { return *window->shellGame(); }
    GSettings& settings() const { return *window->resources->settings; }
    // Serialised to the fixed record size and saved as the settings user file, which the next
    // window reads at start-up.
    static void writeSettings(const GSettings& s) {
        uint8_t bytes[GSettings::RECORD_SIZE];
        s.write(bytes);
        ASSERT_TRUE(saveUserFile(USER_FILE_SETTINGS, bytes, GSettings::RECORD_SIZE));
    }
    // False when the file cannot be loaded, leaving s as it was.
    static bool readSettings(GSettings& s) {
        uint8_t bytes[GSettings::RECORD_SIZE];
        if (!loadUserFile(USER_FILE_SETTINGS, bytes, GSettings::RECORD_SIZE)) return false;
        s.read(bytes);
        return true;
    }
    // A dialog finished with a result or cancelled, on top of the stack.
    TestDialog* pushClosed(uint8_t cancelled, int16_t command = CMD_NONE) {
        // Pushed before being marked closed; the window pops it at its next tick.
        TestDialog* d = TestDialog::create(window.get(), ORect(300, 200, 339, 239), nullptr, command);
        window->pushDialog(d);
        d->cancelled = cancelled;
        d->setState(DIALOG_CLOSED);
        return d;
    }
};

}  // namespace

TEST_F(ShellWindow, StartUpPutsTheGameOnItsTitleAsTheReceiver) {
    // Settings are written before the window exists. The window is built directly instead of by
    // open, so the start-up log is kept.
    GSettings stored;
    stored.level = LEVEL_MASTER;
    stored.language = 1;
    stored.matchStarted = 1;
    stored.quickSound = 1;
    writeSettings(stored);
    windowMillis() = 4242;
    window = std::make_unique<TestWindow>(&log);
    TestWindow& w = *window;

    // Start-up's steps, in this order, as the recording game saw them.
    EXPECT_EQ(log, (Log{"setMode 0", "command 3", "activate"}));
    EXPECT_EQ(w.receiver, w.game);
    // 30000 µs per frame, the same 30 ms every onTick here passes.
    EXPECT_EQ(w.framePeriodUs, 30000);
    EXPECT_EQ(w.startTime, 4242u);
    EXPECT_EQ(w.game->backgroundColour, BLUE);
    EXPECT_EQ(w.game->fillBackground, 1);
    // Opposite corners of the 640 by 480 surface.
    EXPECT_EQ(w.surface->colourAt(0, 0), BLUE) << "the surface is cleared";
    EXPECT_EQ(w.surface->colourAt(639, 479), BLUE);
    EXPECT_EQ(settings().level, LEVEL_MASTER) << "file 50 is read";
    EXPECT_EQ(settings().quickSound, 1);
    EXPECT_EQ(settings().matchStarted, 0) << "no match started in this run yet";
    EXPECT_STREQ(w.resources->language->text(TXT_EXIT), "Sortie") << "French chosen from the settings";
}

TEST_F(ShellWindow, AMissingShortOrDamagedSettingsFileGivesDefaults) {
    // A default-built GSettings gives the expected values.
    const GSettings defaults;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;  // scrambled as stored; empty: no file
    } cases[] = {
        {"missing", {}},
        {"short", std::vector<uint8_t>(100, 0x11)},
        {"damaged", std::vector<uint8_t>(GSettings::RECORD_SIZE, 0xEE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char path[1024];
        // The file is removed first, so the missing case really has none and no case starts with
        // the previous case's file.
        userFilePath(USER_FILE_SETTINGS, path, sizeof path);
        remove(path);
        // Bytes are written raw, without GSettings::write, so the window's reader must reject
        // them.
        if (!c.bytes.empty()) {
            FILE* f = fopen(path, "wb");
            ASSERT_NE(f, nullptr);
            fwrite(c.bytes.data(), 1, c.bytes.size(), f);
            fclose(f);
        }
        open();
        EXPECT_EQ(settings().level, defaults.level);
        EXPECT_EQ(settings().pointsToWin, defaults.pointsToWin);
        EXPECT_EQ(settings().autosave, defaults.autosave);
        EXPECT_EQ(settings().humanSide, defaults.humanSide);
        EXPECT_EQ(settings().language, defaults.language);
        EXPECT_EQ(window->receiver, window->game);
        window.reset();
    }
}

TEST_F(ShellWindow, TheTitleEndsByItselfOnceFiveSecondsHavePassed) {
    // Started just before the millisecond clock starts again at 0: the
    // readings after the wrap are still the time that passed.
    for (uint32_t start : {1000u, MILLIS_WRAP - 67, uint32_t(MILLIS_WRAP)}) {
        SCOPED_TRACE(start);
        open(start);
        // The title stays up to and including 5000 ms; it ends only when more than five seconds
        // have passed.
        for (uint32_t passed : {117u, 4980u, 5000u}) {
            windowMillis() = test::millisAfter(start, passed);
            window->onTick(30);
            EXPECT_EQ(game().mode(), MODE_TITLE) << passed << " ms after the start";
        }
        // 5001 ms ends the title, and the timeout issues its command exactly once.
        windowMillis() = test::millisAfter(start, 5001);
        window->onTick(30);
        EXPECT_EQ(game().mode(), MODE_PLAYING);
        EXPECT_EQ(std::count(log.begin(), log.end(), "command 102"), 1);
        // Only once: the title never comes back.
        windowMillis() = test::millisAfter(start, 9000);
        window->onTick(30);
        EXPECT_EQ(std::count(log.begin(), log.end(), "command 102"), 1);
        window.reset();
    }
}

TEST_F(ShellWindow, PressesActOnTheModeBeforeTheGameSeesThem) {
    // KEY is an ordinary 'A', PRESS a point away from the corner, CORNER the point (526,465), and
    // the NEAR cases one pixel left of it or above it.
    enum Event { KEY, ESCAPE, PRESS, CORNER, NEAR_CORNER_X, NEAR_CORNER_Y };
    struct Case {
        const char* name;
        uint8_t mode;
        Event event;
        Log expected;
        // homePage is whether a page is opened. Only a press at the corner opens one, on the title
        // and while playing, and while playing the game still gets that press.
        bool homePage;
    } cases[] = {
        {"title, key", MODE_TITLE, KEY, {"command 102", "command 1", "newGame"}, false},
        {"title, press in the corner", MODE_TITLE, CORNER, {"command 102", "command 1", "newGame"}, true},
        {"demo, key", MODE_DEMO, KEY, {"command 103", "pause"}, false},
        {"demo, Escape", MODE_DEMO, ESCAPE, {"command 103", "pause"}, false},
        {"game over, key", MODE_GAME_OVER, KEY, {"command 100", "newGame"}, false},
        {"game over, press", MODE_GAME_OVER, PRESS, {"command 100", "newGame"}, false},
        {"paused, key", MODE_PAUSED, KEY, {"setMode 2"}, false},
        {"playing, Escape", MODE_PLAYING, ESCAPE, {"command 103", "pause"}, false},
        {"playing, key", MODE_PLAYING, KEY, {"keyDown 65"}, false},
        {"playing, press", MODE_PLAYING, PRESS, {"pointerDown 100,200"}, false},
        {"playing, press in the corner", MODE_PLAYING, CORNER, {"pointerDown 526,465"}, true},
        {"playing, press left of the corner", MODE_PLAYING, NEAR_CORNER_X, {"pointerDown 525,465"}, false},
        {"playing, press above the corner", MODE_PLAYING, NEAR_CORNER_Y, {"pointerDown 526,464"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        game().gameMode = c.mode;
        // Each event goes to the window, which acts on the mode before the game sees it, or
        // instead.
        switch (c.event) {
        case KEY: window->onKeyDown('A'); break;
        case ESCAPE: window->onKeyDown(keysym(KEY_ESCAPE)); break;
        case PRESS: window->onPointerDown(100, 200); break;
        case CORNER: window->onPointerDown(526, 465); break;
        case NEAR_CORNER_X: window->onPointerDown(525, 465); break;
        case NEAR_CORNER_Y: window->onPointerDown(526, 464); break;
        }
        EXPECT_EQ(log, c.expected);
        EXPECT_EQ(openedUrls(), c.homePage ? std::vector<std::string>{"http://www.example.com?r=qrtLOBO"}
                                           : std::vector<std::string>{});
        window.reset();
    }
}

TEST_F(ShellWindow, WhileADialogIsOpenPressesGoToIt) {
    open();
    game().gameMode = MODE_PLAYING;
    // Escape while playing opens the menu, which becomes the receiver.
    window->onKeyDown(keysym(KEY_ESCAPE));
    ASSERT_NE(dynamic_cast<GMenuWnd*>(window->topDialog()), nullptr);
    log.clear();
    window->onKeyDown('A');
    window->onKeyDown(keysym(KEY_ESCAPE));
    // (600,470) lies in the corner region that opens a page from the game screen.
    window->onPointerDown(600, 470);
    EXPECT_EQ(log, Log{}) << "neither the game nor the commands hear them";
    EXPECT_EQ(openedUrls(), std::vector<std::string>{}) << "the corner belongs to the game screen";
}

TEST_F(ShellWindow, CommandTable) {
    // The kind of dialog on top after a command; any other kind counts as NO_DIALOG.
    enum Top { NO_DIALOG, MENU, OPTIONS, PICK_GAME, STATISTICS, ABOUT, TOP10, HELP, LANGUAGE };
    struct Case {
        const char* name;
        int command;
        uint8_t autosave;
        // loadAnswer is what the recording game's load returns. 0 means no saved match, so Start
        // and Continue fall back to a new game.
        int loadAnswer;
        Log expected;
        // answer is doCommand's result: 1 for every known command, 0 for the unknown 200.
        int answer;
        Top top;  // the dialog on top afterwards
    } cases[] = {
        {"new game", CMD_NEW_GAME, 0, 0, {"newGame"}, 1, NO_DIALOG},
        {"new game, high byte set", CMD_NEW_GAME + 256, 0, 0, {"newGame"}, 1, NO_DIALOG},
        {"best-results check", CMD_TOP10_CHECK, 0, 0, {"newGame"}, 1, NO_DIALOG},
        {"start, autosave off", CMD_START, 0, 1, {"command 1", "newGame"}, 1, NO_DIALOG},
        {"start, autosave on", CMD_START, 1, 1, {"loadMatch 0"}, 1, NO_DIALOG},
        {"start, autosave on, no saved match", CMD_START, 1, 0, {"loadMatch 0", "newGame"}, 1, NO_DIALOG},
        {"menu", CMD_MENU, 0, 0, {"pause"}, 1, MENU},
        {"options", CMD_OPTIONS, 0, 0, {}, 1, OPTIONS},
        {"pick game", CMD_PICK_GAME, 0, 0, {}, 1, PICK_GAME},
        {"statistics", CMD_STATISTICS, 0, 0, {}, 1, STATISTICS},
        {"continue", CMD_CONTINUE, 0, 1, {"loadMatch 10000"}, 1, NO_DIALOG},
        {"continue, no saved match", CMD_CONTINUE, 0, 0, {"loadMatch 10000", "command 1", "newGame"}, 1, NO_DIALOG},
        {"demo (the window manager's)", CMD_DEMO, 0, 0, {"saveMatch 10000", "startDemo"}, 1, NO_DIALOG},
        {"best results", CMD_TOP10, 0, 0, {}, 1, TOP10},
        {"name entered", CMD_TOP10_ENTER, 0, 0, {}, 1, TOP10},
        {"publish, no table", CMD_PUBLISH, 0, 0, {}, 1, NO_DIALOG},
        {"about", CMD_ABOUT, 0, 0, {}, 1, ABOUT},
        {"help", CMD_HELP, 0, 0, {}, 1, HELP},
        {"language", CMD_LANGUAGE, 0, 0, {}, 1, LANGUAGE},
        {"unknown", 200, 0, 0, {}, 0, NO_DIALOG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        settings().autosave = c.autosave;
        game().loadAnswer = c.loadAnswer;
        // The base class's doCommand is called directly, so the command is handled as GWindow
        // handles it.
        const int answer = window->GWindow::doCommand(c.command);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(log, c.expected);
        IInterface* top = window->topDialog();
        // The casts are tried in order, and the first match names the dialog.
        const Top seen = !top                                 ? NO_DIALOG
                         : dynamic_cast<GMenuWnd*>(top)       ? MENU
                         : dynamic_cast<GOptionsWnd*>(top)    ? OPTIONS
                         : dynamic_cast<GPickGameWnd*>(top)   ? PICK_GAME
                         : dynamic_cast<GStatisticsWnd*>(top) ? STATISTICS
                         : dynamic_cast<IAboutWnd*>(top)      ? ABOUT
                         : dynamic_cast<ITop10Wnd*>(top)      ? TOP10
                         : dynamic_cast<IHelpWnd*>(top)       ? HELP
                         : dynamic_cast<IChooseLanguageWnd*>(top) ? LANGUAGE
                                                              : NO_DIALOG;
        EXPECT_EQ(seen, c.top);
        // Any dialog pushed becomes the receiver.
        if (top) {
            EXPECT_EQ(window->receiver, top);
        }
        // Only the low byte decides a new game, as the case with 256 added shows. A match counts
        // as started by Start, by a new game, and by Continue when there was nothing to continue.
        const bool starts = c.command == CMD_START || (c.command & 0xFF) == CMD_NEW_GAME ||
                            (c.command == CMD_CONTINUE && c.loadAnswer == 0);
        EXPECT_EQ(settings().matchStarted, starts ? 1 : 0);
        window.reset();
    }
}

TEST_F(ShellWindow, StatisticsShowTheCurrentLevelsRecord) {
    open();
    settings().level = LEVEL_EXPERT;
    window->doCommand(CMD_STATISTICS);
    auto* dialog = dynamic_cast<GStatisticsWnd*>(window->topDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->stats, &settings().levelStats[LEVEL_EXPERT]);
    EXPECT_EQ(dialog->full, 1);
}

TEST_F(ShellWindow, EveryCommandLeavesTheReceiverFillingWithTheBlue) {
    // CMD_NONE and the unknown 200 are included: the receiver's background is restored even when
    // nothing else happens.
    for (int command : {int(CMD_NONE), int(CMD_MENU), int(CMD_OPTIONS), int(CMD_HELP), 200, int(CMD_FOCUS_GAME)}) {
        SCOPED_TRACE(command);
        open();
        // Wrong values go in first, so only doCommand can have put BLUE and the fill back.
        window->receiver->backgroundColour = 0x123456;
        window->receiver->fillBackground = 0;
        window->doCommand(command);
        EXPECT_EQ(window->receiver->backgroundColour, BLUE);
        EXPECT_EQ(window->receiver->fillBackground, 1);
        if (command == CMD_MENU || command == CMD_OPTIONS) {
            EXPECT_EQ(window->receiver, window->topDialog()) << "the dialog just pushed";
        }
        window.reset();
    }
}

TEST_F(ShellWindow, AFinishedMatchIsCheckedEachTickWhileNoDialogIsOpen) {
    open();
    game().gameMode = MODE_GAME_OVER;
    // A dialog is open while the match is over.
    TestDialog* d = TestDialog::create(window.get(), ORect(300, 200, 339, 239), nullptr);
    window->pushDialog(d);
    log.clear();
    // While a dialog stands, the finished match is not checked.
    window->onTick(30);
    EXPECT_EQ(log, Log{}) << "a dialog stands over the finished match";
    // Closed with a result, not cancelled.
    d->cancelled = 0;
    d->setState(DIALOG_CLOSED);
    // This tick only pops the dialog; the check waits for the following one.
    window->onTick(30);
    EXPECT_EQ(log, (Log{"resume", "command 0"})) << "popped; no new match for a dialog closed with a result";
    EXPECT_FALSE(window->ticksIdle()) << "the check runs on the ticks";
    log.clear();
    // With no dialog open, the tick checks the finished match: a new match starts, then the game
    // ticks.
    window->onTick(30);
    EXPECT_EQ(log, (Log{"command 100", "newGame", "tick"}));
}

TEST_F(ShellWindow, ACancelledDialogOverAFinishedMatchStartsANewOne) {
    struct Case {
        uint8_t mode, cancelled;
        Log expected;
    } cases[] = {
        // The new match starts while the dialog is still on the stack.
        {MODE_GAME_OVER, 1, {"command 1", "newGame", "resume", "command 0"}},
        {MODE_GAME_OVER, 0, {"resume", "command 0"}},
        {MODE_PLAYING, 1, {"resume", "command 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode) << ", cancelled " << int(c.cancelled));
        open();
        game().gameMode = c.mode;
        pushClosed(c.cancelled);
        log.clear();
        // A single tick pops the closed dialog. Only cancelling over a finished match starts a new
        // one, and the new match's entries come before the pop's.
        window->onTick(30);
        EXPECT_EQ(log, c.expected);
        // The window keeps the popped dialog's cancelled flag.
        EXPECT_EQ(window->lastCancelled, c.cancelled);
        EXPECT_EQ(window->receiver, window->game);
        window.reset();
    }
}

// With autosave on the game decides, in every mode, what becomes of file 0.
TEST_F(ShellWindow, ExitWritesTheSettingsAndWithAutosaveTheNewestMatch) {
    // saves is whether exit asks the game to save or remove the newest match. It follows autosave
    // alone, never the mode.
    struct Case {
        const char* name;
        uint8_t autosave, mode;
        bool saves;
    } cases[] = {
        {"autosave off", 0, MODE_PLAYING, false},
        {"autosave off, demo", 0, MODE_DEMO, false},
        {"autosave on, playing", 1, MODE_PLAYING, true},
        {"autosave on, demo", 1, MODE_DEMO, true},
        {"autosave on, title", 1, MODE_TITLE, true},
        {"autosave on, game over", 1, MODE_GAME_OVER, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        settings().autosave = c.autosave;
        settings().level = LEVEL_EXPERT;
        // Changes to the settings that only a fresh write at exit can carry into the file.
        settings().levelStats[LEVEL_EXPERT].gamesPlayed = 7;
        game().gameMode = c.mode;
        // onDestroy is called directly, before the window is reset, so its log and the settings
        // file can be checked.
        window->onDestroy();
        EXPECT_EQ(log, c.saves ? Log{"saveOrRemoveNewestMatch 0"} : Log{});
        GSettings written;
        ASSERT_TRUE(readSettings(written));
        EXPECT_EQ(written.level, LEVEL_EXPERT);
        EXPECT_EQ(written.autosave, c.autosave);
        EXPECT_EQ(written.levelStats[LEVEL_EXPERT].gamesPlayed, 7);
        window.reset();
    }
}

TEST_F(ShellWindow, TheGameGoesFirstAtTeardown) {
    TestWindow* w = &open();
    bool sawShared = false;
    // Runs as the game is deleted. Every shared object the game's sprites use must still be there.
    game().onDestroyed = [&](test::RecordingGame&) { sawShared = w->bank && w->resources && w->clips && w->rects; };
    window.reset();
    EXPECT_TRUE(sawShared) << "the game is deleted before what its sprites point into";
}

namespace {

// The window with the real match, on the test's clock.
class RealGameWindow : public ShellWindow {
protected:
    // The window's game as the real GGame, set by openReal.
    GGame* match = nullptr;

    // A saved match in file 0 in which the left side leads by `left` to nil.
    static void writeSavedMatch(int32_t left) {
        // The record is otherwise default, so only the left score tells it apart.
        GMatchRecord saved;
        saved.leftScore = left;
        uint8_t bytes[GMatchRecord::RECORD_SIZE];
        saved.write(bytes);
        ASSERT_TRUE(saveUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
    }
    TestWindow& openReal(uint32_t now = 1000) {
        windowMillis() = now;
        // true makes the window build the real match instead of the recording game.
        window = std::make_unique<TestWindow>(&log, true);
        match = static_cast<GGame*>(window->game);
        // The match reads the clock the tests advance, so its time moves only with tick.
        match->clockSource = test::readWindowMillis;
        log.clear();
        return *window;
    }
    void tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            // Clock and frame advance together by 30 ms, the frame period.
            windowMillis() += 30;
            window->onTick(30);
        }
    }
};

}  // namespace

TEST_F(RealGameWindow, TheTitleGivesWayToAMatchAndEscapePausesIt) {
    openReal();
    // After one tick it is still the title, which needs ticks for its timeout.
    tick();
    EXPECT_EQ(match->mode(), MODE_TITLE);
    EXPECT_FALSE(window->ticksIdle()) << "the title's timeout runs on the ticks";
    // 5001 ms after the start set by openReal ends the title.
    windowMillis() = 1000 + 5001;
    window->onTick(30);
    EXPECT_EQ(match->mode(), MODE_PLAYING);
    EXPECT_EQ(match->state, MATCH_SERVE) << "the computer serves first";
    EXPECT_EQ(settings().matchStarted, 1);

    window->onKeyDown(keysym(KEY_ESCAPE));
    ASSERT_NE(dynamic_cast<GMenuWnd*>(window->topDialog()), nullptr);
    EXPECT_EQ(match->menuButton->state, 2) << "paused under the menu";
    // The arrow goes to the menu, and the human's head gets no speed.
    window->onKeyDown(keysym(KEY_LEFT));
    EXPECT_EQ(match->humanHead->vx, 0) << "the menu has the keys";
    // Twelve ticks let the menu finish opening; after that nothing pending needs a tick.
    tick(12);
    EXPECT_TRUE(window->ticksIdle()) << "the open menu over the paused match needs no tick";
}

// The menu closes over the match: its closing outlines are drawn on the
// match picture, the menu already gone. Once closed it waits for the next
// tick to be popped, and without the focus no tick comes: what the closing
// left on the screen stands until then, so it must be the match alone,
// however the closing came about.
TEST_F(RealGameWindow, NoOutlineOutlivesTheMenusClosing) {
    const struct Case {
        const char* what;
        std::function<void(const ORect&)> close;
    } cases[] = {
        {"Escape once open",
         [this](const ORect&) {
             // Ten ticks let the menu open fully before Escape closes it.
             tick(10);
             window->onKeyDown(keysym(KEY_ESCAPE));
         }},
        {"a press outside while the second outline stands",
         [this](const ORect& r) {
             // Two ticks into the opening, the press and the release land 5 pixels above and to
             // the left of the menu.
             tick(2);
             window->onPointerDown(int16_t(r.left - 5), int16_t(r.top - 5));
             window->onPointerUp(int16_t(r.left - 5), int16_t(r.top - 5));
         }},
        {"Escape while opening, ignored, then a press outside once open",
         [this](const ORect& r) {
             tick(2);
             // Escape during the opening changes nothing; the press below and right of the menu
             // closes it once it is open.
             window->onKeyDown(keysym(KEY_ESCAPE));
             tick(10);
             window->onPointerDown(int16_t(r.right + 5), int16_t(r.bottom + 5));
         }},
    };
    for (const Case& c : cases) {
        openReal();
        // Start begins a match, one tick runs it, and Escape opens the menu over it.
        window->doCommand(CMD_START);
        tick();
        window->onKeyDown(keysym(KEY_ESCAPE));
        IInterface* menu = dynamic_cast<GMenuWnd*>(window->topDialog());
        ASSERT_NE(menu, nullptr) << c.what;
        // The menu's rectangle is kept, since the outlines and the area checked are measured from
        // it.
        const ORect r = menu->rect;
        c.close(r);
        // The closing's last outline, 8 steps inside the menu.
        const ORect last(r.left + 8 * menu->zoomStepX, r.top + 8 * menu->zoomStepY, r.right - 8 * menu->zoomStepX,
                         r.bottom - 8 * menu->zoomStepY);
        // At most 20 ticks for the closing. Ticking stops once it is closed, so no tick pops it.
        for (int i = 0; i < 20 && menu->state != DIALOG_CLOSED; ++i) tick();
        ASSERT_EQ(menu->state, DIALOG_CLOSED) << c.what;
        // The focus leaves here: no tick pops the menu.
        const OSurface& s = *window->surface;
        // Pixels of this grey, white shaded by 96, on the last outline's four edges would be an
        // outline left behind.
        const uint32_t grey = shadeColour(0xFFFFFF, 96);
        int greys = 0;
        for (int y = last.top; y <= last.bottom; ++y)
            greys += (s.colourAt(last.left, y) == grey) + (s.colourAt(last.right, y) == grey);
        for (int x = last.left; x <= last.right; ++x)
            greys += (s.colourAt(x, last.top) == grey) + (s.colourAt(x, last.bottom) == grey);
        EXPECT_EQ(greys, 0) << c.what << ": the last outline " << last.right - last.left + 1 << "x"
                            << last.bottom - last.top + 1 << " at " << last.left << "," << last.top;
        // The last area shown covers the whole menu; its right and bottom are one past the last
        // pixel.
        EXPECT_EQ(window->lastPresented, ORect(r.left, r.top, r.right + 1, r.bottom + 1)) << c.what;
        auto area = [&] {
            std::vector<uint32_t> colours;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left; x <= r.right; ++x) colours.push_back(s.colourAt(x, y));
            return colours;
        };
        // The screen's content in the menu's area is compared with the same area after the match
        // alone is redrawn; they must match pixel for pixel.
        const std::vector<uint32_t> shown = area();
        match->drawAll();
        const std::vector<uint32_t> scene = area();
        EXPECT_TRUE(shown == scene) << c.what << ": the menu's area shows the match alone";
        window.reset();
    }
}

TEST_F(RealGameWindow, ExitSavesARunningMatchButNotAFinishedOne) {
    openReal();
    settings().autosave = 1;
    window->doCommand(CMD_START);
    // The score is set on the match, then a serve, after which the record to save holds the 3.
    match->leftHead->score = 3;
    match->setState(MATCH_SERVE);  // the record follows the latest serve
    window->onDestroy();
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    // File 0, written at exit, holds the running match's score.
    ASSERT_TRUE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
    GMatchRecord saved;
    saved.read(bytes);
    EXPECT_EQ(saved.leftScore, 3);
    window.reset();

    // The match resumed and then finished: on its result screen it is not
    // saved, the file it was resumed from goes with it, and its total does
    // not reach the settings file.
    openReal();
    // A second window resumes the match that Start just saved, since autosave is on.
    settings().autosave = 1;
    window->doCommand(CMD_START);
    ASSERT_EQ(match->leftHead->score, 3) << "resumed";
    match->setState(MATCH_OVER);
    // A total set on the finished match, which must not reach the settings written at exit.
    settings().totalScore = 8000;
    window->onDestroy();
    EXPECT_FALSE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE)) << "it never comes back";
    GSettings written;
    ASSERT_TRUE(readSettings(written));
    EXPECT_EQ(written.totalScore, 0);
    window.reset();

    // A session that never leaves the title leaves an older file alone.
    ASSERT_TRUE(saveUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
    openReal();
    settings().autosave = 1;
    window->onDestroy();
    EXPECT_TRUE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
}

// The demo started from the menu over a resumed match that went on: quitting
// from the demo keeps the match as the demo put it aside, not as it was
// resumed, and not the demo's own score.
TEST_F(RealGameWindow, QuittingFromTheDemoKeepsTheMatchItPutAside) {
    // File 0 holds 1:0 before the window opens, for Start to resume.
    writeSavedMatch(1);
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    openReal();
    settings().autosave = 1;
    window->doCommand(CMD_START);
    ASSERT_EQ(match->leftHead->score, 1);
    // Left serves and right receives, so the point set next goes to the left, making 2:0.
    match->serverHead = match->leftHead;
    match->receiverHead = match->rightHead;
    match->setState(MATCH_POINT);  // 2:0
    // Demo puts the match aside as it stands now.
    window->doCommand(CMD_DEMO);
    ASSERT_EQ(match->mode(), MODE_DEMO);
    // The demo's own point, which must not reach the file.
    match->setState(MATCH_POINT);  // a point of the demo
    window->onDestroy();
    ASSERT_TRUE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
    GMatchRecord kept;
    kept.read(bytes);
    EXPECT_EQ(kept.leftScore, 2);
    EXPECT_EQ(kept.rightScore, 0);
}

TEST_F(RealGameWindow, StartResumesTheAutosavedMatch) {
    GSettings stored;
    stored.autosave = 1;
    // Autosave is on in the stored settings, so it holds from start-up.
    writeSettings(stored);
    GMatchRecord record;
    record.leftScore = 3;
    record.rightScore = 2;
    // The right side serves in the record, so the resumed match must give the serve to the right
    // head.
    record.rightServes = 1;
    record.elapsedMillis = 61000;
    uint8_t bytes[GMatchRecord::RECORD_SIZE];
    record.write(bytes);
    ASSERT_TRUE(saveUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
    openReal();
    // Space on the title starts play, and with autosave on, Start resumes file 0.
    window->onKeyDown(keysym(KEY_SPACE));
    EXPECT_EQ(match->mode(), MODE_PLAYING);
    EXPECT_EQ(match->leftHead->score, 3);
    EXPECT_EQ(match->rightHead->score, 2);
    EXPECT_EQ(match->serverHead, match->rightHead);
    EXPECT_EQ(match->elapsedMillis, 61000);
}

TEST_F(RealGameWindow, AFinishedMatchLeadsToTheNextOne) {
    openReal();
    window->doCommand(CMD_START);
    match->leftHead->score = 5;
    match->setState(MATCH_OVER);
    // Sixty ticks of 30 ms on the result screen.
    tick(60);
    window->onKeyDown('q');  // reaches the game, which ends the match
    EXPECT_EQ(match->mode(), MODE_GAME_OVER);
    tick();  // the best-results check: no total qualifies yet
    EXPECT_EQ(match->mode(), MODE_PLAYING);
    EXPECT_EQ(match->state, MATCH_SERVE);
    // The new match begins with a serve at nil, and the total stays 0.
    EXPECT_EQ(match->leftHead->score, 0);
    EXPECT_EQ(settings().totalScore, 0);
}

TEST_F(ShellWindow, ExitAsksFirstUnlessAutosaveIsOn) {
    open();
    // running is set by hand, so only the exit command can clear it.
    window->running = 1;
    settings().autosave = 1;
    // With autosave on nothing would be lost, so no alert comes.
    window->doCommand(CMD_EXIT);
    EXPECT_EQ(window->running, 0) << "quits at once";
    EXPECT_EQ(window->topDialog(), nullptr);

    window->running = 1;
    settings().autosave = 0;
    window->doCommand(CMD_EXIT);
    auto* alert = dynamic_cast<IAlert*>(window->topDialog());
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->text, "Quit the game?");
    EXPECT_EQ(window->receiver, alert);
    EXPECT_EQ(alert->backgroundColour, BLUE);
    // The alert opens fully on the ticks; with ticks alone it only waits.
    test::tickThrough(*window);
    EXPECT_EQ(window->running, 1) << "only Ok quits";
    // Return takes Ok, which has the focus; the ticks then close the alert and the window quits.
    window->onKeyDown(keysym(KEY_ENTER));
    test::tickThrough(*window, 12);
    EXPECT_EQ(window->topDialog(), nullptr);
    EXPECT_EQ(window->running, 0);
}

TEST_F(ShellWindow, AChosenLanguageReachesEveryLaterScreenAndTheSettingsFile) {
    open();
    game().gameMode = MODE_PLAYING;
    window->doCommand(CMD_LANGUAGE);
    auto* choice = dynamic_cast<IChooseLanguageWnd*>(window->topDialog());
    ASSERT_NE(choice, nullptr);
    // Ticks until the chooser is open and takes keys.
    test::tickThrough(*window);
    // French, then Ok.
    window->onKeyDown(keysym(KEY_LEFT));
    window->onKeyUp(keysym(KEY_LEFT));
    window->onKeyDown(keysym(KEY_SPACE));
    window->onKeyUp(keysym(KEY_SPACE));
    window->onKeyDown(keysym(KEY_ENTER));
    // Fourteen ticks close the chooser and pop it, back to the game.
    test::tickThrough(*window, 14);
    ASSERT_EQ(window->topDialog(), nullptr);
    EXPECT_EQ(window->receiver, window->game);

    window->onKeyDown(keysym(KEY_ESCAPE));
    auto* menu = dynamic_cast<GMenuWnd*>(window->topDialog());
    ASSERT_NE(menu, nullptr);
    // Menu entry 1 is New game, now in French.
    EXPECT_STREQ(menu->controls->items[1]->text, "Nouveau jeu") << "the menu reopened speaks French";
    // The menu opens fully, Escape closes it, and twelve ticks clear it before Exit.
    test::tickThrough(*window);
    window->onKeyDown(keysym(KEY_ESCAPE));
    test::tickThrough(*window, 12);
    // Autosave is off by default, so exit asks first, now in French.
    window->doCommand(CMD_EXIT);
    auto* alert = dynamic_cast<IAlert*>(window->topDialog());
    ASSERT_NE(alert, nullptr);
    EXPECT_STREQ(alert->text, "Quitter le jeu?");

    // The chosen language is written with the settings at exit.
    window->onDestroy();
    GSettings written;
    ASSERT_TRUE(readSettings(written));
    EXPECT_EQ(written.language, LANGUAGE_FRENCH);
}

TEST_F(ShellWindow, HelpOpensOnTheFirstPageAndClosesBackToTheGame) {
    open();
    game().gameMode = MODE_PLAYING;
    EXPECT_EQ(window->doCommand(CMD_HELP), 1) << "the game's Help button pauses the match on this answer";
    auto* help = dynamic_cast<IHelpWnd*>(window->topDialog());
    ASSERT_NE(help, nullptr);
    // Help closes with no command, so the match is only resumed.
    EXPECT_EQ(help->resultCommand, CMD_NONE);
    EXPECT_STREQ(help->titleFrame->text, "Help");
    test::tickThrough(*window);
    log.clear();
    window->onKeyDown(keysym(KEY_ESCAPE));
    // At most twelve ticks for the closing; the loop stops once help is popped.
    for (int i = 0; i < 12 && window->topDialog(); ++i) window->onTick(30);
    EXPECT_EQ(window->topDialog(), nullptr);
    EXPECT_EQ(window->receiver, window->game);
    EXPECT_EQ(log, (Log{"resume", "command 0"})) << "nothing but the empty command runs";
}

namespace {

// A finished match left before its best-results check, by each way out.
class LeftResult : public RealGameWindow {
protected:
    // How the finished match is left: the session ends on it; a press ends the match and then the
    // session ends; the menu's Demo; the menu's New game; or Pick game's Ok.
    enum Way { SESSION_END, GAME_OVER_END, MENU_DEMO, MENU_NEW_GAME, PICK_GAME_OK };

    // A fresh per-user folder, the settings of the case, and a match on its
    // result screen: won 5:0 by the human, or (a World Cup in its second
    // stage) lost with the total of the first stage standing.
    void finishMatch(uint8_t level, uint8_t side, const char* remembered, bool humanWins) {
        // A fresh per-user folder for every case, so no table or file of an earlier case carries
        // over.
        textCopy(userDirectory, test::temporaryDirectory().c_str());
        openReal();
        settings().level = level;
        settings().humanSide = side;
        textCopy(settings().playerName, remembered);
        // A new game at the chosen level and side.
        window->doCommand(CMD_NEW_GAME);
        if (level == LEVEL_WORLD_CUP) {
            // A second stage with 5000 already earned, so a lost match still has a total.
            match->stage = 1;
            settings().totalScore = 5000;
        }
        (humanWins ? match->humanHead : match->computerHead)->score = 5;
        // The winner has reached 5 and the match is set over; one tick lets it show its result.
        match->setState(MATCH_OVER);
        tick();
    }
    void tap(uint32_t code) {
        window->onKeyDown(keysym(code));
        window->onKeyUp(keysym(code));
    }
    // Ticks until the dialog has been popped.
    void untilGone(const IInterface* dialog) {
        // Up to 30 ticks for the closing.
        for (int i = 0; i < 30 && window->topDialog() == dialog; ++i) tick();
        ASSERT_NE(window->topDialog(), dialog);
    }
    // Escape opens the menu over the result screen; the entry `down` rows
    // below New game is chosen with Return.
    void chooseFromMenu(int down) {
        window->onKeyDown(keysym(KEY_ESCAPE));
        IInterface* menu = dynamic_cast<GMenuWnd*>(window->topDialog());
        ASSERT_NE(menu, nullptr);
        // Ten ticks let the menu finish opening before it takes keys.
        tick(10);
        // Pressing Down 0 times gives New game, 1 time Pick game, 2 times Demo, as the ways below
        // use them.
        for (int i = 0; i < down; ++i) tap(KEY_DOWN);
        tap(KEY_ENTER);
        untilGone(menu);
    }
    // The alert on top answered with Return (its Ok has the focus).
    void confirm() {
        IInterface* alert = dynamic_cast<IAlert*>(window->topDialog());
        ASSERT_NE(alert, nullptr);
        // The alert gets ten ticks to open before Return.
        tick(10);
        tap(KEY_ENTER);
        untilGone(alert);
    }
    void leave(Way way) {
        switch (way) {
        case SESSION_END: break;
        case GAME_OVER_END:
            window->onPointerDown(100, 420);  // a press ends the match at once
            window->onPointerUp(100, 420);
            ASSERT_EQ(match->mode(), MODE_GAME_OVER);
            break;
        case MENU_DEMO: chooseFromMenu(2); break;
        case MENU_NEW_GAME:
            chooseFromMenu(0);
            // The total at stake asks first.
            if (window->topDialog()) confirm();
            break;
        case PICK_GAME_OK: {
            chooseFromMenu(1);
            auto* pick = dynamic_cast<GPickGameWnd*>(window->topDialog());
            ASSERT_NE(pick, nullptr);
            tick(10);
            // Expert and the right side are checked directly, so Ok takes a level other than the
            // one played.
            pick->checkInGroup(GPickGameWnd::LEVEL_GROUP, LEVEL_EXPERT);
            pick->checkInGroup(GPickGameWnd::SIDE_GROUP, HUMAN_RIGHT);
            tap(KEY_ENTER);
            // The tick after Ok brings up the alert for the total at stake, which confirm answers;
            // then the pick dialog closes.
            tick();
            confirm();
            untilGone(pick);
            ASSERT_EQ(settings().level, LEVEL_EXPERT) << "the choice is taken";
            break;
        }
        }
        // Every way ends the session, and a total not yet entered must be entered there too.
        window->onDestroy();
    }
    static ITop10Table table(uint8_t level) {
        ITop10Table t;
        // Reset first, so a level with no table file reads back as all zeros, as the cases without
        // a stored table expect.
        t.reset(nullptr);
        t.load(USER_FILE_TOP10 + 5 * level);
        return t;
    }
    // Fills the first scores.size() rows with the name Old and the given scores, leaves the rest
    // as reset made them, and saves the result as that level's table.
    static void storeTable(uint8_t level, const std::vector<int32_t>& scores) {
        ITop10Table t;
        t.reset(nullptr);
        for (size_t i = 0; i < scores.size(); ++i) {
            textCopy(t.name[i], "Old");
            t.score[i] = scores[i];
        }
        ASSERT_TRUE(t.save(USER_FILE_TOP10 + 5 * level));
    }
};

}  // namespace

// Every way out of a finished match that its check has not seen enters a
// qualifying total under the remembered name, in the table of the level it
// was played at, as the name entry's Ok would; then what the way out does
// happens. The session's end does so whatever autosave says.
TEST_F(LeftResult, EveryWayOutEntersAQualifyingTotalFirst) {
    // Ten totals of 900000 fill the table, so the total earned does not qualify.
    const std::vector<int32_t> high(10, 900000);
    struct Case {
        const char* name;
        Way way;
        uint8_t autosave, level, side;
        const char* remembered;
        bool humanWins;
        std::vector<int32_t> stored;  // the level's table before; empty: no file
        const char* entered;          // row 1 afterwards; none: the table stays
        uint8_t modeAfter;
    } cases[] = {
        {"the session ends on the result screen", SESSION_END, 1, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, {},
         "Lobbo", MODE_PLAYING},
        {"the same with autosave off", SESSION_END, 0, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, {}, "Lobbo",
         MODE_PLAYING},
        {"the session ends in game over", GAME_OVER_END, 1, LEVEL_MASTER, HUMAN_LEFT, "Lobbo", true, {}, "Lobbo",
         MODE_GAME_OVER},
        {"the menu's Demo", MENU_DEMO, 1, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, {}, "Lobbo", MODE_DEMO},
        {"the menu's New game", MENU_NEW_GAME, 0, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, {}, "Lobbo",
         MODE_PLAYING},
        {"Pick game's Ok, another level", PICK_GAME_OK, 0, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, {}, "Lobbo",
         MODE_PLAYING},
        {"a World Cup lost in its second stage", SESSION_END, 1, LEVEL_WORLD_CUP, HUMAN_RIGHT, "Lobbo", false, {},
         "Lobbo", MODE_PLAYING},
        {"no remembered name", SESSION_END, 0, LEVEL_NOVICE, HUMAN_RIGHT, "", true, {}, "Anonymous", MODE_PLAYING},
        {"a two-player match", SESSION_END, 0, LEVEL_NOVICE, HUMAN_TWO_PLAYER, "Lobbo", true, {}, nullptr,
         MODE_PLAYING},
        {"a total that does not qualify", MENU_NEW_GAME, 0, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true, high, nullptr,
         MODE_PLAYING},
        // Not entered at Novice, and not where Pick game goes either.
        {"Pick game's Ok from a total that does not qualify", PICK_GAME_OK, 0, LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo",
         true, high, nullptr, MODE_PLAYING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishMatch(c.level, c.side, c.remembered, c.humanWins);
        // Autosave is set after the match is over, so it has this value at the exit.
        settings().autosave = c.autosave;
        if (!c.stored.empty()) storeTable(c.level, c.stored);
        // The total the finished match earned, more than 15 in every case.
        const int32_t total = settings().totalScore;
        ASSERT_GT(total, 15);
        ASSERT_EQ(window->resources->result.state, RESULT_FINISHED);
        leave(c.way);

        EXPECT_EQ(match->mode(), c.modeAfter);
        // Only the two ways that end the session leave the match finished; the others start a
        // match or the demo.
        const bool finished = match->mode() == MODE_GAME_OVER || match->state == MATCH_OVER;
        EXPECT_EQ(finished, c.way == SESSION_END || c.way == GAME_OVER_END) << "a match or the demo runs";
        const ITop10Table t = table(c.level);
        if (c.entered) {
            EXPECT_STREQ(t.name[0], c.entered);
            EXPECT_EQ(t.score[0], total);
            EXPECT_EQ(t.score[1], 0) << "entered once";
        } else {
            EXPECT_EQ(t.score[0], c.stored.empty() ? 0 : c.stored[0]) << "the table stays";
            EXPECT_EQ(t.score[9], c.stored.empty() ? 0 : c.stored[9]);
        }
        EXPECT_EQ(table(LEVEL_EXPERT).score[0], c.level == LEVEL_EXPERT ? t.score[0] : 0)
            << "nothing reaches the table of the level picked next";
        GSettings written;
        ASSERT_TRUE(readSettings(written));
        EXPECT_STREQ(written.playerName, c.remembered) << "the name stays remembered";
        EXPECT_EQ(written.totalScore, 0) << "the total is spent";
        EXPECT_FALSE(window->exitSaveFailed);
        window.reset();
    }
}

// The check has run and its keyboard is open: its own Cancel enters
// nothing, also when the new match it starts would otherwise enter it.
TEST_F(LeftResult, ACancelledNameEntryStillEntersNothing) {
    finishMatch(LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true);
    // A press ends the match. The next tick runs the check, which opens the name keyboard for a
    // qualifying total.
    window->onPointerDown(100, 420);
    tick();  // the check
    IInterface* keyboard = window->topDialog();
    ASSERT_NE(keyboard, nullptr);
    // Ten ticks for the keyboard to open, then Escape cancels it.
    tick(10);
    tap(KEY_ESCAPE);
    untilGone(keyboard);
    EXPECT_EQ(match->mode(), MODE_PLAYING);
    // The new match after the cancel enters nothing either.
    EXPECT_EQ(table(LEVEL_NOVICE).score[0], 0);
}

// main ends with status 1 when a save at exit failed, and only then; a game
// without a per-user folder was never to keep anything.
TEST_F(LeftResult, AFailedSaveAtExitIsNoted) {
    enum Fault { NONE, ALL_SAVES, TABLE_FILE, MATCH_FILE, NO_FOLDER };
    struct Case {
        const char* name;
        Fault fault;
        bool finished;  // on the result screen of a qualifying match, else playing
        // failed is what exitSaveFailed must read after the exit.
        bool failed;
    } cases[] = {
        {"nothing fails", NONE, true, false},
        {"every save fails (a full disk)", ALL_SAVES, false, true},
        {"the table entered at exit", TABLE_FILE, true, true},
        {"the finished match's file cannot go", MATCH_FILE, true, true},
        {"the running match cannot be saved", MATCH_FILE, false, true},
        {"no per-user folder", NO_FOLDER, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finishMatch(LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true);
        settings().autosave = 1;
        // A new match over the result, so a running match is there to save at exit.
        if (!c.finished) {
            window->doCommand(CMD_NEW_GAME);
            tick();
        }
        // A folder where the file belongs: neither renamed over nor removed.
        auto blockFile = [](int n) { std::filesystem::create_directories(test::UserFiles::path(n) + "/x"); };
        if (c.fault == TABLE_FILE) blockFile(USER_FILE_TOP10 + 5 * LEVEL_NOVICE);
        if (c.fault == MATCH_FILE) blockFile(USER_FILE_AUTOSAVE);
        // An empty userDirectory means no per-user folder, so nothing is due to be saved and no
        // failure is noted.
        if (c.fault == NO_FOLDER) userDirectory[0] = 0;
        {
            // SavesFail lives only around onDestroy, so every save at exit fails and no save after
            // it.
            std::optional<test::SavesFail> full;
            if (c.fault == ALL_SAVES) full.emplace();
            window->onDestroy();
        }
        EXPECT_EQ(window->exitSaveFailed, c.failed);
        GSettings written;
        // The settings reach their file unless every save fails or there is no folder; a blocked
        // table or match file does not stop them.
        EXPECT_EQ(readSettings(written), c.fault != ALL_SAVES && c.fault != NO_FOLDER) << "the settings";
        window.reset();
    }
}

// The level's table cannot be written at the name entry's Ok (a folder
// stands in its place): the table shows what its file holds, the total is
// spent from the match, and the entry is tried again at exit: entered once
// when the table can be written then, a failed save when it still cannot.
TEST_F(LeftResult, AnEntryThatCannotBeWrittenAtOkIsTriedAgainAtExit) {
    for (const bool freedBeforeExit : {true, false}) {
        SCOPED_TRACE(freedBeforeExit ? "the folder goes before the exit" : "the folder stays");
        finishMatch(LEVEL_NOVICE, HUMAN_RIGHT, "Lobbo", true);
        const int32_t total = settings().totalScore;
        const std::string file = test::UserFiles::path(USER_FILE_TOP10 + 5 * LEVEL_NOVICE);
        // A folder with a child stands at the table's path before the check.
        std::filesystem::create_directories(file + "/x");
        window->onPointerDown(100, 420);  // the match ends at once; the check runs next
        window->onPointerUp(100, 420);
        tick();
        IInterface* keyboard = window->topDialog();
        ASSERT_NE(dynamic_cast<IKeyboardWnd*>(keyboard), nullptr);
        tick(10);
        // The typed characters replace the remembered name.
        for (const char* c = "Ace"; *c; ++c) window->onChar(*c);  // over the remembered name
        tap(KEY_ENTER);
        untilGone(keyboard);
        ASSERT_NE(dynamic_cast<ITop10Wnd*>(window->topDialog()), nullptr) << "the table is shown";
        EXPECT_EQ(settings().totalScore, 0);
        EXPECT_STREQ(settings().playerName, "Ace") << "the name is remembered";

        // Clearing the path before exit lets the entry tried again go through.
        if (freedBeforeExit) std::filesystem::remove_all(file);
        window->onDestroy();
        // At exit the entry is tried again; it either writes the table or notes the failure.
        EXPECT_EQ(window->exitSaveFailed, !freedBeforeExit);
        if (freedBeforeExit) {
            const ITop10Table t = table(LEVEL_NOVICE);
            EXPECT_STREQ(t.name[0], "Ace");
            EXPECT_EQ(t.score[0], total);
            EXPECT_EQ(t.score[1], 0) << "entered once";
        } else {
            EXPECT_TRUE(std::filesystem::is_directory(file)) << "nothing is written over it";
        }
        GSettings written;
        ASSERT_TRUE(readSettings(written)) << "the other saves run";
        EXPECT_STREQ(written.playerName, "Ace");
        window.reset();
        // The blocking folder is cleared after each pass.
        std::filesystem::remove_all(file);
    }
}

// A match resumed from file 0 and played to its end takes file 0 with it as
// it ends, so that no later start can resume it, whatever autosave says at
// the exit.
TEST_F(LeftResult, AResumedMatchPlayedToItsEndLeavesNoSavedMatch) {
    for (const uint8_t autosaveAtExit : {1, 0}) {
        SCOPED_TRACE(autosaveAtExit ? "autosave on at the exit" : "autosave turned off on the result screen");
        // A fresh folder per pass; file 0 then holds a match at 4 for Start to resume.
        textCopy(userDirectory, test::temporaryDirectory().c_str());
        writeSavedMatch(4);
        uint8_t bytes[GMatchRecord::RECORD_SIZE];
        openReal();
        settings().autosave = 1;
        window->doCommand(CMD_START);
        ASSERT_EQ(match->leftHead->score, 4) << "resumed";
        // One tick of the resumed match, before it ends with the computer at 5.
        tick();
        match->computerHead->score = 5;
        match->setState(MATCH_OVER);
        EXPECT_FALSE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE)) << "gone as the match ends";
        // Autosave is changed on the result screen; by then the file is gone either way.
        settings().autosave = autosaveAtExit;
        window->onDestroy();
        EXPECT_FALSE(loadUserFile(USER_FILE_AUTOSAVE, bytes, GMatchRecord::RECORD_SIZE));
        EXPECT_FALSE(window->exitSaveFailed);
        window.reset();
    }
}
