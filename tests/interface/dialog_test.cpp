/*
 * Drives IDialog through a TestDialog on a headless window manager. The 640 by 480 surface is
 * first painted a sentinel colour, so that untouched pixels can be told apart. A pushed dialog
 * zooms open over ten ticks and only then takes keys, characters and pointer presses. Closing
 * zooms back, and the manager pops the dialog on the following tick. The tests cover the zoom
 * frames, focus movement and hand-off, Space and pointer press-release activation, radio groups,
 * and dialogs with nothing to focus or with a full control list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/colour.h"
#include "interface/dialog.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::TestDialog;
using test::TestWndManager;

namespace {

// Any pixel still this colour after a tick was not drawn by it.
constexpr uint32_t SENTINEL = 0x123456;
const ORect DIALOG(220, 182, 419, 297);  // 200 x 116, centred in 640 x 480
// The buttons are 40 by 32 and the label is 40 by 14; BUTTON_D sits below and to the right of C.
const ORect BUTTON_A(230, 210, 269, 241), BUTTON_B(280, 210, 319, 241), BUTTON_C(330, 210, 369, 241);
const ORect BUTTON_D(370, 250, 409, 281), LABEL(230, 250, 269, 263);

struct Dialogs : ::testing::Test {
    TestWndManager manager;

    Dialogs() { test::paint(*manager.surface, SENTINEL); }

    uint32_t at(int x, int y) const { return manager.surface->colourAt(x, y); }
    // Pushes the dialog and ticks it through its opening.
    TestDialog* open(TestDialog* dialog) {
        manager.pushDialog(dialog);
        test::tickThrough(manager);
        return dialog;
    }
    void press(uint32_t code) { manager.onKeyDown(keysym(code)); }
    void release(uint32_t code) { manager.onKeyUp(keysym(code)); }
    void tap(uint32_t code) { press(code), release(code); }
    // The pointer goes down and up one pixel inside the given rectangles. These may differ, so a
    // press can be released somewhere else.
    void click(const ORect& down, const ORect& up) {
        manager.onPointerDown(int16_t(down.left + 1), int16_t(down.top + 1));
        manager.onPointerUp(int16_t(up.left + 1), int16_t(up.top + 1));
    }
};

// Frame 0 (disabled), A 1, label 2 (disabled), B 3, C 4 (disabled), D 5 (hidden).
TestDialog* navigationDialog(IWndManager& m) {
    // Only A at index 1 and B at index 3 take focus, so navigation alternates between them.
    return TestDialog::create(&m, DIALOG, [](TestDialog& d) {
        d.add(IWinFrame::create(d.theme(), 5), DIALOG, "Title", CONTROL_DISABLED);
        d.button(BUTTON_A);
        d.add(ILabel::create(d.theme(), 5), LABEL, "Label", CONTROL_DISABLED);
        d.button(BUTTON_B);
        d.add(IButton::create(d.theme(), 2), BUTTON_C, "Ok", CONTROL_DISABLED);
        d.add(IButton::create(d.theme(), 2), BUTTON_D, "Ok", CONTROL_HIDDEN);
    });
}

TEST_F(Dialogs, ZoomOpensInNineOutlinesThenShowsTheControls) {
    TestDialog* dialog = navigationDialog(manager);
    // Each tick, the outline grows by 10 pixels a side horizontally and by 5 vertically.
    EXPECT_EQ(dialog->zoomStepX, 10);
    EXPECT_EQ(dialog->zoomStepY, 5);
    manager.pushDialog(dialog);
    const uint32_t grey = shadeColour(0xFFFFFF, 96);
    // For k = 1 the outline spans 310 to 329 across and 227 to 252 down; for k = 9 it lies only 10
    // and 5 pixels in.
    for (int k = 1; k <= 9; ++k) {
        manager.onTick(30);
        // Outline k lies 10 - k steps inside: the first 90 pixels in from
        // the left and right, 45 from the top and bottom.
        const int inX = (10 - k) * 10, inY = (10 - k) * 5;
        const ORect outline(DIALOG.left + inX, DIALOG.top + inY, DIALOG.right - inX, DIALOG.bottom - inY);
        EXPECT_EQ(at(outline.left, 240), grey) << "tick " << k;
        EXPECT_EQ(at(outline.right, 240), grey) << "tick " << k;
        EXPECT_EQ(at(320, outline.top), grey) << "tick " << k;
        EXPECT_EQ(at(320, outline.bottom), grey) << "tick " << k;
        EXPECT_EQ(at(outline.left - 1, 240), SENTINEL) << "tick " << k;
        // Every frame presents the dialog's whole rectangle, given one past its right and bottom
        // edges.
        EXPECT_EQ(manager.lastPresented, ORect(220, 182, 420, 298)) << "tick " << k;
        EXPECT_EQ(dialog->state, DIALOG_OPENING);
        EXPECT_EQ(at(DIALOG.left, DIALOG.top), SENTINEL) << "no control before the tenth tick";
    }
    // The tenth tick ends the opening: the controls are drawn, and the first control that takes
    // focus, A at index 1, is focused.
    manager.onTick(30);
    EXPECT_EQ(dialog->state, DIALOG_ACTIVE);
    EXPECT_EQ(at(DIALOG.left, DIALOG.top), shadeColour(0x4040FF, 96)) << "the title bar is drawn";
    EXPECT_EQ(dialog->focusIndex, 1);
    EXPECT_EQ(dialog->at(1)->state, CONTROL_FOCUSED);
}

TEST_F(Dialogs, ZoomClosesFromTheFullRectangle) {
    TestDialog* dialog = open(navigationDialog(manager));
    test::paint(*manager.surface, SENTINEL);
    dialog->setState(DIALOG_CLOSING);
    // Closing starts from the full rectangle, and tick k draws the outline at DIALOG.left + (k -
    // 1) * 10, moving inward.
    EXPECT_EQ(dialog->zoomRect, DIALOG);
    const uint32_t grey = shadeColour(0xFFFFFF, 96);
    for (int k = 1; k <= 9; ++k) {
        manager.onTick(30);
        EXPECT_EQ(at(DIALOG.left + (k - 1) * 10, 240), grey) << "tick " << k;
        EXPECT_EQ(dialog->state, DIALOG_CLOSING);
    }
    manager.onTick(30);
    EXPECT_EQ(dialog->state, DIALOG_CLOSED);
    ASSERT_EQ(manager.dialogs->count, 1) << "popped at the next tick only";
    manager.onTick(30);
    EXPECT_EQ(manager.dialogs->count, 0);
}

// A closed dialog stays on the stack until the manager's next tick, and no
// tick comes while the window has no focus: the tenth closing frame leaves
// the picture below on the screen, not the last outline.
TEST_F(Dialogs, TheClosingEndsOnThePictureBelow) {
    constexpr uint32_t BLUE = 0x3098F8;
    TestDialog* dialog = open(navigationDialog(manager));
    dialog->backgroundColour = BLUE;  // as the application sets every receiver
    // With the fill on, the background covers the dialog's area once the dialog is closed.
    dialog->fillBackground = 1;
    dialog->setState(DIALOG_CLOSING);
    test::tickThrough(manager, 9);
    const uint32_t grey = shadeColour(0xFFFFFF, 96);
    const ORect last(DIALOG.left + 80, DIALOG.top + 40, DIALOG.right - 80, DIALOG.bottom - 40);
    ASSERT_EQ(at(last.left, 240), grey) << "the ninth frame shows the last outline";
    manager.onTick(30);
    ASSERT_EQ(dialog->state, DIALOG_CLOSED);
    // Every one of the 200 by 116 pixels is counted, so even a single stray outline pixel fails
    // the check.
    int shown = 0;
    for (int y = DIALOG.top; y <= DIALOG.bottom; ++y)
        for (int x = DIALOG.left; x <= DIALOG.right; ++x) shown += at(x, y) == BLUE;
    EXPECT_EQ(shown, 200 * 116) << "nothing but the background in the dialog's area";
    EXPECT_EQ(manager.lastPresented, ORect(220, 182, 420, 298));
}

TEST_F(Dialogs, ZoomRedrawsTheDialogsBelow) {
    TestDialog* lower = open(navigationDialog(manager));
    (void)lower;
    // The lower dialog's pixels are wiped, so the title bar found after the upper dialog's first
    // tick was redrawn by that tick.
    test::paint(*manager.surface, SENTINEL);
    manager.pushDialog(TestDialog::create(&manager, ORect(300, 100, 339, 139), nullptr));
    manager.onTick(30);
    EXPECT_EQ(at(DIALOG.left, DIALOG.top), shadeColour(0x4040FF, 96)) << "the lower title bar";
}

TEST_F(Dialogs, ArrowsWrapAroundSkippingWhatTakesNoFocus) {
    TestDialog* dialog = open(navigationDialog(manager));
    // Right and Down move forward, and Left and Up move backward. Each wraps and skips the
    // disabled frame, label and C and the hidden D. From A at 1, Right gives B at 3, and Down
    // wraps back to A.
    const struct {
        uint32_t key;
        int focus;
    } steps[] = {{KEY_RIGHT, 3}, {KEY_DOWN, 1}, {KEY_LEFT, 3}, {KEY_UP, 1}, {KEY_UP, 3}};
    for (const auto& step : steps) {
        tap(step.key);
        EXPECT_EQ(dialog->focusIndex, step.focus) << "key " << step.key;
        EXPECT_EQ(dialog->at(step.focus)->state, CONTROL_FOCUSED);
        // The other focusable control goes back to normal each time.
        EXPECT_EQ(dialog->at(step.focus == 1 ? 3 : 1)->state, CONTROL_NORMAL);
    }
}

TEST_F(Dialogs, AHeldKeyMovesTheFocusOnce) {
    TestDialog* dialog = open(navigationDialog(manager));
    press(KEY_RIGHT);
    press(KEY_RIGHT);  // auto-repeat without a release
    EXPECT_EQ(dialog->focusIndex, 3);
    release(KEY_RIGHT);
    // After the release, the next press moves the focus again, wrapping from 3 back to 1.
    tap(KEY_RIGHT);
    EXPECT_EQ(dialog->focusIndex, 1);
}

TEST_F(Dialogs, TheFocusedControlSeesKeysFirst) {
    test::RecordingButton* button = nullptr;
    TestDialog* dialog = open(TestDialog::create(&manager, DIALOG, [&](TestDialog& d) {
        d.add(IWinFrame::create(d.theme(), 1), DIALOG, "T", CONTROL_DISABLED);
        button = d.add(test::RecordingButton::create(d.theme()), BUTTON_A, "Ok");
        d.button(BUTTON_B);
    }));
    // While the button consumes keys it counts the tap and the dialog does not navigate. Once it
    // stops, Right moves the focus from 1 to 2.
    button->consumeKeys = 1;
    tap(KEY_RIGHT);
    EXPECT_EQ(button->keys, 1);
    EXPECT_EQ(dialog->focusIndex, 1) << "a consumed key does not navigate";
    button->consumeKeys = 0;
    tap(KEY_RIGHT);
    EXPECT_EQ(dialog->focusIndex, 2);
}

TEST_F(Dialogs, SpacePressesAndItsReleaseActivates) {
    TestDialog* dialog = open(navigationDialog(manager));
    // The press alone only shows the control pressed. Activation waits for the release, after
    // which the control is focused again.
    press(KEY_SPACE);
    EXPECT_EQ(dialog->at(1)->state, CONTROL_PRESSED);
    EXPECT_EQ(dialog->activated, nullptr);
    release(KEY_SPACE);
    EXPECT_EQ(dialog->activated, dialog->at(1));
    EXPECT_EQ(dialog->at(1)->state, CONTROL_FOCUSED);
}

// A release acts only when its press came while the dialog was active,
// whoever took the press; a press from before the opening (the one that
// opened the dialog), or one the dialog stopped waiting for, never acts.
TEST_F(Dialogs, AReleaseActsOnlyWhenItsPressCameWhileTheDialogWasActive) {
    using Step = std::function<void(Dialogs&, TestDialog&)>;
    // These pointer positions lie one pixel inside A and B.
    const int16_t ax = BUTTON_A.left + 1, ay = BUTTON_A.top + 1, bx = BUTTON_B.left + 1, by = BUTTON_B.top + 1;
    const Step spaceDown = [](Dialogs& t, TestDialog&) { t.press(KEY_SPACE); };
    const Step spaceUp = [](Dialogs& t, TestDialog&) { t.release(KEY_SPACE); };
    const Step downOnA = [=](Dialogs& t, TestDialog&) { t.manager.onPointerDown(ax, ay); };
    const Step upOnA = [=](Dialogs& t, TestDialog&) { t.manager.onPointerUp(ax, ay); };
    // Leaving the active state and coming back drops any press begun before it, as the cases below
    // show.
    const Step waitAndComeBack = [](Dialogs&, TestDialog& d) {
        d.setState(DIALOG_WAITING);
        d.setState(DIALOG_ACTIVE);
    };
    // In the case with Right held, the Right press moves the focus to B at 2, so the later Space
    // activates control 2. In the case that presses on empty space, the release over the focused
    // control still activates it.
    const struct {
        const char* what;
        Step beforeOpening;
        std::vector<Step> afterOpening;
        int activated;  // index of the activated control, -1 for none
        int focus;      // index of the focused control afterwards
    } cases[] = {
        {"Space pressed and released", nullptr, {spaceDown, spaceUp}, 1, 1},
        {"Space pressed before the opening", spaceDown, {spaceUp, spaceUp}, -1, 1},
        {"Space taken by the focused control", nullptr,
         {[](Dialogs&, TestDialog& d) { static_cast<test::RecordingButton*>(d.at(1))->consumeKeys = 1; }, spaceDown,
          spaceUp},
         1, 1},
        {"Space pressed while Right is held", nullptr,
         {[](Dialogs& t, TestDialog&) { t.press(KEY_RIGHT); }, spaceDown, spaceUp}, 2, 2},
        {"Space held while the dialog waited", nullptr, {spaceDown, waitAndComeBack, spaceUp}, -1, 1},
        {"a click on the focused control", nullptr, {downOnA, upOnA}, 1, 1},
        {"a press on nothing released on the focused control", nullptr,
         {[](Dialogs& t, TestDialog&) { t.manager.onPointerDown(600, 10); }, upOnA}, 1, 1},
        {"a press before the opening released on the focused control", downOnA, {upOnA}, -1, 1},
        {"a press before the opening released on another control",
         [=](Dialogs& t, TestDialog&) { t.manager.onPointerDown(bx, by); },
         {[=](Dialogs& t, TestDialog&) { t.manager.onPointerUp(bx, by); }}, -1, 1},
        {"a press held while the dialog waited", nullptr, {downOnA, waitAndComeBack, upOnA}, -1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestDialog* dialog = TestDialog::create(&manager, DIALOG, [](TestDialog& d) {
            d.add(IWinFrame::create(d.theme(), 1), DIALOG, "T", CONTROL_DISABLED);
            d.add(test::RecordingButton::create(d.theme()), BUTTON_A, "Ok");
            d.button(BUTTON_B);
        });
        manager.pushDialog(dialog);
        // beforeOpening runs after the push but before any tick, so its press arrives while the
        // dialog is still opening.
        if (c.beforeOpening) c.beforeOpening(*this, *dialog);
        test::tickThrough(manager);
        ASSERT_EQ(dialog->state, DIALOG_ACTIVE);
        for (const Step& step : c.afterOpening) step(*this, *dialog);
        EXPECT_EQ(dialog->activated, c.activated < 0 ? nullptr : dialog->at(c.activated));
        EXPECT_EQ(dialog->focusIndex, c.focus);
        // Whatever the case, no control is left pressed, including when the release was ignored.
        for (int i = 1; i < dialog->controls->count; ++i)
            EXPECT_NE(dialog->at(i)->state, CONTROL_PRESSED) << "control " << i << " is let go";
        manager.popDialog();
    }
}

TEST_F(Dialogs, ReleaseOnThePressedControlActivatesElsewhereOnlyFocuses) {
    TestDialog* dialog = open(navigationDialog(manager));
    click(BUTTON_A, BUTTON_A);
    EXPECT_EQ(dialog->activated, dialog->at(1));

    dialog->activated = nullptr;
    // Pressing B only shows it pressed.
    manager.onPointerDown(BUTTON_B.left + 1, BUTTON_B.top + 1);
    EXPECT_EQ(dialog->at(3)->state, CONTROL_PRESSED);
    // Releasing over A lets B go: nothing is activated, and the focus ends on A.
    manager.onPointerUp(BUTTON_A.left + 1, BUTTON_A.top + 1);
    EXPECT_EQ(dialog->activated, nullptr);
    EXPECT_EQ(dialog->focusIndex, 1);
    EXPECT_EQ(dialog->at(1)->state, CONTROL_FOCUSED);
    EXPECT_EQ(dialog->at(3)->state, CONTROL_NORMAL) << "the press lets go";

    // Released over nothing: neither activated nor focused again.
    manager.onPointerDown(BUTTON_B.left + 1, BUTTON_B.top + 1);
    manager.onPointerUp(600, 10);
    EXPECT_EQ(dialog->activated, nullptr);
    EXPECT_EQ(dialog->at(3)->state, CONTROL_NORMAL);
}

TEST_F(Dialogs, PressesOnDisabledControlsOrNothingChangeNothing) {
    TestDialog* dialog = open(navigationDialog(manager));
    // The targets are a disabled label and button, a hidden button, empty space outside the dialog
    // and the disabled frame's corner. Each press returns 0, and presentCount shows that nothing
    // was presented.
    for (const ORect& r : {LABEL, BUTTON_C, BUTTON_D, ORect(600, 10, 610, 20), DIALOG}) {
        const int presents = manager.presentCount;
        EXPECT_EQ(dialog->onPointerDown(int16_t(r.left + 1), int16_t(r.top + 1)), 0);
        EXPECT_EQ(dialog->focusIndex, 1);
        EXPECT_EQ(manager.presentCount, presents);
    }
}

TEST_F(Dialogs, InputWaitsWhileTheDialogIsNotActive) {
    TestDialog* dialog = navigationDialog(manager);
    manager.pushDialog(dialog);
    // Before the first tick the dialog is opening: the pointer press and the key release are
    // refused with 0. The key press reports 1 yet moves nothing, and the focus stays at -1.
    EXPECT_EQ(dialog->onPointerDown(BUTTON_A.left + 1, BUTTON_A.top + 1), 0);
    EXPECT_EQ(dialog->onKeyUp(keysym(KEY_SPACE)), 0);
    EXPECT_EQ(dialog->onKeyDown(keysym(KEY_RIGHT)), 1);
    EXPECT_EQ(dialog->focusIndex, -1);
    test::tickThrough(manager);
    // Once active but then waiting, the dialog lets taps and clicks change neither the focus nor
    // the activation.
    dialog->setState(DIALOG_WAITING);
    tap(KEY_RIGHT);
    click(BUTTON_B, BUTTON_B);
    EXPECT_EQ(dialog->focusIndex, 1);
    EXPECT_EQ(dialog->activated, nullptr);
}

TEST_F(Dialogs, PointerMotionReachesControlsInEveryState) {
    test::RecordingButton *shown = nullptr, *disabled = nullptr;
    TestDialog* dialog = TestDialog::create(&manager, DIALOG, [&](TestDialog& d) {
        shown = d.add(test::RecordingButton::create(d.theme()), BUTTON_A, "Ok");
        // Both buttons share A's rectangle. The disabled one never sees a move, while the enabled
        // one sees moves during opening and closing alike.
        disabled = d.add(test::RecordingButton::create(d.theme()), BUTTON_A, "Ok", CONTROL_DISABLED);
    });
    manager.pushDialog(dialog);
    manager.onPointerMove(BUTTON_A.left + 1, BUTTON_A.top + 1);  // opening
    dialog->setState(DIALOG_CLOSING);
    manager.onPointerMove(BUTTON_A.left + 1, BUTTON_A.top + 1);
    manager.onPointerMove(10, 10);
    // Two of the three moves are counted for the enabled button.
    EXPECT_EQ(shown->moves, 2);
    EXPECT_EQ(disabled->moves, 0);
}

TEST_F(Dialogs, RadioGroupsStayExclusive) {
    // Three 100 by 20 rows form radio group 2; the check box at index 4 belongs to no group.
    const ORect rows[] = {{230, 200, 329, 219}, {230, 220, 329, 239}, {230, 240, 329, 259}};
    TestDialog* dialog = open(TestDialog::create(&manager, DIALOG, [&](TestDialog& d) {
        d.add(IWinFrame::create(d.theme(), 1), DIALOG, "T", CONTROL_DISABLED);
        for (const ORect& r : rows) d.add(IRadioButton::create(d.theme(), 1), r, "x")->radioGroup = 2;
        d.add(ICheckBox::create(d.theme(), 1), BUTTON_D, "y");
    }));
    auto checks = [&] {
        std::string s;
        for (int i = 1; i <= 3; ++i) s += char('0' + dialog->at(i)->checked);
        return s;
    };
    EXPECT_EQ(dialog->checkedInGroup(2), 2) << "none checked: members - 1";
    EXPECT_EQ(dialog->checkedInGroup(7), -1) << "an empty group";
    // Member indices count from 0 within the group, so 1 checks the second radio button, which is
    // control 2. An index past the group's end, such as 5, unchecks all three.
    dialog->checkInGroup(2, 1);
    EXPECT_EQ(checks(), "010");
    EXPECT_EQ(dialog->checkedInGroup(2), 1);
    dialog->checkInGroup(2, 5);
    EXPECT_EQ(checks(), "000");

    dialog->checkInGroup(2, 1);
    // Clicking the third row checks it and unchecks the second.
    click(rows[2], rows[2]);
    EXPECT_EQ(checks(), "001");
    EXPECT_EQ(dialog->checkedInGroup(2), 2);
    // Up moves the focus from the third radio button to the second, and Space then checks it.
    tap(KEY_UP);
    tap(KEY_SPACE);
    EXPECT_EQ(checks(), "010");
    tap(KEY_SPACE);
    EXPECT_EQ(checks(), "010") << "pressing a checked radio button keeps it checked";

    // A check box outside the group toggles on each press.
    click(BUTTON_D, BUTTON_D);
    EXPECT_EQ(dialog->at(4)->checked, 1);
    click(BUTTON_D, BUTTON_D);
    EXPECT_EQ(dialog->at(4)->checked, 0);
    EXPECT_EQ(checks(), "010");
}

TEST_F(Dialogs, AFocusedControlThatStopsTakingInputHandsTheFocusOn) {
    TestDialog* dialog = open(navigationDialog(manager));
    for (uint8_t s : {CONTROL_DISABLED, CONTROL_HIDDEN}) {
        // Each round re-enables the other button and takes the focused one out of input, and the
        // hand-off happens on the next tick. First A is disabled and the focus goes to B; then B
        // is hidden and the focus returns to the re-enabled A.
        const int from = dialog->focusIndex, to = from == 1 ? 3 : 1;
        dialog->at(to)->setState(CONTROL_NORMAL);
        dialog->at(from)->setState(s);
        manager.onTick(30);
        EXPECT_EQ(dialog->focusIndex, to) << int(s);
        EXPECT_EQ(dialog->at(to)->state, CONTROL_FOCUSED);
    }
}

TEST_F(Dialogs, FocusControlIsRecordedUntilTheDialogIsActive) {
    IButton* b = nullptr;
    TestDialog* dialog = TestDialog::create(&manager, DIALOG, [&](TestDialog& d) {
        d.button(BUTTON_A);
        b = d.button(BUTTON_B);
        // A focus chosen during building only records the index; the control stays normal until
        // the opening ends.
        d.focusControl(b);
    });
    EXPECT_EQ(dialog->focusIndex, 1);
    EXPECT_EQ(b->state, CONTROL_NORMAL);
    open(dialog);
    EXPECT_EQ(dialog->focusIndex, 1);
    EXPECT_EQ(b->state, CONTROL_FOCUSED);
    EXPECT_EQ(dialog->at(0)->state, CONTROL_NORMAL);
    IButton stranger;
    // Asking to focus a control that is not in the list leaves the focus where it was.
    dialog->focusControl(&stranger);
    EXPECT_EQ(dialog->focusIndex, 1);
}

TEST_F(Dialogs, CharactersGoToTheFocusedControl) {
    struct Typist : IButton {
        std::string typed;
        // Appends each character and reports it as taken.
        int onChar(int8_t c) override { return typed += char(c), 1; }
    };
    Typist* typist = nullptr;
    TestDialog* dialog = open(TestDialog::create(&manager, DIALOG, [&](TestDialog& d) {
        typist = d.add(makeControl<Typist>(d.theme(), 2), BUTTON_A, "Ok");
    }));
    manager.onChar('q');
    EXPECT_EQ(typist->typed, "q");
    // While the dialog waits, characters are dropped.
    dialog->setState(DIALOG_WAITING);
    manager.onChar('r');
    EXPECT_EQ(typist->typed, "q");
}

// Dialogs with nothing to focus never index outside their list.
TEST_F(Dialogs, NothingToFocusIsSafe) {
    // One build holds only disabled controls and the other holds none; each is tried with list
    // capacities 0 and 4.
    const std::function<void(TestDialog&)> builds[] = {
        [](TestDialog& d) {
            d.add(IWinFrame::create(d.theme(), 1), DIALOG, "T", CONTROL_DISABLED);
            d.add(ILabel::create(d.theme(), 1), LABEL, "L", CONTROL_DISABLED);
        },
        [](TestDialog&) {},
    };
    for (int capacity : {0, 4}) {
        for (const auto& build : builds) {
            TestDialog* dialog = open(TestDialog::create(&manager, DIALOG, build, 0, capacity));
            EXPECT_EQ(dialog->state, DIALOG_ACTIVE);
            // Every key, a click, a character and the direct focus and activation calls are thrown
            // at the dialog, with a tick after each key.
            for (uint32_t key : {KEY_RIGHT, KEY_LEFT, KEY_DOWN, KEY_UP, KEY_SPACE}) {
                tap(key);
                manager.onTick(30);
            }
            click(LABEL, LABEL);
            manager.onChar('a');
            dialog->activateFocused();
            dialog->pressFocused();
            dialog->moveFocus(1, 0);
            dialog->setFocus(0);
            EXPECT_EQ(dialog->activated, nullptr);
            // focusIndex stays between -1 and the last index, and it may be 0 when the list is
            // empty.
            EXPECT_LT(dialog->focusIndex, std::max<int>(dialog->controls->count, 1));
            EXPECT_GE(dialog->focusIndex, -1);
            // The dialog is closed directly, so the next tick pops it and the stack ends empty.
            dialog->setState(DIALOG_CLOSED);
            manager.onTick(30);
        }
    }
    EXPECT_EQ(manager.dialogs->count, 0);
}

TEST_F(Dialogs, AFullControlListIgnoresAppends) {
    IButton* extra = nullptr;
    TestDialog* dialog = TestDialog::create(
        &manager, DIALOG,
        [&](TestDialog& d) {
            d.button(BUTTON_A);
            extra = IButton::create(d.theme(), 2);
            // With room for only one control, the second append is refused and reports false.
            EXPECT_FALSE(d.appendControl(extra));
        },
        0, 1);
    EXPECT_EQ(dialog->controls->count, 1);
    delete extra;  // the caller keeps what the list refused
    // The dialog was never pushed, so the test deletes it itself.
    delete dialog;
}

}  // namespace
