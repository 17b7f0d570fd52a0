/*
 * Exercises IControl and the standard radio button and check box on their own, with no theme or
 * dialog. The tests cover a new control's hidden state and text buffer, and setText against the
 * capacity. They also cover when the dirty flag is raised or cleared, how presses change checked,
 * and which points hits reports.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "interface/control.h"
#include "interface/standard_controls.h"

namespace {

// The text buffer holds capacity characters and starts empty, with nothing pending redraw.
TEST(Control, NewControlIsHiddenWithAnEmptyText) {
    std::unique_ptr<IControl> c(IControl::create(nullptr, 5));
    EXPECT_EQ(c->state, CONTROL_HIDDEN);
    EXPECT_EQ(c->textCapacity, 5);
    ASSERT_NE(c->text, nullptr);
    EXPECT_STREQ(c->text, "");
    EXPECT_EQ(c->dirty, 0);
}

TEST(Control, SetTextKeepsToTheCapacity) {
    std::unique_ptr<IControl> c(IControl::create(nullptr, 5));
    c->setText("abcde");  // exactly the capacity fits
    EXPECT_STREQ(c->text, "abcde");
    EXPECT_EQ(c->dirty, 1);
    c->dirty = 0;
    c->setText("abcdef");  // one more is refused without a trace
    EXPECT_STREQ(c->text, "abcde");
    EXPECT_EQ(c->dirty, 0);

    // With capacity 0 there is no buffer at all; setText leaves the text null and the control
    // clean.
    std::unique_ptr<IControl> none(IControl::create(nullptr, 0));
    none->setText("a");
    EXPECT_EQ(none->text, nullptr);
    EXPECT_EQ(none->dirty, 0);
}

TEST(Control, StateAndCheckedSetDirtyOnlyOnChange) {
    std::unique_ptr<IControl> c(IControl::create(nullptr, 3));
    c->setup(ORect(1, 2, 3, 4), "ab");
    EXPECT_EQ(c->state, CONTROL_NORMAL);
    EXPECT_EQ(c->dirty, 1);  // hidden -> normal
    c->setText("xy");
    c->setup(ORect(1, 2, 3, 4), nullptr);  // same state: the pending flag is cleared
    EXPECT_EQ(c->dirty, 0);
    EXPECT_STREQ(c->text, "xy");  // a null text keeps the old one

    // setChecked raises dirty on a change and clears it when the value is already set, so the flag
    // reflects only the latest call.
    c->setChecked(1);
    EXPECT_EQ(c->dirty, 1);
    c->setChecked(1);
    EXPECT_EQ(c->dirty, 0);
}

TEST(Control, PressChecksRadioButtonsAndTogglesCheckBoxes) {
    std::unique_ptr<IRadioButton> radio(IRadioButton::create(nullptr, 1));
    std::unique_ptr<ICheckBox> box(ICheckBox::create(nullptr, 1));
    // Dirty is cleared first, so the final checks see only what setState does.
    for (IControl* c : {static_cast<IControl*>(radio.get()), static_cast<IControl*>(box.get())}) c->dirty = 0;

    // A press checks the radio button and the return to focused keeps it checked; the second round
    // shows that a press never unchecks it.
    for (int press = 0; press < 2; ++press) {
        radio->setState(CONTROL_PRESSED);
        radio->setState(CONTROL_FOCUSED);
        EXPECT_EQ(radio->checked, 1) << "a checked radio button stays checked";
    }
    box->setState(CONTROL_PRESSED);
    EXPECT_EQ(box->checked, 1);
    box->setState(CONTROL_FOCUSED);
    box->setState(CONTROL_PRESSED);
    EXPECT_EQ(box->checked, 0) << "two presses leave the box as it was";
    // Their own setState leaves the redraw to the dialog.
    EXPECT_EQ(radio->dirty, 0);
    EXPECT_EQ(box->dirty, 0);
}

TEST(Control, HitsOnlyWhileTakingInput) {
    std::unique_ptr<IControl> c(IControl::create(nullptr, 0));
    c->setup(ORect(10, 10, 20, 20), nullptr);
    // Both corners are inclusive: (10, 20) on the bottom edge hits, while a point one past the
    // right edge misses.
    EXPECT_TRUE(c->hits(10, 20));
    EXPECT_FALSE(c->hits(21, 15));
    for (uint8_t s : {CONTROL_DISABLED, CONTROL_HIDDEN}) {
        c->setState(s);
        EXPECT_FALSE(c->hits(15, 15)) << int(s);
    }
}

}  // namespace
