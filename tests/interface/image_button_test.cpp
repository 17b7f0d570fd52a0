// The image buttons and the colour swatch in a dialog: the skin button's
// row of pictures after each activation, the animated switch's frames, the
// swatch's selection, and their looks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/colour.h"
#include "interface/colour_swatch.h"
#include "interface/image_button.h"
#include "support/dialogs.h"
#include "support/font_bank.h"

using test::keysym;
using test::TestDialog;
using test::TestWndManager;

namespace {

// Pictures 268-272: opaque 4 x 4 blocks of these colours; 273 a faded one.
const uint32_t COLOURS[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0x00FFFF};
// The test pictures are added right after the font bank's last image, so the constructor's six
// images take indices FIRST_PICTURE to FIRST_PICTURE + 5 in the order added.
constexpr int FIRST_PICTURE = test::FONT_LAST_IMAGE + 1;
// The sixth image added: it follows the five colour blocks.
constexpr int FADED_PICTURE = FIRST_PICTURE + 5;
constexpr uint8_t IMAGE_FADED = 3;
// 40 pixels square. A 4-pixel picture centred in it starts at 20 + (40 - 4) / 2 = 38.
const ORect BUTTON(20, 20, 59, 59);  // pictures land at 38-41

struct ImageButtons : ::testing::Test {
    TestWndManager manager;
    TestDialog* dialog = nullptr;

    // The add order fixes the indices: COLOURS[i] becomes picture FIRST_PICTURE + i, and the
    // masked image comes last.
    ImageButtons() {
        for (uint32_t colour : COLOURS) manager.bank->addImage(test::makeImage(IMAGE_OPAQUE, 4, 4, colour));
        OImage* faded = test::makeImage(IMAGE_MASKED, 4, 4, 0xFF0000, 0);
        faded->kind = IMAGE_FADED;
        manager.bank->addImage(faded);
    }
    // A dialog holding the controls, opened.
    void open(std::vector<IControl*> controls, const std::vector<ORect>& rects) {
        // The dialog covers 200 x 100 pixels. A disabled frame covering the whole dialog goes in
        // first, then each control with the rect at the same index, so `rects` must be at least as
        // long as `controls`.
        dialog = TestDialog::create(&manager, ORect(10, 10, 209, 109), [&](TestDialog& d) {
            d.add(IWinFrame::create(d.theme(), 0), d.rect, nullptr, CONTROL_DISABLED);
            for (size_t i = 0; i < controls.size(); ++i) d.add(controls[i], rects[i]);
        });
        manager.pushDialog(dialog);
        // Ticks through the opening so pointer and key input reach the controls.
        test::tickThrough(manager);
    }
    // No tick follows: the buttons' pictures are read straight after the release.
    void click(int16_t x, int16_t y) {
        manager.onPointerDown(x, y);
        manager.onPointerUp(x, y);
    }
    uint32_t at(int x, int y) const { return manager.surface->colourAt(x, y); }
    // The picture shown at the button's centre, -1 for none of them.
    int shown() const {
        // (39, 39) lies inside the picture area 38-41 on both axes.
        for (int i = 0; i < 5; ++i)
            if (at(39, 39) == COLOURS[i]) return i;
        return -1;
    }
    const ITheme* theme() const { return manager.resources->theme; }
};

TEST_F(ImageButtons, ASkinButtonStepsThroughItsPicturesOnEachActivation) {
    ISkinButton* button = ISkinButton::create(theme());
    button->image = FIRST_PICTURE;
    button->frameCount = 3;
    open({button}, {BUTTON});
    EXPECT_EQ(shown(), 0);
    std::vector<int> seen;
    // Each click advances one picture and wraps at frameCount 3, so three clicks give 1, 2, 0.
    // Space on the focused button is a fourth activation, giving 1.
    for (int i = 0; i < 3; ++i) {
        click(40, 40);
        seen.push_back(shown());
    }
    manager.onKeyDown(keysym(KEY_SPACE));
    manager.onKeyUp(keysym(KEY_SPACE));
    seen.push_back(shown());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));

    // A press released elsewhere is no activation.
    manager.onPointerDown(40, 40);
    // (150, 90) lies outside BUTTON, which ends at 59.
    manager.onPointerUp(150, 90);
    EXPECT_EQ(button->frame, 1);
    EXPECT_EQ(shown(), 1);
}

TEST_F(ImageButtons, ASkinButtonsStrideAndFrameArithmetic) {
    std::unique_ptr<ISkinButton> button(ISkinButton::create(theme()));
    button->frameCount = 3;
    // The frame wraps modulo frameCount: 7 mod 3 = 1.
    EXPECT_EQ(button->setFrame(7), 2);
    EXPECT_EQ(button->frame, 1);
    // A negative frame wraps from the end: -1 becomes 3 - 1 = 2.
    EXPECT_EQ(button->setFrame(-1), -1);
    EXPECT_EQ(button->frame, 2);
    // No pictures counts as one: activations and setFrame stay on picture 0.
    button->frameCount = 0;
    EXPECT_EQ(button->setFrame(5), 5);
    EXPECT_EQ(button->frame, 0);
    // A press followed by focusing is an activation, yet with no pictures the frame stays 0.
    button->setState(CONTROL_PRESSED);
    button->setState(CONTROL_FOCUSED);
    EXPECT_EQ(button->frame, 0);
    // Every second picture: the second activation shows picture 268 + 2.
    ISkinButton* strided = ISkinButton::create(theme());
    strided->image = FIRST_PICTURE;
    strided->frameCount = 3;
    strided->frameStride = 2;
    open({strided}, {BUTTON});
    click(40, 40);
    // One activation gives frame 1; times stride 2, that is offset 2, so COLOURS[2] is shown.
    EXPECT_EQ(shown(), 2);
}

TEST_F(ImageButtons, ADisabledSkinButtonFadesItsPicture) {
    ISkinButton* button = ISkinButton::create(theme());
    button->image = FADED_PICTURE;
    button->frameCount = 1;
    open({button}, {BUTTON});
    button->setState(CONTROL_DISABLED);
    EXPECT_EQ(button->alpha, 100);
    // Redraws so the new opacity reaches the surface.
    dialog->drawControls();
    // The same picture at opacity 100 over the background, drawn by hand.
    std::unique_ptr<OSurface> expected(OSurface::create(4, 4, 24));
    expected->lock();
    expected->fill(theme()->backgroundColour);
    expected->drawAlphaFaded(manager.bank->image(FADED_PICTURE), 0, 0, 100);
    expected->unlock();
    // Reference pixel (1, 1) corresponds to the screen pixel (39, 39), since the picture starts at
    // 38.
    EXPECT_EQ(at(39, 39), expected->colourAt(1, 1));
    // The faded pixel must differ from the picture's plain red.
    EXPECT_NE(at(39, 39), 0xFF0000u);
    button->setState(CONTROL_NORMAL);
    EXPECT_EQ(button->alpha, 255);
}

TEST_F(ImageButtons, AFocusedSkinButtonIsHighlighted) {
    ISkinButton* button = ISkinButton::create(theme());
    button->image = FIRST_PICTURE;
    open({button}, {BUTTON});
    // The frame is disabled, which leaves the button as the only control to take the focus on
    // opening.
    ASSERT_EQ(button->state, CONTROL_FOCUSED);
    // (21, 20) is on the button's top edge, one pixel in from the left corner.
    EXPECT_EQ(at(21, 20), shadeColour(theme()->stateColour[CONTROL_FOCUSED], 240));
}

TEST_F(ImageButtons, AnAnimatedSwitchRunsWhileOn) {
    IAnimatedButton* button = IAnimatedButton::create(theme());
    button->image = FIRST_PICTURE;
    button->frameSpan = 4;
    button->speed = 128;
    open({button}, {BUTTON});
    // Switched off, it asks for no redraw.
    EXPECT_EQ(button->needsRedraw(), 0);
    // The click toggles the switch on.
    click(40, 40);
    ASSERT_EQ(button->checked, 1);
    EXPECT_NE(button->needsRedraw(), 0) << "running, it is drawn every tick";
    std::vector<int> seen;
    for (int i = 0; i < 11; ++i) {
        manager.onTick(30);
        seen.push_back(shown());
    }
    // Two frames each for pictures 0-3 (the first before any tick), one for 4.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 4, 0, 0, 1}));
    click(40, 40);
    EXPECT_EQ(button->needsRedraw(), 0);
    manager.onTick(30);
    // The second click switches it off at picture 1, and a further tick does not move it.
    EXPECT_EQ(shown(), 1) << "switched off, it stands still";
}

TEST_F(ImageButtons, AnAnimatedSwitchSurvivesAnySpeed) {
    std::unique_ptr<IAnimatedButton> button(IAnimatedButton::create(theme()));
    button->frameSpan = 4;
    button->checked = 1;
    // A position outside the 4-frame span and the largest speed: the tick must wrap the position
    // back to 0 instead of overflowing.
    button->position = 1000;
    button->speed = INT32_MAX;
    button->onTick();
    EXPECT_EQ(button->position, 0);
    button->speed = -300;
    button->onTick();
    EXPECT_EQ(button->position, 0) << "a backward run starts again at the first picture";
}

TEST_F(ImageButtons, AHiddenAnimatedSwitchLeavesTheSurface) {
    std::unique_ptr<IAnimatedButton> button(IAnimatedButton::create(theme()));
    button->image = FIRST_PICTURE;
    // The button is never added to a dialog; only its rect is set, and its state stays as created.
    button->rect = BUTTON;
    OSurface* surface = manager.surface;
    surface->lock();
    surface->fill(0x123456);
    // Drawing happens between lock() and unlock(). Both the edge pixel and the picture's centre
    // must keep the fill colour.
    button->draw(surface);
    surface->unlock();
    EXPECT_EQ(at(20, 20), 0x123456u);
    EXPECT_EQ(at(39, 39), 0x123456u);
}

TEST_F(ImageButtons, ASwatchShowsItsColourAndIsSelectedByAPress) {
    IRectControl* first = IRectControl::create(theme());
    IRectControl* second = IRectControl::create(theme());
    first->colour = 0x00FF00;
    second->colour = 0x0000FF;
    // A shared radioGroup makes the two swatches exclusive: selecting one clears the other.
    first->radioGroup = second->radioGroup = 1;
    first->checked = 1;
    open({first, second}, {ORect(20, 20, 39, 39), ORect(60, 20, 79, 39)});
    // The first has the focus: its edge in the focus colour, then a black
    // outline, the second black outline of the selection, then the colour.
    EXPECT_EQ(at(20, 25), theme()->stateColour[CONTROL_FOCUSED]);
    EXPECT_EQ(at(21, 25), 0x000000u);
    EXPECT_EQ(at(22, 25), 0x000000u);
    EXPECT_EQ(at(23, 25), 0x00FF00u);
    // The second swatch has no focus, so its outer pixel shows the background.
    EXPECT_EQ(at(60, 25), theme()->backgroundColour);
    EXPECT_EQ(at(62, 25), 0x0000FFu) << "unselected: one outline";

    // (70, 30) lies inside the second swatch's rect 60-79 x 20-39.
    click(70, 30);
    EXPECT_EQ(second->checked, 1);
    EXPECT_EQ(first->checked, 0);
    click(70, 30);
    EXPECT_EQ(second->checked, 1) << "a second press keeps it selected";
    // Now selected, the second swatch shows the second black outline at 62. The first, no longer
    // selected, shows its colour at 22.
    EXPECT_EQ(at(62, 25), 0x000000u);
    EXPECT_EQ(at(22, 25), 0x00FF00u);
}

}  // namespace
