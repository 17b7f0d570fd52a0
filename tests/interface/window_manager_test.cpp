/*
 * Tests the window manager. It keeps a stack of at most five dialogs that take the input away from
 * the game. A tick pops a closed dialog and runs the low byte of its command unless it was
 * cancelled. Events go unchanged to the current receiver, and the manager handles its own
 * commands, asking confirmation questions through makeAlert. The Manager fixture builds a
 * RecordingGame that logs each call into a shared Log, focuses it, then clears the log and the
 * command list, so every test starts with the game as receiver. Tests that need no game or a
 * special alert maker build their own manager.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/commands.h"
#include "interface/alert_kind.h"
#include "interface/window_manager.h"
#include "match/settings.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::RecordingGame;
using test::TestDialog;
using test::TestWndManager;
using Log = std::vector<std::string>;

namespace {

// Painted over the whole surface before a pop, so any pixel that differs afterwards was redrawn.
constexpr uint32_t SENTINEL = 0x123456;
// Set as the game's background with fillBackground on, so a redraw of the game puts this colour at
// (320, 220) inside SMALL.
constexpr uint32_t GAME_BLUE = 0x3098F8;
// Corners are inclusive: WHOLE is the full 640 x 480 surface and SMALL a 40 x 40 square near its
// middle.
const ORect WHOLE(0, 0, 639, 479);
const ORect SMALL(300, 200, 339, 239);

struct Manager : ::testing::Test {
    Log log;  // outlives the manager, which deletes the game that writes here
    TestWndManager manager;
    RecordingGame* game = nullptr;

    Manager() {
        game = RecordingGame::create(&manager, &log);
        game->backgroundColour = GAME_BLUE;
        game->fillBackground = 1;
        manager.game = game;
        manager.log = &log;
        // Makes the game the receiver. The log and commands are then cleared so the setup's own
        // calls do not show in any test.
        manager.doCommand(CMD_FOCUS_GAME);
        log.clear();
        manager.commands.clear();
    }

    // A dialog with its title bar, already finished.
    TestDialog* closed(int16_t command, uint8_t cancelled) {
        TestDialog* d = TestDialog::create(&manager, SMALL, [](TestDialog& t) {
            t.add(IWinFrame::create(t.theme(), 1), SMALL, "T", CONTROL_DISABLED);
        }, command);
        // Cancelled and set to DIALOG_CLOSED before it is pushed, so the next tick or popDialog
        // removes it at once.
        d->cancelled = cancelled;
        d->setState(DIALOG_CLOSED);
        return d;
    }
    uint32_t at(int x, int y) const { return manager.surface->colourAt(x, y); }
};

TEST_F(Manager, APushedDialogTakesTheInputAndThePictureIsSentWhole) {
    TestDialog* dialog = TestDialog::create(&manager, SMALL, nullptr);
    // The present count is taken before the push, so the test can check that pushing sends exactly
    // one whole-screen picture.
    const int presents = manager.presentCount;
    manager.pushDialog(dialog);
    EXPECT_EQ(manager.receiver, dialog);
    EXPECT_EQ(manager.topDialog(), dialog);
    EXPECT_EQ(dialog->activations, 1);
    EXPECT_EQ(manager.presentCount, presents + 1);
    EXPECT_EQ(manager.lastPresented, WHOLE);
    manager.onTick(30);
    manager.onKeyDown(65);
    EXPECT_EQ(log, Log{}) << "the game hears nothing while a dialog is open";
}

TEST_F(Manager, ADialogClosedWithAResultIsPoppedAndItsLowByteRuns) {
    // Adding 256 sets a bit above the low byte. The log line "command 104" shows that only
    // CMD_OPTIONS itself is run.
    manager.pushDialog(closed(CMD_OPTIONS + 256, 0));
    test::paint(*manager.surface, SENTINEL);
    const int presents = manager.presentCount;
    manager.onTick(30);
    // Popped, the game drawn whole and resumed, then the command; no tick.
    EXPECT_EQ(log, (Log{"resume", "command 104"}));
    EXPECT_EQ(manager.lastCancelled, 0);
    EXPECT_EQ(manager.dialogs->count, 0);
    EXPECT_EQ(manager.receiver, game);
    EXPECT_EQ(at(320, 220), GAME_BLUE);
    EXPECT_EQ(manager.presentCount, presents + 1);
    EXPECT_EQ(manager.lastPresented, WHOLE);
    // A second tick now reaches the game, which shows the game is the receiver again.
    manager.onTick(30);
    EXPECT_EQ(log.back(), "tick");
}

TEST_F(Manager, ACancelledDialogRunsNoCommand) {
    // Starts at 0 so that the 1 read afterwards can only come from this cancelled dialog.
    manager.lastCancelled = 0;
    manager.pushDialog(closed(CMD_OPTIONS, 1));
    // popDialog answers 1 for a removed dialog. CMD_NONE is recorded in place of the cancelled
    // CMD_OPTIONS.
    EXPECT_EQ(manager.popDialog(), 1);
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE});
    EXPECT_EQ(manager.lastCancelled, 1);
}

TEST_F(Manager, PoppingTheTopDialogUncoversTheOneBelow) {
    TestDialog* lower = TestDialog::create(&manager, SMALL, [](TestDialog& t) {
        t.add(IWinFrame::create(t.theme(), 1), SMALL, "T", CONTROL_DISABLED);
    });
    manager.pushDialog(lower);
    // A waiting lower dialog, as the Top 10 window is while its question is open.
    lower->setState(DIALOG_WAITING);
    manager.pushDialog(closed(CMD_NONE, 0));
    test::paint(*manager.surface, SENTINEL);
    manager.onTick(30);
    EXPECT_EQ(manager.receiver, lower);
    EXPECT_EQ(manager.lastCancelled, 0) << "the waiting dialog reads the answer";
    // The corner pixel must be the frame's shaded colour rather than SENTINEL, which shows the
    // lower dialog was drawn again.
    EXPECT_EQ(at(SMALL.left, SMALL.top), shadeColour(0x4040FF, 96)) << "its controls are drawn again";
    EXPECT_EQ(log, Log{"command 0"}) << "the game is neither drawn nor resumed";
}

TEST_F(Manager, AFullStackRefusesAndDeletesTheSixthDialog) {
    // Five pushes fill the stack to the capacity checked in ManagerCreate.
    for (int i = 0; i < 5; ++i) manager.pushDialog(TestDialog::create(&manager, SMALL, nullptr));
    IInterface* fifth = manager.topDialog();
    bool deleted = false;
    TestDialog* sixth = TestDialog::create(&manager, SMALL, nullptr);
    sixth->deleted = &deleted;
    const int presents = manager.presentCount;
    // The refused sixth dialog is deleted, and its deleted flag is set on the way out. The
    // receiver and the present count stay as they were.
    manager.pushDialog(sixth);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(manager.dialogs->count, 5);
    EXPECT_EQ(manager.receiver, fifth);
    EXPECT_EQ(manager.presentCount, presents);
}

TEST_F(Manager, PoppingAnEmptyStackDoesNothing) {
    EXPECT_EQ(manager.popDialog(), 0);
    EXPECT_EQ(manager.commands, std::vector<int>{});
    EXPECT_EQ(manager.receiver, game);
}

TEST_F(Manager, ForwardersPassEventsUnchangedToTheReceiver) {
    // Values outside the screen and a negative character pass through unaltered. The log prints
    // keys in decimal, so 0xFF1B reads 65307 and 0x61 reads 97.
    manager.onPointerDown(-5, 700);
    manager.onPointerAux(1, 2);
    manager.onPointerUp(3, 4);
    manager.onPointerMove(5, 6);
    manager.onKeyDown(0xFF1B);
    manager.onKeyUp(0x61);
    manager.onChar(-3);
    manager.onTick(30);
    EXPECT_EQ(log, (Log{"pointerDown -5,700", "pointerAux 1,2", "pointerUp 3,4", "pointerMove 5,6", "keyDown 65307",
                        "keyUp 97", "char -3", "tick"}));
    log.clear();
    // With no receiver every event is dropped, ticks included.
    manager.receiver = nullptr;
    manager.onPointerDown(1, 1);
    manager.onKeyDown(1);
    manager.onTick(30);
    EXPECT_EQ(log, Log{});
}

TEST_F(Manager, CommandsOfTheWindowManager) {
    const struct {
        int command;
        int answer;
        Log calls;
    } cases[] = {
        {CMD_NONE, 1, {}},
        {CMD_NEW_GAME, 1, {"newGame"}},
        {CMD_NEW_GAME + 256, 1, {"newGame"}},
        {CMD_DEMO, 1, {"saveMatch 10000", "startDemo"}},
        {CMD_APPLY_OPTIONS, 1, {"applyOptions"}},
        {6, 0, {}},
        {7, 0, {}},
        {12, 0, {}},
        {CMD_OPTIONS, 0, {}},
        {255, 0, {}},
    };
    for (const auto& c : cases) {
        log.clear();
        // The qualified call runs IWndManager's own doCommand without virtual dispatch.
        // CMD_NEW_GAME + 256 acts as CMD_NEW_GAME, and CMD_DEMO saves the match before starting
        // the demo. The numbered commands and CMD_OPTIONS answer 0 with no calls.
        EXPECT_EQ(manager.IWndManager::doCommand(c.command), c.answer) << c.command;
        EXPECT_EQ(log, c.calls) << c.command;
    }
}

TEST_F(Manager, FocusGameAndQuit) {
    manager.pushDialog(TestDialog::create(&manager, SMALL, nullptr));
    // Focusing the game gives it the input even while a dialog is still on the stack.
    manager.doCommand(CMD_FOCUS_GAME);
    EXPECT_EQ(manager.receiver, game);
    manager.running = 1;
    EXPECT_EQ(manager.doCommand(CMD_QUIT), 1);
    EXPECT_EQ(manager.running, 0);
}

TEST_F(Manager, CommandsWithoutAGameDoNothing) {
    manager.game = nullptr;
    for (int c : {CMD_NEW_GAME, CMD_DEMO, CMD_APPLY_OPTIONS, CMD_FOCUS_GAME}) EXPECT_EQ(manager.doCommand(c), 1);
    EXPECT_EQ(manager.receiver, nullptr);
    EXPECT_EQ(log.size(), 4u) << "only the commands themselves";
    // Restored so that the manager still deletes the game when the fixture ends, as the note on
    // log requires.
    manager.game = game;
}

TEST_F(Manager, ExitWithAutosaveOnQuitsAtOnce) {
    // With autosave on, Exit asks nothing: no dialog is pushed and CMD_QUIT follows CMD_EXIT
    // directly.
    manager.resources->settings->autosave = 1;
    manager.running = 1;
    EXPECT_EQ(manager.doCommand(CMD_EXIT), 1);
    EXPECT_EQ(manager.running, 0);
    EXPECT_EQ(manager.dialogs->count, 0);
    EXPECT_EQ(manager.commands, (std::vector<int>{CMD_EXIT, CMD_QUIT}));
}

// Without an alert dialog a question is never answered Ok.
TEST(ManagerAlerts, AQuestionThatCannotBeAskedCountsAsCancelled) {
    Log log;
    test::SilentManager manager;
    manager.log = &log;
    // Autosave off sends CMD_EXIT down the asking path, like the three other question commands.
    manager.resources->settings->autosave = 0;
    manager.running = 1;
    for (int c : {CMD_EXIT, CMD_CONFIRM_NEW_GAME, CMD_ASK_NEW_GAME, CMD_ASK_CLEAR}) {
        // Reset on each pass, so every 1 read afterwards comes from that pass's command.
        manager.lastCancelled = 0;
        EXPECT_EQ(manager.doCommand(c), 1);
        EXPECT_EQ(manager.lastCancelled, 1) << c;
    }
    // Exit's unasked question counts as Cancel, so running stays 1.
    EXPECT_EQ(manager.running, 1);
    EXPECT_EQ(manager.dialogs->count, 0);
    EXPECT_EQ(log, (Log{"command 11", "command 8", "command 9", "command 10"}));
}

// A window manager that can make alerts: test dialogs that remember what
// they were asked.
class AlertingManager : public TestWndManager {
public:
    struct Asked {
        std::string title, text;
        int kind, command;
    };
    std::vector<Asked> asked;

    // Records each question and returns a SMALL test dialog that carries the alert's command. A
    // closed alert therefore runs that command like any other dialog.
    IInterface* makeAlert(const char* title, const char* text, uint8_t kind, int command) override {
        asked.push_back({title, text, kind, command});
        return TestDialog::create(this, SMALL, nullptr, int16_t(command));
    }
};

TEST(ManagerAlerts, ConfirmationCommandsAskTheirQuestions) {
    const struct {
        int command;
        const char *title, *text;
        int result;
    } cases[] = {
        {CMD_CONFIRM_NEW_GAME, "Confirm", "Start new game?", CMD_NEW_GAME},
        {CMD_ASK_NEW_GAME, "Confirm", "Start new game?", CMD_NONE},
        {CMD_ASK_CLEAR, "Clear", "Are you sure?", CMD_NONE},
        {CMD_EXIT, "Exit", "Quit the game?", CMD_QUIT},
    };
    for (const auto& c : cases) {
        // A fresh manager per case, so the stack holds only this case's alert.
        AlertingManager manager;
        EXPECT_EQ(manager.doCommand(c.command), 1);
        ASSERT_EQ(manager.asked.size(), 1u) << c.command;
        EXPECT_EQ(manager.asked[0].title, c.title);
        EXPECT_EQ(manager.asked[0].text, c.text);
        EXPECT_EQ(manager.asked[0].kind, ALERT_OK_CANCEL);
        EXPECT_EQ(manager.asked[0].command, c.result);
        EXPECT_EQ(manager.dialogs->count, 1);
        EXPECT_EQ(manager.receiver, manager.topDialog());
    }
}

TEST(ManagerAlerts, OnlyOkOfTheExitQuestionQuits) {
    // Cancelled comes first: Cancel leaves running at 1, and Ok runs CMD_QUIT, which clears it.
    for (uint8_t cancelled : {1, 0}) {
        AlertingManager manager;
        manager.running = 1;
        manager.doCommand(CMD_EXIT);
        IInterface* alert = manager.topDialog();
        alert->cancelled = cancelled;
        alert->setState(DIALOG_CLOSED);
        manager.onTick(30);
        EXPECT_EQ(manager.running, cancelled) << "cancelled " << int(cancelled);
        EXPECT_EQ(manager.lastCancelled, cancelled);
    }
}

// The game goes before the lists and the bank its sprites point into, and
// every dialog still open goes with the manager.
TEST(ManagerTeardown, DeletesEverythingWithoutTouchingFreedObjects) {
    Log log;
    bool lowerDeleted = false, upperDeleted = false;
    auto* manager = new TestWndManager;
    RecordingGame* game = RecordingGame::create(manager, &log);
    manager->game = game;
    // Runs while the game is destroyed and records what it can still reach: the clip list already
    // empty, image 0 of the bank still 4 wide, and both dialogs still on the stack.
    game->onDestroyed = [&](RecordingGame& g) {
        log.push_back("clips " + std::to_string(g.clips->count) + ", image 0 " +
                      std::to_string(g.bank->width(0)) + ", dialogs " + std::to_string(manager->dialogs->count));
    };
    TestDialog* lower = TestDialog::create(manager, SMALL, nullptr);
    TestDialog* upper = TestDialog::create(manager, SMALL, nullptr);
    lower->deleted = &lowerDeleted;
    upper->deleted = &upperDeleted;
    manager->pushDialog(lower);
    manager->pushDialog(upper);
    delete manager;
    EXPECT_EQ(log, (Log{"clips 0, image 0 4, dialogs 2", "deleted"}));
    EXPECT_TRUE(lowerDeleted);
    EXPECT_TRUE(upperDeleted);
}

TEST(ManagerTeardown, AManagerThatNeverOpenedHasNothingToFree) {
    // A bare IWndManager: lastCancelled starts at 1, and popping, pushing null, ticking and key
    // events must all pass without effect before the delete.
    auto* manager = new IWndManager;
    EXPECT_EQ(manager->lastCancelled, 1);
    EXPECT_EQ(manager->popDialog(), 0);
    manager->pushDialog(nullptr);
    manager->onTick(30);
    manager->onKeyDown(1);
    delete manager;
}

TEST(ManagerCreate, SharedObjectsHaveTheirCapacities) {
    TestWndManager manager;
    EXPECT_EQ(manager.clipList()->capacity, 2000);
    EXPECT_EQ(manager.rectList()->capacity, 2000);
    EXPECT_EQ(manager.dialogStack()->capacity, 5);
    EXPECT_EQ(manager.clipList()->count + manager.rectList()->count + manager.dialogStack()->count, 0);
    ASSERT_NE(manager.resources, nullptr);
    EXPECT_NE(manager.resources->language, nullptr);
    // The theme draws from the very bank the manager returns from resourceBank().
    EXPECT_EQ(manager.resources->theme->bank, manager.resourceBank());
}

}  // namespace
