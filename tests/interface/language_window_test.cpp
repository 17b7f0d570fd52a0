// The language dialog: its layout, the choice it opens with, and what Ok,
// Return, Cancel and Escape do to the text table and the settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/commands.h"
#include "interface/language.h"
#include "interface/language_window.h"
#include "match/settings.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::TestWndManager;

namespace {

// Fixture over a TestWndManager whose resources hold the settings and text table the dialog reads
// and changes; the references bind at construction, so each test sees the dialog's effects
// directly.
struct LanguageDialog : ::testing::Test {
    TestWndManager manager;
    GSettings& settings = *manager.resources->settings;
    GLanguage& table = *manager.resources->language;
    IChooseLanguageWnd* dialog = nullptr;

    // Creates the dialog with CMD_NONE, pushes it and ticks until the opening ends; each call
    // overwrites dialog, so only the latest one is reachable.
    IChooseLanguageWnd* open() {
        dialog = IChooseLanguageWnd::create(&manager, CMD_NONE);
        manager.pushDialog(dialog);
        test::tickThrough(manager);
        return dialog;
    }
    // Press and release go through the manager, so the key reaches whichever dialog is on top.
    void tap(uint32_t code) {
        manager.onKeyDown(keysym(code));
        manager.onKeyUp(keysym(code));
    }
    // Presses and releases at the control's centre, halves rounding down: left 20 and right 45
    // give x 32.
    void click(const IControl* c) {
        const int16_t x = int16_t((c->rect.left + c->rect.right) / 2), y = int16_t((c->rect.top + c->rect.bottom) / 2);
        manager.onPointerDown(x, y);
        manager.onPointerUp(x, y);
    }
    // The control with keyboard focus, looked up by the dialog's focus index in its control list.
    const IControl* focused() const { return dialog->controls->items[dialog->focusIndex]; }
    // Ticks 30 at a time, at most 40 times, until the dialog stack is empty; false means the
    // dialog never finished closing.
    bool finish() {
        for (int i = 0; i < 40; ++i) {
            manager.onTick(30);
            if (manager.dialogs->count == 0) return true;
        }
        return false;
    }
    // Measures with the manager's theme, the same measure the dialog sizes itself by.
    int width(const char* text) const { return manager.theme().textWidth(text); }
    // Which buttons are checked, English first.
    std::vector<int> checks() const { return {dialog->languageButtons[0]->checked, dialog->languageButtons[1]->checked}; }
};

// The width is the largest of two buttons plus 70, the title plus 20 and each language name plus
// 40, centred on a 640-wide screen with odd leftovers going right: w 201 gives x1 = (640 - 201 +
// 1) / 2 = 220.
TEST_F(LanguageDialog, Layout) {
    open();
    const int b = std::max(width("Ok"), width("Cancel")) + 20;
    const int w = std::max({2 * b + 70, width("Language") + 20, width("English") + 40, width("French") + 40});
    const int x1 = (640 - w + 1) / 2;
    EXPECT_EQ(dialog->rect, ORect(x1, 166, x1 + w - 1, 313));
    ASSERT_EQ(dialog->controls->count, 6);
    const IControl* order[] = {dialog->titleFrame,        dialog->choiceFrame, dialog->languageButtons[0],
                               dialog->languageButtons[1], dialog->okButton,    dialog->cancelButton};
    // The six controls must sit in the list in exactly this order.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(dialog->controls->items[i], order[i]) << i;
    EXPECT_STREQ(dialog->titleFrame->text, "Language");
    EXPECT_EQ(dialog->choiceFrame->rect, ORect(x1 + 10, 194, x1 + w - 11, 261));
    EXPECT_STREQ(dialog->choiceFrame->text, "");
    EXPECT_EQ(dialog->languageButtons[0]->rect, ORect(x1 + 20, 204, x1 + w - 21, 221));
    EXPECT_EQ(dialog->languageButtons[1]->rect, ORect(x1 + 20, 228, x1 + w - 21, 245));
    EXPECT_STREQ(dialog->languageButtons[0]->text, "English");
    EXPECT_STREQ(dialog->languageButtons[1]->text, "French");
    EXPECT_EQ(dialog->languageButtons[1]->radioGroup, 1);
    // Cancel stands 10 pixels in from the right edge and Ok 10 pixels left of Cancel, both b wide
    // and 32 high.
    const int cancelLeft = x1 + w - 1 - b - 10;
    EXPECT_EQ(dialog->cancelButton->rect, ORect(cancelLeft, 271, cancelLeft + b - 1, 302));
    EXPECT_EQ(dialog->okButton->rect, ORect(cancelLeft - 10 - b, 271, cancelLeft - 11, 302));
}

TEST_F(LanguageDialog, OpensOnTheLanguageInUseWithTheFocusOnOk) {
    // For each language, the check marks follow the settings and table set before opening, and
    // Escape closes each dialog before the next one opens.
    for (uint8_t language : {0, 1}) {
        settings.language = language;
        table.select(language);
        open();
        EXPECT_EQ(checks(), (std::vector<int>{language == 0, language == 1}));
        EXPECT_EQ(focused(), dialog->okButton);
        tap(KEY_ESCAPE);
        ASSERT_TRUE(finish());
    }
}

TEST_F(LanguageDialog, OkSwitchesTheTextsAndTheSettings) {
    open();
    tap(KEY_LEFT);  // from Ok back to French
    ASSERT_EQ(focused(), dialog->languageButtons[1]);
    tap(KEY_SPACE);
    EXPECT_EQ(checks(), (std::vector<int>{0, 1}));
    click(dialog->okButton);
    // One tick after the Ok click, the choice is already applied though the dialog is still
    // closing.
    manager.onTick(30);
    // Switched before the closing animation, which keeps the old captions.
    EXPECT_EQ(settings.language, LANGUAGE_FRENCH);
    EXPECT_STREQ(table.text(1), "Nouveau jeu");
    EXPECT_STREQ(dialog->okButton->text, "Ok");
    EXPECT_STREQ(dialog->titleFrame->text, "Language");
    ASSERT_TRUE(finish());
    // lastCancelled 0 means the dialog closed as confirmed.
    EXPECT_EQ(manager.lastCancelled, 0);
    // What is built afterwards speaks French.
    open();
    EXPECT_STREQ(dialog->titleFrame->text, "Langue");
    EXPECT_STREQ(dialog->cancelButton->text, "Annuler");
    EXPECT_EQ(checks(), (std::vector<int>{0, 1}));
}

// Focus ends on Cancel after French is clicked, yet Return still confirms the checked choice
// instead of acting as Cancel.
TEST_F(LanguageDialog, ReturnConfirmsTheCheckedChoiceWhereverTheFocusIs) {
    open();
    click(dialog->languageButtons[1]);
    tap(KEY_RIGHT);  // French -> Ok
    tap(KEY_RIGHT);  // Ok -> Cancel
    ASSERT_EQ(focused(), dialog->cancelButton);
    tap(KEY_ENTER);
    ASSERT_TRUE(finish());
    EXPECT_EQ(settings.language, LANGUAGE_FRENCH);
    EXPECT_STREQ(table.text(TXT_LANGUAGE), "Langue");
    EXPECT_EQ(manager.lastCancelled, 0);
}

TEST_F(LanguageDialog, CancelAndEscapeKeepEverything) {
    for (int way = 0; way < 2; ++way) {
        open();
        // The whole settings record is written out before and after, so the comparison covers
        // every stored field, not just the language.
        std::vector<uint8_t> before(GSettings::RECORD_SIZE), after(GSettings::RECORD_SIZE);
        settings.write(before.data());
        click(dialog->languageButtons[1]);
        if (way == 0) {
            click(dialog->cancelButton);
        } else {
            tap(KEY_ESCAPE);
        }
        ASSERT_TRUE(finish()) << way;
        EXPECT_EQ(manager.lastCancelled, 1) << way;
        settings.write(after.data());
        EXPECT_EQ(after, before) << way;
        EXPECT_STREQ(table.text(1), "New game") << way;
    }
}

// English is already in use, so Return on the opening focus (Ok) must leave the record byte for
// byte and the table English.
TEST_F(LanguageDialog, OkWithTheLanguageInUseChangesNothing) {
    open();
    std::vector<uint8_t> stored(GSettings::RECORD_SIZE), now(GSettings::RECORD_SIZE);
    settings.write(stored.data());
    tap(KEY_ENTER);
    ASSERT_TRUE(finish());
    settings.write(now.data());
    EXPECT_EQ(now, stored);
    EXPECT_STREQ(table.text(TXT_OK), "Ok");
    EXPECT_STREQ(table.text(1), "New game");
}

// After three ticks the dialog is still opening and ignores Escape, returning 0; ten more ticks
// finish the opening, and it is active rather than closing.
TEST_F(LanguageDialog, KeysWaitForTheOpeningToEnd) {
    dialog = IChooseLanguageWnd::create(&manager, CMD_NONE);
    manager.pushDialog(dialog);
    test::tickThrough(manager, 3);
    EXPECT_EQ(dialog->onKeyDown(keysym(KEY_ESCAPE)), 0);
    test::tickThrough(manager, 10);
    EXPECT_EQ(dialog->state, DIALOG_ACTIVE);
}

}  // namespace
