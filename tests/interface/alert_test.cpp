// The alert on the synthetic font ("Ok" is 10 wide, "Cancel" 29, so a
// button is 49), pushed and answered through a headless window manager:
// the geometry of each kind, the keys, Space and the pointer, and the
// window manager's question protocol end to end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/commands.h"
#include "interface/alert.h"
#include "interface/alert_kind.h"
#include "interface/language.h"
#include "match/settings.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::RecordingGame;
using test::TestDialog;
using test::TestWndManager;
using Log = std::vector<std::string>;

namespace {

// "Exit" over "Quit the game?" (76 wide): 2 x 49 + 40 = 138 wide, centred.
const ORect EXIT_ALERT(251, 182, 388, 297);
// Each button is 49 by 32 and they share the row 255 to 286. The pair starts 15 pixels in from the
// alert's left edge with a 9-pixel gap between them. A lone button spans 295 to 343, the same
// middle as the alert's 251 to 388.
const ORect OK_OF_TWO(266, 255, 314, 286), CANCEL_OF_TWO(324, 255, 372, 286), ONLY_BUTTON(295, 255, 343, 286);
// The message label is exactly the text's 76 pixels wide and 13 tall, centred on the same column
// as the alert.
const ORect MESSAGE(282, 221, 357, 233);
// In the case tables, this all-zero rectangle marks a button that the kind should not have.
const ORect NONE(0, 0, 0, 0);

// Each test gets a fresh headless manager with a recording game as the receiver. The log collects
// the names of the calls the game hears, which heard() searches.
struct Alerts : ::testing::Test {
    Log log;
    TestWndManager manager;
    RecordingGame* game = nullptr;

    // The game is made the receiver through CMD_FOCUS_GAME. The log and the command record are
    // then emptied, so the setup's own calls and commands never show up in a test's expectations.
    Alerts() {
        game = RecordingGame::create(&manager, &log);
        manager.game = game;
        manager.doCommand(CMD_FOCUS_GAME);
        log.clear();
        manager.commands.clear();
    }

    // This is null both when no dialog is pushed and when the top one is not an alert, so one
    // check covers either case.
    IAlert* top() const { return dynamic_cast<IAlert*>(manager.topDialog()); }
    // Pushes an alert built step by step, as its factory does, so that a
    // test can choose the first focus (-1: the alert's own choice).
    IAlert* show(uint8_t kind, int defaultOk = -1, const char* title = "Exit", const char* text = "Quit the game?",
                 int command = CMD_NEW_GAME) {
        IAlert* alert = new IAlert;
        if (defaultOk >= 0) alert->defaultOk = uint8_t(defaultOk);
        // The texts and kind go in before init. By the time the push returns, the rectangle is
        // already final: HeightIsFixedAndWidthFollowsTheLongestPart reads it without a single
        // tick.
        alert->setTexts(title, text, kind);
        alert->init(&manager, int16_t(command));
        manager.pushDialog(alert);
        return alert;
    }
    // Runs the opening to its end so that the alert takes input.
    void open() { test::tickThrough(manager); }
    // Ticks until the top dialog has been popped; false when it never is.
    bool finish() {
        // This is the dialog count before ticking. A drop below it means the alert was popped. The
        // dialog tests show that takes ten closing ticks plus one for the pop, well inside the 40
        // allowed here.
        const int count = manager.dialogs->count;
        for (int i = 0; i < 40; ++i) {
            manager.onTick(30);
            if (manager.dialogs->count < count) return true;
        }
        return false;
    }
    void press(uint32_t code) { manager.onKeyDown(keysym(code)); }
    void release(uint32_t code) { manager.onKeyUp(keysym(code)); }
    void tap(uint32_t code) { press(code), release(code); }
    bool heard(const std::string& call) const { return std::find(log.begin(), log.end(), call) != log.end(); }
    // Reads one pixel of the manager's surface, for the drawing checks.
    uint32_t at(int x, int y) const { return manager.surface->colourAt(x, y); }
};

// Every kind is laid out in the same 138 by 116 rectangle, even those with one button. The table
// gives which buttons exist and where, which takes the first focus, and how many controls there
// are: frame and message plus one per button.
TEST_F(Alerts, ButtonsOfEachKind) {
    // All the geometry below rests on this width in the synthetic font; if it changed, every
    // rectangle in the file would move.
    ASSERT_EQ(manager.theme().textWidth("Quit the game?"), 76);
    // With defaultOk at -1 the alert chooses, and it picks Ok when it has one. A value of 0 puts
    // the first focus on Cancel, and 1 puts it on Ok.
    const struct {
        uint8_t kind;
        int defaultOk;
        ORect ok, cancel;
        bool okFocused;
        int controls;
    } cases[] = {
        {ALERT_OK_CANCEL, -1, OK_OF_TWO, CANCEL_OF_TWO, true, 4},
        {ALERT_OK_CANCEL, 0, OK_OF_TWO, CANCEL_OF_TWO, false, 4},
        {ALERT_OK_CANCEL, 1, OK_OF_TWO, CANCEL_OF_TWO, true, 4},
        {ALERT_OK, -1, ONLY_BUTTON, NONE, true, 3},
        {ALERT_CANCEL, -1, NONE, ONLY_BUTTON, false, 3},
        // An unknown kind is shown with Ok, so that it can be answered.
        {7, -1, ONLY_BUTTON, NONE, true, 3},
    };
    // Each case is shown, opened and popped again, so every alert starts on an empty dialog stack.
    for (const auto& c : cases) {
        IAlert* alert = show(c.kind, c.defaultOk);
        open();
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", defaultOk " << c.defaultOk);
        EXPECT_EQ(alert->rect, EXIT_ALERT);
        ASSERT_EQ(alert->controls->count, c.controls);
        // The title frame and message come first and are disabled, so the focus never lands on
        // them. Ok, when present, is item 2, and Cancel is always the last item.
        EXPECT_EQ(alert->controls->items[0], alert->titleFrame);
        EXPECT_EQ(alert->titleFrame->rect, EXIT_ALERT);
        EXPECT_STREQ(alert->titleFrame->text, "Exit");
        EXPECT_EQ(alert->controls->items[1], alert->textLabel);
        EXPECT_EQ(alert->textLabel->rect, MESSAGE);
        EXPECT_STREQ(alert->textLabel->text, "Quit the game?");
        EXPECT_EQ(alert->titleFrame->state, CONTROL_DISABLED);
        EXPECT_EQ(alert->textLabel->state, CONTROL_DISABLED);
        if (c.ok == NONE) {
            EXPECT_EQ(alert->okButton, nullptr);
        } else {
            ASSERT_NE(alert->okButton, nullptr);
            EXPECT_EQ(alert->controls->items[2], alert->okButton);
            EXPECT_EQ(alert->okButton->rect, c.ok);
            EXPECT_STREQ(alert->okButton->text, "Ok");
        }
        if (c.cancel == NONE) {
            EXPECT_EQ(alert->cancelButton, nullptr);
        } else {
            ASSERT_NE(alert->cancelButton, nullptr);
            EXPECT_EQ(alert->controls->items[c.controls - 1], alert->cancelButton);
            EXPECT_EQ(alert->cancelButton->rect, c.cancel);
            EXPECT_STREQ(alert->cancelButton->text, "Cancel");
        }
        // focusIndex counts over the whole control list, so it is compared through items rather
        // than as a bare number; for the second case it points at Cancel, index 3.
        IButton* focused = c.okFocused ? alert->okButton : alert->cancelButton;
        EXPECT_EQ(alert->controls->items[alert->focusIndex], focused);
        EXPECT_EQ(focused->state, CONTROL_FOCUSED);
        manager.popDialog();
    }
}

// The width is the largest of 138 (two buttons plus 40), the title plus 20 and the message plus
// 40, capped at 636 and centred; the height never changes. For example, the doubled message gives
// 164 + 40 = 204, which spans 218 to 421.
TEST_F(Alerts, HeightIsFixedAndWidthFollowsTheLongestPart) {
    const std::string twice = "Quit the game? Quit the game?";  // 164 wide
    const std::string wide(70, 'W');                              // 700 wide
    const struct {
        std::string title, text;
        ORect rect;
    } cases[] = {
        {"Exit", "Quit the game?", EXIT_ALERT},
        {"", "", EXIT_ALERT},                                  // the two buttons
        {twice, "Ok", ORect(228, 182, 411, 297)},             // the title + 20
        {"Exit", twice, ORect(218, 182, 421, 297)},           // the message + 40
        {"Exit", wide, ORect(2, 182, 637, 297)},              // at most the window - 4
    };
    // No ticks are needed here: each rectangle is read straight after the push, and each alert is
    // popped again.
    for (const auto& c : cases) {
        IAlert* alert = show(ALERT_OK_CANCEL, 0, c.title.c_str(), c.text.c_str());
        EXPECT_EQ(alert->rect, c.rect) << c.title << " / " << c.text;
        EXPECT_EQ(alert->rect.bottom - alert->rect.top + 1, 116);
        manager.popDialog();
    }
    // A message wider than the window is centred on the message area and reaches past it.
    IAlert* alert = show(ALERT_OK_CANCEL, 0, "Exit", wide.c_str());
    EXPECT_EQ(alert->textLabel->rect, ORect(-30, 221, 669, 233));
}

// Both texts are kept to 255 characters, in the alert's own copies and in the controls that show
// them, and the frame's capacity matches.
TEST_F(Alerts, TextsLongerThanTheCapacitiesAreCut) {
    const std::string title(300, 'b'), text(400, 'e');
    IAlert* alert = show(ALERT_OK_CANCEL, 0, title.c_str(), text.c_str());
    EXPECT_EQ(std::string(alert->title), title.substr(0, 255));
    EXPECT_EQ(std::string(alert->text), text.substr(0, 255));
    EXPECT_EQ(alert->titleFrame->textCapacity, 255);
    EXPECT_EQ(std::string(alert->titleFrame->text), title.substr(0, 255));
    EXPECT_EQ(std::string(alert->textLabel->text), text.substr(0, 255));
    // Replacing the texts frees the old copies (the sanitizer checks the rest).
    alert->setTexts("a", nullptr, ALERT_OK);
    // A null message is stored as an empty string, and the kind changes along with the texts.
    EXPECT_STREQ(alert->title, "a");
    EXPECT_STREQ(alert->text, "");
    EXPECT_EQ(alert->kind, ALERT_OK);
}

// These are pixel probes for each part. The top-left corner is the normal state colour shaded by
// 96, and the starts of the title and message are in the normal text colour. A point 10 pixels
// inside each button is not the plain background.
TEST_F(Alerts, ItShowsItsTitleMessageAndButtons) {
    show(ALERT_OK_CANCEL);
    open();
    const ITheme& theme = manager.theme();
    EXPECT_EQ(at(EXIT_ALERT.left, EXIT_ALERT.top), shadeColour(theme.stateColour[CONTROL_NORMAL], 96));
    EXPECT_EQ(at(EXIT_ALERT.left + 4, EXIT_ALERT.top + 3), theme.textColour[0][CONTROL_NORMAL]) << "the title";
    EXPECT_EQ(at(MESSAGE.left, MESSAGE.top), theme.textColour[0][CONTROL_NORMAL]) << "the message";
    EXPECT_NE(at(OK_OF_TWO.left + 10, OK_OF_TWO.top + 10), theme.backgroundColour) << "the Ok bevel";
    EXPECT_NE(at(CANCEL_OF_TWO.left + 10, CANCEL_OF_TWO.top + 10), theme.backgroundColour) << "the Cancel bevel";
}

// Return answers Ok and Escape Cancel whichever button has the focus; an
// alert with one button takes both keys as that button.
TEST_F(Alerts, ReturnAndEscapeAnswer) {
    const struct {
        uint8_t kind, defaultOk;
        uint32_t key;
        int cancelled;
    } cases[] = {
        {ALERT_OK_CANCEL, 0, KEY_ENTER, 0},  {ALERT_OK_CANCEL, 1, KEY_ENTER, 0},
        {ALERT_OK_CANCEL, 0, KEY_ESCAPE, 1}, {ALERT_OK_CANCEL, 1, KEY_ESCAPE, 1},
        {ALERT_OK, 0, KEY_ENTER, 0},         {ALERT_OK, 0, KEY_ESCAPE, 0},
        {ALERT_CANCEL, 0, KEY_ENTER, 1},     {ALERT_CANCEL, 0, KEY_ESCAPE, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << ", defaultOk " << int(c.defaultOk) << ", key "
                                        << c.key);
        log.clear();
        manager.commands.clear();
        // lastCancelled starts as the opposite of the expected answer, so the check afterwards
        // proves that the alert wrote it.
        manager.lastCancelled = 1 - c.cancelled;
        show(c.kind, c.defaultOk);
        open();
        tap(c.key);
        ASSERT_TRUE(finish());
        EXPECT_EQ(manager.lastCancelled, c.cancelled);
        // Once the alert is popped, input goes back to the game.
        EXPECT_EQ(manager.receiver, game);
        // The result command runs only after Ok.
        EXPECT_EQ(manager.commands, std::vector<int>{c.cancelled ? CMD_NONE : CMD_NEW_GAME});
        EXPECT_EQ(heard("newGame"), c.cancelled == 0);
    }
}

// The opening lasts ten ticks. A key arriving at tick five is refused with 0 and not kept for
// later: twenty more ticks leave the alert active and unanswered.
TEST_F(Alerts, KeysWaitForTheOpeningToEnd) {
    IAlert* alert = show(ALERT_OK_CANCEL);
    test::tickThrough(manager, 5);
    EXPECT_EQ(alert->onKeyDown(keysym(KEY_ENTER)), 0);
    test::tickThrough(manager, 5);
    EXPECT_EQ(alert->state, DIALOG_ACTIVE);
    test::tickThrough(manager, 20);
    EXPECT_EQ(alert->state, DIALOG_ACTIVE) << "nothing was answered";
    // Once the alert is active, Escape is taken and the alert is closing by the next tick. A
    // cancel is reported through lastCancelled, not through resultCommand.
    EXPECT_EQ(alert->onKeyDown(keysym(KEY_ESCAPE)), 1);
    manager.onTick(30);
    EXPECT_EQ(alert->state, DIALOG_CLOSING);
    EXPECT_EQ(alert->resultCommand, CMD_NEW_GAME) << "the command stays the one it was made with";
}

TEST_F(Alerts, SpaceAndThePointerAnswerTheButtonTheyPress) {
    // Space answers the focused button on its release: Ok, then Cancel
    // after Right has moved the focus.
    for (int toCancel : {0, 1}) {
        // With no defaultOk the focus starts on Ok, so Right moves it to Cancel.
        IAlert* alert = show(ALERT_OK_CANCEL);
        open();
        if (toCancel) tap(KEY_RIGHT);
        // The tick between press and release shows that the press alone does not answer.
        press(KEY_SPACE);
        manager.onTick(30);
        EXPECT_EQ(alert->state, DIALOG_ACTIVE) << "not before the release";
        release(KEY_SPACE);
        ASSERT_TRUE(finish());
        EXPECT_EQ(manager.lastCancelled, toCancel);
    }
    // A click answers the button it lands on.
    for (const ORect& button : {OK_OF_TWO, CANCEL_OF_TWO}) {
        show(ALERT_OK_CANCEL);
        open();
        // Down and up both fall 5 pixels inside the same button, so the press and the release land
        // on one control.
        manager.onPointerDown(int16_t(button.left + 5), int16_t(button.top + 5));
        manager.onPointerUp(int16_t(button.left + 5), int16_t(button.top + 5));
        ASSERT_TRUE(finish());
        EXPECT_EQ(manager.lastCancelled, button == OK_OF_TWO ? 0 : 1);
    }
}

// Each question command pushes a real two-button alert as the receiver, with the title, message
// and result command the table lists. The asking variants carry CMD_NONE, so their Ok runs nothing
// and the asker reads lastCancelled, as AskingDialog below does.
TEST_F(Alerts, TheWindowManagerAsksWithRealAlerts) {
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
    manager.resources->settings->autosave = 0;
    for (const auto& c : cases) {
        // doCommand reports 1 for a command that raises a question.
        EXPECT_EQ(manager.doCommand(c.command), 1);
        IAlert* alert = top();
        ASSERT_NE(alert, nullptr) << c.command;
        EXPECT_EQ(manager.receiver, alert);
        EXPECT_STREQ(alert->title, c.title);
        EXPECT_STREQ(alert->text, c.text);
        EXPECT_EQ(alert->kind, ALERT_OK_CANCEL);
        EXPECT_EQ(alert->resultCommand, c.result);
        manager.popDialog();
    }
    // Texts are fetched in the current language when the alert is made.
    manager.resources->language->select(LANGUAGE_FRENCH);
    manager.doCommand(CMD_EXIT);
    ASSERT_NE(top(), nullptr);
    EXPECT_STREQ(top()->title, "Sortie");
    // The button labels follow the language as well, not only the title.
    EXPECT_STREQ(top()->cancelButton->text, "Annuler");
}

// The questions the game asks open with Ok highlighted, and the answer
// Return or Space gives is the highlighted one.
TEST_F(Alerts, TheQuestionsInUseOpenOnOkAndItsKeysAnswerIt) {
    manager.resources->settings->autosave = 0;
    const struct {
        int command;
        const char* text;
        uint32_t key;
        int result;
    } cases[] = {
        {CMD_ASK_NEW_GAME, "Start new game?", KEY_ENTER, CMD_NONE},
        {CMD_ASK_NEW_GAME, "Start new game?", KEY_SPACE, CMD_NONE},
        {CMD_CONFIRM_NEW_GAME, "Start new game?", KEY_SPACE, CMD_NEW_GAME},
        {CMD_EXIT, "Quit the game?", KEY_ENTER, CMD_QUIT},
        {CMD_EXIT, "Quit the game?", KEY_SPACE, CMD_QUIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << ", key " << c.key);
        // CMD_QUIT clears running, as the Exit test below shows, so each case sets it again.
        // lastCancelled starts at 1, so a 0 afterwards proves that Ok was the answer.
        manager.running = 1;
        manager.lastCancelled = 1;
        manager.commands.clear();
        manager.doCommand(c.command);
        IAlert* alert = top();
        ASSERT_NE(alert, nullptr);
        EXPECT_STREQ(alert->text, c.text);
        open();
        // Before any key, Ok holds the focus and Cancel is plain, so Return and Space both answer
        // Ok.
        EXPECT_EQ(alert->okButton->state, CONTROL_FOCUSED);
        EXPECT_EQ(alert->cancelButton->state, CONTROL_NORMAL);
        // The highlight is drawn: Ok's face in the focus palette, Cancel's not.
        const ITheme& theme = manager.theme();
        // The same skin entry is looked up in the focused palette and in the normal one, so each
        // match shows which state that button's face was drawn in.
        EXPECT_EQ(at(alert->okButton->rect.left, alert->okButton->rect.top),
                  theme.statePalette[CONTROL_FOCUSED][test::skinIndex(4, 0, 0)]);
        EXPECT_EQ(at(alert->cancelButton->rect.left, alert->cancelButton->rect.top),
                  theme.statePalette[CONTROL_NORMAL][test::skinIndex(4, 0, 0)]);
        tap(c.key);
        ASSERT_TRUE(finish());
        EXPECT_EQ(manager.lastCancelled, 0) << "answered Ok";
        // For CMD_ASK_NEW_GAME the last command is CMD_NONE even though Ok was chosen.
        EXPECT_EQ(manager.commands.back(), c.result);
    }
}

// Escape leaves the game running and records CMD_EXIT followed by CMD_NONE for the cancelled
// answer. Return records CMD_QUIT last, and that clears running.
TEST_F(Alerts, ExitWithAutosaveOffAsksAndOnlyOkQuits) {
    manager.resources->settings->autosave = 0;
    manager.running = 1;
    manager.doCommand(CMD_EXIT);
    open();
    tap(KEY_ESCAPE);
    ASSERT_TRUE(finish());
    EXPECT_EQ(manager.running, 1);
    EXPECT_EQ(manager.lastCancelled, 1);
    EXPECT_EQ(manager.commands, (std::vector<int>{CMD_EXIT, CMD_NONE}));
    manager.doCommand(CMD_EXIT);
    open();
    tap(KEY_ENTER);
    ASSERT_TRUE(finish());
    EXPECT_EQ(manager.running, 0);
    EXPECT_EQ(manager.commands.back(), CMD_QUIT);
}

// A dialog that asks the window manager a question and reads the answer
// when it is the receiver again.
class AskingDialog : public TestDialog {
public:
    // Stays at -1 until the first tick after the question, then holds 0 for Ok or 1 for Cancel,
    // copied from lastCancelled.
    int answer = -1;

    static AskingDialog* create(IWndManager* manager) {
        AskingDialog* dialog = new AskingDialog;
        dialog->layout = ORect(200, 150, 439, 329);
        dialog->attach(manager, 20, CMD_NONE);
        return dialog;
    }
    // The command pushes the alert above this dialog first; the dialog then marks itself waiting,
    // which is the state its tick looks for.
    void ask(int command) {
        manager()->doCommand(command);
        setState(DIALOG_WAITING);
    }
    // The manager does not tick this dialog while the alert is above it. The first tick after the
    // pop is therefore the one that copies the answer and makes the dialog active again.
    int onTick() override {
        IInterface::onTick();
        if (state == DIALOG_WAITING) {
            answer = manager()->lastCancelled;
            setState(DIALOG_ACTIVE);
        }
        return 1;
    }
};

// The question here is CMD_ASK_CLEAR, so whatever the answer, the manager records only the
// question and CMD_NONE. The asker learns the answer only from lastCancelled, on its next tick.
TEST_F(Alerts, AWaitingDialogReadsTheAnswerOnceTheAlertIsGone) {
    for (uint32_t key : {KEY_ENTER, KEY_ESCAPE}) {
        AskingDialog* asking = AskingDialog::create(&manager);
        manager.pushDialog(asking);
        open();
        manager.commands.clear();
        asking->ask(CMD_ASK_CLEAR);
        // The asking dialog and the alert are the two dialogs on the stack, and the alert takes
        // the input.
        ASSERT_EQ(manager.dialogs->count, 2);
        IAlert* alert = top();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(manager.receiver, alert);
        open();
        tap(key);
        ASSERT_TRUE(finish());
        EXPECT_EQ(asking->answer, -1) << "it did not tick while the alert stood above it";
        EXPECT_EQ(manager.receiver, asking);
        EXPECT_EQ(manager.lastCancelled, key == KEY_ENTER ? 0 : 1);
        EXPECT_EQ(manager.commands, (std::vector<int>{CMD_ASK_CLEAR, CMD_NONE}));
        // This tick reaches the asking dialog, now on top, and it copies the answer.
        manager.onTick(30);
        EXPECT_EQ(asking->answer, key == KEY_ENTER ? 0 : 1);
        EXPECT_EQ(asking->state, DIALOG_ACTIVE);
        manager.popDialog();
    }
    // Neither answer, in either round, started a new game.
    EXPECT_FALSE(heard("newGame"));
}

}  // namespace
