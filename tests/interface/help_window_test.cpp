// The help dialog over the synthetic font with the real help texts: its
// size and layout, turning the pages by keys and buttons, where the focus
// goes, and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/commands.h"
#include "interface/help_window.h"
#include "interface/language.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::TestWndManager;

namespace {

// Fixture for the help dialog. It holds a test window manager and the dialog last opened. `help`
// stays null until open() runs, so focused() and the tests' member reads need open() first.
struct Help : ::testing::Test {
    TestWndManager manager;
    IHelpWnd* help = nullptr;

    // Creates the dialog with CMD_NONE as its command, pushes it and ticks through the opening
    // animation. Without the ticks, keys are refused (see KeysWaitForTheOpeningToEnd).
    IHelpWnd* open() {
        help = IHelpWnd::create(&manager, CMD_NONE);
        manager.pushDialog(help);
        test::tickThrough(manager);
        return help;
    }
    // A key pressed and released, then the frame that acts on it.
    void tap(uint32_t code) {
        manager.onKeyDown(keysym(code));
        manager.onKeyUp(keysym(code));
        manager.onTick(30);
    }
    void click(const IControl* c) {
        // The centre of the control's inclusive rect, rounded down by integer division. For
        // example, left 101 and right 150 give x 125.
        const int16_t x = int16_t((c->rect.left + c->rect.right) / 2), y = int16_t((c->rect.top + c->rect.bottom) / 2);
        manager.onPointerDown(x, y);
        manager.onPointerUp(x, y);
        manager.onTick(30);
    }
    // Reads the control at the dialog's focus index, so the index refers to the order of
    // help->controls checked in the first test.
    const IControl* focused() const { return help->controls->items[help->focusIndex]; }
    // Ticks at most 40 frames of 30 each. It returns true as soon as the dialog stack is empty, so
    // a close that takes longer than 40 ticks fails the test.
    bool finish() {
        for (int i = 0; i < 40; ++i) {
            manager.onTick(30);
            if (manager.dialogs->count == 0) return true;
        }
        return false;
    }
    // Widths come from the manager's theme font, the same one the dialog uses to size its buttons.
    int width(const char* text) const { return manager.theme().textWidth(text); }
};

TEST_F(Help, TheLongTextFillsTheWindowsHeight) {
    for (int language : {LANGUAGE_ENGLISH, LANGUAGE_FRENCH}) {
        // The language is selected before open() so the dialog takes its texts from it. The Escape
        // at the loop's end closes each dialog, so every pass starts with an empty stack.
        manager.resources->language->select(language);
        open();
        SCOPED_TRACE(language);
        // Inclusive bounds: 548 - 91 + 1 = 458 wide and 478 - 1 + 1 = 478 high. Both languages
        // give the same rect.
        EXPECT_EQ(help->rect, ORect(91, 1, 548, 478)) << "458 x 478, centred";
        ASSERT_EQ(help->controls->count, 6);
        const IControl* order[] = {help->titleFrame, help->textFrame, help->helpText,
                                   help->prevButton, help->nextButton, help->okButton};
        // The list order matters because focusIndex indexes this list.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(help->controls->items[i], order[i]) << i;
        EXPECT_EQ(help->titleFrame->rect, help->rect);
        // Inset 10 from the dialog's sides (101 - 91). The top at 29 leaves room for the title,
        // and the bottom at 426 is 10 above the buttons' top at 436.
        EXPECT_EQ(help->textFrame->rect, ORect(101, 29, 538, 426));
        // A further inset of 10 on every side of the text frame.
        EXPECT_EQ(help->helpText->rect, ORect(111, 39, 528, 416));
        EXPECT_STREQ(help->helpText->content, manager.resources->language->text(IHelpWnd::HELP_TEXT));
        const int prevWidth = width(help->prevButton->text) + 20, nextWidth = width(help->nextButton->text) + 20;
        // Ok is sized to hold the wider of "Ok" and the Cancel text. For example, widths 12 and 40
        // give okWidth 60.
        const int okWidth = std::max(width("Ok"), width(manager.resources->language->text(TXT_CANCEL))) + 20;
        // Prev starts at the text frame's left edge. All buttons span rows 436-467, 32 high.
        EXPECT_EQ(help->prevButton->rect, ORect(101, 436, 101 + prevWidth - 1, 467));
        // Next leaves a 9-pixel gap after Prev: (101 + prevWidth + 9) - (101 + prevWidth - 1) - 1
        // = 9. Its right edge makes it exactly nextWidth wide.
        EXPECT_EQ(help->nextButton->rect, ORect(101 + prevWidth + 9, 436, 101 + prevWidth + 8 + nextWidth, 467));
        // Ok is right-aligned one pixel inside the text frame's right edge (538), with its left
        // edge making it okWidth wide.
        EXPECT_EQ(help->okButton->rect, ORect(538 - okWidth, 436, 537, 467));
        // Only the key-down is sent; finish() supplies the ticks that close the dialog.
        manager.onKeyDown(keysym(KEY_ESCAPE));
        ASSERT_TRUE(finish());
    }
}

TEST_F(Help, TheTitleAndButtonsSpeakTheCurrentLanguage) {
    manager.resources->language->select(LANGUAGE_FRENCH);
    open();
    EXPECT_STREQ(help->titleFrame->text, "Aide");
    EXPECT_STREQ(help->nextButton->text, "Suivant");
    EXPECT_STREQ(help->prevButton->text, "Pr\x82" "c\x82" "d.");
}

TEST_F(Help, OpeningShowsTheFirstPageWithTheFocusOnOk) {
    open();
    // With a single page the page buttons would be hidden rather than enabled (see the last test),
    // so this precondition guards the checks below.
    ASSERT_GE(help->helpText->pageCount, 2u) << "the help text runs over several pages";
    EXPECT_EQ(help->helpText->page, 0u);
    EXPECT_EQ(help->prevButton->state, CONTROL_DISABLED);
    EXPECT_EQ(help->nextButton->state, CONTROL_NORMAL);
    EXPECT_EQ(focused(), help->okButton);
    EXPECT_EQ(help->okButton->state, CONTROL_FOCUSED);
}

TEST_F(Help, DownAndUpTurnThePagesToEitherEnd) {
    open();
    // The index of the last page; with N pages this is N - 1.
    const uint32_t last = help->helpText->pageCount - 1;
    for (uint32_t page = 1; page <= last; ++page) {
        tap(KEY_DOWN);
        ASSERT_EQ(help->helpText->page, page);
        // On every page after the first, Prev must not be disabled.
        EXPECT_EQ(help->prevButton->state == CONTROL_DISABLED, false) << page;
        // Next keeps the focus while there are pages left. The last page moves it elsewhere
        // (checked after the loop).
        if (page < last) {
            EXPECT_EQ(focused(), help->nextButton) << page;
        }
    }
    EXPECT_EQ(focused(), help->prevButton) << "the last page hands the focus to Prev";
    EXPECT_EQ(help->nextButton->state, CONTROL_DISABLED);
    tap(KEY_DOWN);
    EXPECT_EQ(help->helpText->page, last) << "Down on the last page does nothing";

    // The post-decrement in the condition runs page from last - 1 down to 0 without the unsigned
    // value wrapping inside the body. For example, last 3 gives 2, 1, 0.
    for (uint32_t page = last; page-- > 0;) {
        tap(KEY_UP);
        ASSERT_EQ(help->helpText->page, page);
        EXPECT_EQ(help->nextButton->state == CONTROL_DISABLED, false) << page;
    }
    EXPECT_EQ(focused(), help->nextButton) << "the first page hands the focus to Next";
    EXPECT_EQ(help->prevButton->state, CONTROL_DISABLED);
    tap(KEY_UP);
    EXPECT_EQ(help->helpText->page, 0u) << "Up on the first page does nothing";
    // The arrow keys never close the dialog.
    EXPECT_EQ(manager.dialogs->count, 1);
}

TEST_F(Help, TheButtonsTurnThePagesToo) {
    open();
    // Clicking Next behaves like Down: page 0 becomes page 1.
    click(help->nextButton);
    EXPECT_EQ(help->helpText->page, 1u);
    EXPECT_NE(help->prevButton->state, CONTROL_DISABLED);
    // Space on the focused page button: Next, or Prev once on the last page.
    const bool last = help->helpText->page + 1 == help->helpText->pageCount;
    ASSERT_EQ(focused(), last ? help->prevButton : help->nextButton);
    tap(KEY_SPACE);
    EXPECT_EQ(help->helpText->page, last ? 0u : 2u);
}

TEST_F(Help, OkReturnAndEscapeCloseAndNothingRuns) {
    for (int way = 0; way < 3; ++way) {
        open();
        tap(KEY_DOWN);  // a later page does not outlive the dialog
        // Clearing after the opening and the page turn leaves only the command recorded by the
        // close.
        manager.commands.clear();
        if (way == 0) manager.onKeyDown(keysym(KEY_ESCAPE));
        if (way == 1) manager.onKeyDown(keysym(KEY_ENTER));
        if (way == 2) click(help->okButton);
        ASSERT_TRUE(finish()) << way;
        // None of the three ways registers as a cancel.
        EXPECT_EQ(manager.lastCancelled, 0) << way;
        // Each way records exactly one command: the CMD_NONE the dialog was created with.
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE}) << way;
    }
    open();
    EXPECT_EQ(help->helpText->page, 0u) << "every opening starts at the first page";
}

TEST_F(Help, WithoutASecondPageThePageButtonsAreHidden) {
    manager.resources->language->select(2);  // every text empty: no page at all
    open();
    // Hidden, not merely disabled, when there is no second page.
    EXPECT_EQ(help->prevButton->state, CONTROL_HIDDEN);
    EXPECT_EQ(help->nextButton->state, CONTROL_HIDDEN);
    EXPECT_EQ(focused(), help->okButton);
    // With no pages, the arrows neither turn a page nor move the focus away from Ok.
    tap(KEY_DOWN);
    tap(KEY_UP);
    EXPECT_EQ(help->helpText->page, 0u);
    EXPECT_EQ(focused(), help->okButton);
    manager.onKeyDown(keysym(KEY_ENTER));
    EXPECT_TRUE(finish());
}

TEST_F(Help, KeysWaitForTheOpeningToEnd) {
    help = IHelpWnd::create(&manager, CMD_NONE);
    manager.pushDialog(help);
    // Only three ticks, so the dialog is still opening.
    test::tickThrough(manager, 3);
    // Sent straight to the dialog: 0 means the key was not handled.
    EXPECT_EQ(help->onKeyDown(keysym(KEY_DOWN)), 0);
    test::tickThrough(manager, 10);
    // Even after the opening ends, the refused Down has not been queued to turn a page later.
    EXPECT_EQ(help->helpText->page, 0u);
    EXPECT_EQ(help->state, DIALOG_ACTIVE);
}

}  // namespace
