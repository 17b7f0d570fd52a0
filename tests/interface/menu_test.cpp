/*
 * Tests IMenu through TestMenu, whose onOpen sets a starting rectangle, adds its entries as items,
 * arranges them and starts the opening zoom. The Menus fixture pushes menus onto a TestWndManager
 * and drives them with keys, pointer events and 30-unit ticks. A chosen entry is stored as the
 * result command and shows in the manager's command list once the menu has closed; Escape or a
 * press outside gives CMD_NONE and a cancel. Cases cover sizing from text widths, entries starting
 * with '-', capacity, focus movement, idle ticking and closing.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/commands.h"
#include "interface/menu.h"
#include "support/dialogs.h"
#include "support/rect_print.h"

using test::keysym;
using test::TestWndManager;

namespace {

// In the synthetic font "!" takes 5 pixels and "%" 4.
const std::string WIDE_50(10, '!'), WIDE_80(16, '!'), WIDE_64(16, '%');

using Entries = std::vector<std::pair<std::string, int>>;

class TestMenu : public IMenu {
public:
    // Text and command pairs that onOpen turns into items.
    Entries entries;

    // The size tests read the arranged rectangle straight after create, so by the time this
    // returns the items are already laid out.
    static TestMenu* create(IWndManager* manager, Entries entries, int capacity = 20) {
        TestMenu* menu = new TestMenu;
        menu->entries = std::move(entries);
        menu->init(manager, capacity);
        return menu;
    }
    int onOpen() override {
        rect = ORect(10, 10, 79, 109);
        IMenu::onOpen();
        // Each command is cast to uint8_t, so commands above 255 would be cut down.
        for (const auto& [text, command] : entries) addItem(text.c_str(), uint8_t(command));
        arrangeItems();
        setState(DIALOG_OPENING);
        return 1;
    }
    IControl* at(int i) const { return controls->items[i]; }
};

struct Menus : ::testing::Test {
    TestWndManager manager;

    // Menus pushed here are never deleted by the tests, while those that are only created are
    // deleted at the end of their test.
    TestMenu* open(Entries entries) {
        TestMenu* menu = TestMenu::create(&manager, std::move(entries));
        manager.pushDialog(menu);
        test::tickThrough(manager);
        return menu;
    }
    void tap(uint32_t code) {
        manager.onKeyDown(keysym(code));
        manager.onKeyUp(keysym(code));
    }
    // Ticks until the menu has closed and been popped.
    void closeOut() {
        // At most 12 ticks of 30; the assertion fails if the menu is still on the stack.
        for (int i = 0; i < 12 && manager.dialogs->count > 0; ++i) manager.onTick(30);
        ASSERT_EQ(manager.dialogs->count, 0);
    }
};

// The widest entry, 80 pixels, plus 20 gives width 100, and four rows of 17 plus 12 give height
// 80; centred, x = (640 - 100) / 2 = 270 and y = (480 - 80) / 2 = 200. Entries start 6 below the
// top, one every 17 pixels.
TEST_F(Menus, SizesAndCentresItselfFromItsEntries) {
    TestMenu* menu = TestMenu::create(&manager, {{WIDE_50, 101}, {WIDE_80, 102}, {"-", 0}, {WIDE_64, 103}});
    EXPECT_EQ(menu->rect, ORect(270, 200, 369, 279));
    EXPECT_EQ(menu->frame->rect, menu->rect);
    EXPECT_EQ(menu->at(0), menu->frame);
    EXPECT_STREQ(menu->frame->text, "Menu");
    EXPECT_EQ(menu->frame->state, CONTROL_DISABLED);
    const int tops[] = {206, 223, 240, 257};
    for (int j = 1; j <= 4; ++j) {
        EXPECT_EQ(menu->at(j)->rect, ORect(281, tops[j - 1], 364, tops[j - 1] + 16)) << "entry " << j;
        EXPECT_EQ(menu->at(j)->radioGroup, 1);
    }
    // extra holds the entry's command.
    EXPECT_EQ(menu->at(2)->extra, 102);
    EXPECT_EQ(menu->at(3)->state, CONTROL_DISABLED);
    delete menu;
}

// An entry starting with '-' becomes a disabled separator whose width is not measured, so three of
// them give the bare 20 by 63 frame; its text is cut to "-" even when more follows.
TEST_F(Menus, SeparatorsAreNeverMeasuredNorShowTheirText) {
    TestMenu* menu = TestMenu::create(&manager, {{"-", 0}, {"-" + WIDE_80, 7}, {"-", 0}});
    EXPECT_EQ(menu->rect.right - menu->rect.left + 1, 20);
    EXPECT_EQ(menu->rect.bottom - menu->rect.top + 1, 3 * 17 + 12);
    EXPECT_STREQ(menu->at(2)->text, "-");
    EXPECT_EQ(menu->at(2)->state, CONTROL_DISABLED);
    delete menu;
}

// With capacity 3 the frame takes one slot, so only "a" and "b" fit and "c" is dropped.
TEST_F(Menus, EntriesBeyondTheCapacityAreLeftOut) {
    TestMenu* menu = TestMenu::create(&manager, {{"a", 1}, {"b", 2}, {"c", 3}}, 3);
    EXPECT_EQ(menu->controls->count, 3);
    EXPECT_STREQ(menu->at(2)->text, "b");
    delete menu;
}

TEST_F(Menus, EscapeClosesWithoutACommand) {
    TestMenu* menu = open({{"a", 101}, {"b", 102}});
    tap(KEY_ESCAPE);
    EXPECT_EQ(menu->state, DIALOG_CLOSING);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE});
    EXPECT_EQ(manager.lastCancelled, 1);
}

// Focus starts on the first choosable entry and Down skips the separator; Return stores 102 at
// once, but the menu only starts closing on the next tick.
TEST_F(Menus, ReturnChoosesTheFocusedEntry) {
    TestMenu* menu = open({{"a", 101}, {"-", 0}, {"b", 102}});
    EXPECT_EQ(menu->focusIndex, 1) << "the first entry when the opening ends";
    tap(KEY_DOWN);
    EXPECT_EQ(menu->focusIndex, 3) << "the separator is skipped";
    tap(KEY_ENTER);
    EXPECT_EQ(menu->cancelled, 0);
    EXPECT_EQ(menu->resultCommand, 102);
    EXPECT_EQ(menu->state, DIALOG_ACTIVE);
    manager.onTick(30);
    EXPECT_EQ(menu->state, DIALOG_CLOSING) << "the tick after the choice";
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{102});
    EXPECT_EQ(manager.lastCancelled, 0);
}

// Open with nothing chosen, a menu's ticks change nothing, so the window
// need not wake for them; zooming, a redraw or a focus to repair, a choice
// or closing need every tick. Other dialogs tick every frame.
TEST_F(Menus, AnOpenMenuTicksIdleUntilAnEntryIsChosen) {
    EXPECT_FALSE(manager.ticksIdle()) << "no dialog: the game ticks";
    manager.pushDialog(test::TestDialog::create(&manager, ORect(300, 200, 339, 239), nullptr));
    test::tickThrough(manager);
    EXPECT_FALSE(manager.ticksIdle()) << "a dialog that is not a menu";
    manager.topDialog()->setState(DIALOG_CLOSED);
    manager.onTick(30);
    TestMenu* menu = TestMenu::create(&manager, {{"a", 101}, {"b", 102}, {"c", 103}});
    manager.pushDialog(menu);
    EXPECT_FALSE(manager.ticksIdle()) << "zooming open";
    test::tickThrough(manager);
    ASSERT_EQ(menu->state, DIALOG_ACTIVE);
    EXPECT_TRUE(manager.ticksIdle());
    tap(KEY_DOWN);
    EXPECT_TRUE(manager.ticksIdle()) << "moving the focus is drawn at once";
    menu->at(1)->setText("A");
    EXPECT_FALSE(manager.ticksIdle()) << "an entry waits to be drawn";
    manager.onTick(30);
    EXPECT_TRUE(manager.ticksIdle());
    menu->at(2)->setState(CONTROL_DISABLED);
    menu->at(2)->dirty = 0;  // drawn: only the focus is out of place
    EXPECT_FALSE(manager.ticksIdle()) << "the focused entry went: the tick hands the focus on";
    manager.onTick(30);
    EXPECT_EQ(menu->focusIndex, 3);
    EXPECT_TRUE(manager.ticksIdle());
    tap(KEY_ENTER);
    EXPECT_FALSE(manager.ticksIdle()) << "the next tick closes the menu";
    manager.onTick(30);
    EXPECT_FALSE(manager.ticksIdle()) << "zooming closed";
    closeOut();
    EXPECT_FALSE(manager.ticksIdle());
}

// Focus starts at index 2, the first entry after the frame and a leading separator; Right and Down
// both step forward and wrap from 3 back to 2, while Left and Up step back.
TEST_F(Menus, ArrowsWrapAroundPastSeparators) {
    TestMenu* menu = open({{"-", 0}, {"a", 101}, {"b", 102}, {"-", 0}});
    EXPECT_EQ(menu->focusIndex, 2);
    for (uint32_t key : {KEY_RIGHT, KEY_DOWN}) {
        tap(key);
        EXPECT_EQ(menu->focusIndex, 3);
        tap(key);
        EXPECT_EQ(menu->focusIndex, 2) << "from the last choosable entry to the first";
    }
    tap(KEY_LEFT);
    EXPECT_EQ(menu->focusIndex, 3);
    tap(KEY_UP);
    EXPECT_EQ(menu->focusIndex, 2);
}

TEST_F(Menus, AClickOnAnEntryChoosesIt) {
    TestMenu* menu = open({{"a", 101}, {"b", 102}});
    const ORect& b = menu->at(2)->rect;
    manager.onPointerDown(int16_t(b.left + 2), int16_t(b.top + 2));
    manager.onPointerUp(int16_t(b.left + 2), int16_t(b.top + 2));
    EXPECT_EQ(menu->resultCommand, 102);
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{102});
}

// Presses on the frame or a separator return 0 and leave the menu open with cancelled still 1, its
// value until an entry is chosen.
TEST_F(Menus, APressOnTheFrameOrASeparatorChoosesNothing) {
    TestMenu* menu = open({{"a", 101}, {"-", 0}});
    for (const ORect& r : {menu->rect, menu->at(2)->rect}) {
        EXPECT_EQ(menu->onPointerDown(int16_t(r.left + 1), int16_t(r.top + 1)), 0);
        menu->onPointerUp(int16_t(r.left + 1), int16_t(r.top + 1));
    }
    EXPECT_EQ(menu->cancelled, 1);
    EXPECT_EQ(menu->state, DIALOG_ACTIVE);
}

// After three ticks the menu is still zooming open; a press at (5, 5), outside it, is consumed and
// starts the close from the full rectangle.
TEST_F(Menus, APressOutsideClosesEvenWhileOpening) {
    TestMenu* menu = TestMenu::create(&manager, {{"a", 101}});
    manager.pushDialog(menu);
    test::tickThrough(manager, 3);
    EXPECT_EQ(menu->onPointerDown(5, 5), 1);
    EXPECT_EQ(menu->state, DIALOG_CLOSING);
    EXPECT_EQ(menu->zoomRect, menu->rect) << "closing starts from the full rectangle";
    closeOut();
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE});
}

// With only separators, Space and Return choose nothing, and a tick leaves the menu open with both
// entries disabled.
TEST_F(Menus, AMenuOfSeparatorsCannotBeChosen) {
    TestMenu* menu = open({{"-", 0}, {"-", 0}});
    tap(KEY_SPACE);
    tap(KEY_ENTER);
    manager.onTick(30);
    EXPECT_EQ(menu->cancelled, 1);
    EXPECT_EQ(menu->state, DIALOG_ACTIVE);
    for (int i = 1; i <= 2; ++i) EXPECT_EQ(menu->at(i)->state, CONTROL_DISABLED);
}

}  // namespace
