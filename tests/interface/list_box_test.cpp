// The list box: its items, the selection and the view it drags along, the
// scroll bar it keeps at its right edge, and its picture.
//
// The list of most tests stands at (100, 50)-(299, 150): five rows of 17
// pixels, the rows area from x 110 to 270 (to 289 without a scroll bar),
// rows from y 62; the bar at 280-299, its down button at y 132-150.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "interface/list_box.h"
#include "interface/theme.h"
#include "support/dialogs.h"
#include "support/font_bank.h"
#include "support/rect_print.h"

using test::keysym;

namespace {

// The rectangle most tests pass to setItems; the header's row and bar positions are measured from
// it.
const ORect LIST(100, 50, 299, 150);

// Fixture with a theme on the test font bank; names holds the strings setItems reads during
// filled.
struct ListBox : ::testing::Test {
    std::unique_ptr<OResourceBank> bank = test::makeFontBank();
    ITheme theme{bank.get()};
    std::unique_ptr<IListBox> list{IListBox::create(&theme, 8, 0)};
    std::vector<std::string> names;

    // The list filled with n items "item 0", "item 1" ...
    IListBox& filled(int n, const char* caption = nullptr) {
        names.clear();
        for (int i = 0; i < n; ++i) names.push_back("item " + std::to_string(i));
        std::vector<const char*> strings;
        for (const std::string& s : names) strings.push_back(s.c_str());
        // setItems gets pointers into names; the first test clears names afterwards to show the
        // list holds its own copies.
        list->setItems(LIST, caption, int16_t(n), strings.data());
        return *list;
    }
};

// With 12 items and 5 visible rows there are 7 further top rows, one step of 256 each, so the
// bar's maximum is 7 × 256 = 1792.
TEST_F(ListBox, SetItemsCopiesThemAndConfiguresTheBar) {
    filled(12);
    EXPECT_EQ(list->visibleRows(), 5);
    EXPECT_EQ(list->count, 12);
    EXPECT_EQ(list->itemCapacity, 12);
    EXPECT_EQ(list->selectedIndex(), 0);
    EXPECT_STREQ(list->selectedText(), "item 0");
    names.clear();  // the list keeps copies
    EXPECT_STREQ(list->items[11], "item 11");
    EXPECT_EQ(list->state, CONTROL_NORMAL);
    const IScrollBar& bar = *list->scrollBar;
    EXPECT_EQ(bar.rect, ORect(280, 50, 299, 150));
    EXPECT_EQ(bar.flags(), IScrollBar::SCROLL_VERTICAL | IScrollBar::SCROLL_ARROWS);
    EXPECT_EQ(bar.minimum, 0);
    EXPECT_EQ(bar.maximum, 7 * 256);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.step, 256);
    EXPECT_EQ(list->rowsArea(), ORect(110, 62, 270, 150));
}

// Five items fit five rows, so there is no bar and the rows area reaches x 289 instead of 270.
TEST_F(ListBox, WithoutMoreItemsThanRowsThereIsNoBarAndTheRowsAreWider) {
    filled(5);
    EXPECT_EQ(list->rowsArea(), ORect(110, 62, 289, 150));
    // A press where the bar would stand goes nowhere.
    EXPECT_EQ(list->onPointerDown(290, 140), 0);
    EXPECT_EQ(list->top, 0);
}

// The view follows the selection by at most one page: picking 11 from top 0 gives top 5, not 7,
// and picking 10 after 9 stops at 7 = 12 - 5, the last top that still fills the rows. Picks
// outside 0-11 end with selection and view at 0, and the bar's value stays top × 256.
TEST_F(ListBox, SelectionMovesTheViewByOnePageAtMost) {
    const struct {
        const char* what;
        std::vector<int> picks;
        int16_t selected, top;
    } cases[] = {
        {"within the view", {4}, 4, 0},
        {"just below the view", {5}, 5, 5},
        {"far below the view: one page only", {11}, 11, 5},
        {"back above the view", {11, 3}, 3, 0},
        {"the last page stops at the last item", {9, 10}, 10, 7},
        {"the same item again", {6, 6}, 6, 5},
        {"before the first", {-1}, 0, 0},
        {"past the last", {12}, 0, 0},
    };
    for (const auto& c : cases) {
        filled(12);
        for (int i : c.picks) list->select(i);
        EXPECT_EQ(list->selected, c.selected) << c.what;
        EXPECT_EQ(list->top, c.top) << c.what;
        EXPECT_EQ(list->scrollBar->value, c.top * 256) << c.what;
    }
}

// Up on the first item and Down on the last still return 1 though nothing moves; Left is not
// handled, and a disabled list handles no key and keeps its selection.
TEST_F(ListBox, UpAndDownMoveTheSelectionAndAreConsumedAtEitherEnd) {
    filled(12);
    EXPECT_EQ(list->onKeyDown(keysym(KEY_UP)), 1);
    EXPECT_EQ(list->selected, 0);
    EXPECT_EQ(list->onKeyDown(keysym(KEY_DOWN)), 1);
    EXPECT_EQ(list->selected, 1);
    list->select(11);
    EXPECT_EQ(list->onKeyDown(keysym(KEY_DOWN)), 1);
    EXPECT_EQ(list->selected, 11);
    EXPECT_EQ(list->onKeyDown(keysym(KEY_LEFT)), 0);
    list->setState(CONTROL_DISABLED);
    EXPECT_EQ(list->onKeyDown(keysym(KEY_UP)), 0);
    EXPECT_EQ(list->selected, 11);
}

TEST_F(ListBox, PressesSelectRowsOrGoToTheBar) {
    filled(12);
    // Presses in the rows area select the row under them and return 1, x 270 being the rows area's
    // last column; the press on the bar returns 0 and leaves the selection alone.
    EXPECT_EQ(list->onPointerDown(150, 58 + 17 * 2), 1);
    EXPECT_EQ(list->selected, 2);
    EXPECT_EQ(list->onPointerDown(270, 74 + 17 * 4), 1);
    EXPECT_EQ(list->selected, 4);
    // The down arrow scrolls one row; the selection stays.
    EXPECT_EQ(list->onPointerDown(290, 140), 0);
    list->onPointerUp(290, 140);
    EXPECT_EQ(list->top, 1);
    EXPECT_EQ(list->selected, 4);
    EXPECT_EQ(list->onPointerDown(150, 57), 1);
    EXPECT_EQ(list->selected, 1) << "row 0 now shows item 1";
}

TEST_F(ListBox, DraggingTheThumbMovesTheView) {
    // The thumb (20 long) stands at y 70-89 at the top; the track is 67-133
    // and the bar's span 61 for 7 x 256.
    filled(12);
    list->onPointerDown(290, 75);
    ASSERT_EQ(list->scrollBar->dragging, 1);
    list->onPointerMove(290, 97);
    EXPECT_EQ(list->top, 3);
    list->onPointerMove(290, 128);
    EXPECT_EQ(list->top, 7);
    // Once released, pointer moves drag nothing: moving back to y 70 leaves top at 7.
    list->onPointerUp(290, 128);
    list->onPointerMove(290, 70);
    EXPECT_EQ(list->top, 7);
}

// Here the list sits in a dialog, so the release far outside it goes through the manager and must
// still end the bar's drag.
TEST_F(ListBox, AReleaseOutsideTheListEndsTheDrag) {
    test::TestWndManager manager;
    IListBox* box = nullptr;
    // The builder adds a disabled frame over the dialog, then a list of 12 one-letter items at the
    // same rectangle the other tests use.
    test::TestDialog* dialog = test::TestDialog::create(&manager, ORect(50, 20, 449, 299), [&](test::TestDialog& d) {
        d.add(IWinFrame::create(d.theme(), 0), d.rect, nullptr, CONTROL_DISABLED);
        box = IListBox::create(d.theme(), 0, 0);
        names = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
        std::vector<const char*> strings;
        for (const std::string& s : names) strings.push_back(s.c_str());
        box->setItems(LIST, nullptr, int16_t(strings.size()), strings.data());
        d.appendControl(box);
    });
    manager.pushDialog(dialog);
    test::tickThrough(manager);
    manager.onPointerDown(290, 75);
    manager.onPointerMove(290, 97);
    EXPECT_EQ(box->top, 3);
    manager.onPointerUp(400, 250);
    EXPECT_EQ(box->scrollBar->dragging, 0);
    manager.onPointerMove(290, 128);
    EXPECT_EQ(box->top, 3) << "the pointer drags nothing once released";
}

// This list holds at most 10 items: addItems splits its text at new lines and fills free slots
// only, dropping what does not fit, so 3 + 7 of the next 8 lines fill it and "x" is refused. With
// 10 items the bar's maximum is (10 - 5) × 256.
TEST_F(ListBox, AddItemsFillsFreeSlotsOnly) {
    list.reset(IListBox::create(&theme, 0, 10));
    list->setItems(LIST, nullptr, 0, nullptr);
    list->addItems("a\nb\nc");
    EXPECT_EQ(list->count, 3);
    EXPECT_STREQ(list->items[2], "c");
    list->addItems("1\n2\n3\n4\n5\n6\n7\n8\n");
    EXPECT_EQ(list->count, 10);
    EXPECT_STREQ(list->items[9], "7");
    EXPECT_EQ(list->scrollBar->maximum, 5 * 256);
    list->addItems("x");
    EXPECT_EQ(list->count, 10);

    // Without setItems this new list still takes items; a final new line adds no empty item, but
    // an empty string adds one.
    list.reset(IListBox::create(&theme, 0, 10));
    list->addItems("d\ne\n");
    EXPECT_EQ(list->count, 2) << "a final new line ends the last item";
    list->addItems("");
    EXPECT_EQ(list->count, 3);
    EXPECT_STREQ(list->items[2], "");
}

// selectText moves to the item with that text and leaves the selection alone when none matches;
// clear drops every slot, so count and capacity go to 0 and selectedText returns null.
TEST_F(ListBox, ClearAndSelectText) {
    filled(12);
    list->selectText("item 7");
    EXPECT_EQ(list->selected, 7);
    list->selectText("nothing");
    EXPECT_EQ(list->selected, 7);
    list->clear();
    EXPECT_EQ(list->count, 0);
    EXPECT_EQ(list->itemCapacity, 0);
    EXPECT_EQ(list->selectedText(), nullptr);
    list->addItems("a");
    EXPECT_EQ(list->count, 0) << "no slots until setItems";
}

// Draws onto a locked 400 by 240 surface at 24 bits, filled with 0x123456 first, so pixels the
// list never paints keep that colour.
struct ListBoxPicture : ListBox {
    std::unique_ptr<OSurface> surface{OSurface::create(400, 240, 24)};
    ListBoxPicture() { surface->lock(); }
    ~ListBoxPicture() override { surface->unlock(); }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // The theme's text colour for a control state, the ink the pixel checks compare against.
    uint32_t ink(int state) const { return theme.textColour[0][state]; }
    void draw() {
        surface->fill(0x123456);
        list->draw(surface.get());
    }
};

TEST_F(ListBoxPicture, TheSelectedRowIsHighlightedWhileFocused) {
    filled(12, "Files");
    list->select(1);
    draw();
    // Drawing clears the dirty flag.
    EXPECT_EQ(list->dirty, 0);
    // Rows at y 62, 79 ... from x 110; the selected one in the focused colour.
    EXPECT_EQ(at(110, 62), ink(CONTROL_NORMAL));
    EXPECT_EQ(at(110, 79), ink(CONTROL_FOCUSED));
    EXPECT_EQ(at(200, 75), theme.backgroundColour) << "no highlight without the focus";
    // The caption on the top edge, 2 pixels into its background.
    EXPECT_EQ(at(100 + test::SKIN_WIDTH + 4, 45), ink(CONTROL_NORMAL));
    EXPECT_EQ(at(280, 100), ink(CONTROL_NORMAL)) << "the bar's track edge";

    list->setState(CONTROL_FOCUSED);
    draw();
    // While focused, the selected row gets a band in the focused state colour shaded by 240,
    // beginning at y 75 with the background still at 74.
    EXPECT_EQ(at(200, 75), shadeColour(theme.stateColour[CONTROL_FOCUSED], 240)) << "highlight from y 75";
    EXPECT_EQ(at(200, 74), theme.backgroundColour);
    EXPECT_EQ(at(110, 79), ink(CONTROL_FOCUSED));
    EXPECT_EQ(list->scrollBar->state, CONTROL_NORMAL) << "the focus is the list's alone";
}

// Disabled, unselected rows use the disabled ink while the selected item keeps the focused ink,
// and the bar is disabled too. Hidden paints the list's rectangle with the background but nothing
// outside it, so the fill shows at x 99.
TEST_F(ListBoxPicture, DisabledAndHiddenLooks) {
    filled(3);
    list->setState(CONTROL_DISABLED);
    draw();
    EXPECT_EQ(at(110, 79), ink(CONTROL_DISABLED));
    EXPECT_EQ(at(110, 62), ink(CONTROL_FOCUSED)) << "the selected item keeps its colour";
    EXPECT_EQ(list->scrollBar->state, CONTROL_DISABLED);
    list->setState(CONTROL_HIDDEN);
    draw();
    EXPECT_EQ(at(110, 62), theme.backgroundColour);
    EXPECT_EQ(at(99, 62), 0x123456u);
}

// An 11-pixel-high list has no whole row: visibleRows is 0, drawing still works, and select still
// moves the selection.
TEST_F(ListBoxPicture, AListLowerThanARowShowsNoRows) {
    names = {"a", "b", "c"};
    const char* strings[] = {"a", "b", "c"};
    list->setItems(ORect(100, 50, 299, 60), nullptr, 3, strings);
    EXPECT_EQ(list->visibleRows(), 0);
    draw();
    list->select(2);
    EXPECT_EQ(list->selected, 2);
}

}  // namespace
