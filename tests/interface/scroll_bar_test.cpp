// The scroll bar: its range and value, paging by arrows and track presses,
// dragging the thumb through the range, the held-key repeat, the thumb's
// place for awkward ranges, and its picture.
//
// The bar of most tests is vertical with arrows at (100, 20)-(119, 219):
// 20 x 200, buttons of 20, the up button 20-38, the down button 201-219,
// the track 37-202 (two pixels under each button), the thumb 20 long
// moving through 160 - 20 = 140 pixels from y 40.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "engine/platform.h"
#include "interface/scroll_bar.h"
#include "interface/theme.h"
#include "support/font_bank.h"
#include "support/rect_print.h"

namespace {

// The flags most tests configure: a vertical bar with arrow buttons.
constexpr uint8_t VERTICAL_ARROWS = IScrollBar::SCROLL_VERTICAL | IScrollBar::SCROLL_ARROWS;
const ORect BAR(100, 20, 119, 219);

// Key handlers take keysyms, so key codes are converted first.
uint32_t keysym(uint32_t code) { return keysymFromKeyCode(code); }

// Members are built in declaration order: the bank, then the theme on it, then the bar on the
// theme. They are destroyed in reverse, so the bar goes before the theme it uses.
struct ScrollBar : ::testing::Test {
    std::unique_ptr<OResourceBank> bank = test::makeFontBank();
    ITheme theme{bank.get()};
    std::unique_ptr<IScrollBar> bar{IScrollBar::create(&theme)};

    // The bar over 0..1000 in steps of 100 at the value.
    IScrollBar& over(int32_t value, int32_t minimum = 0, int32_t maximum = 1000) {
        // The arguments are the rect, flags, minimum, maximum, value and step.
        bar->configure(BAR, VERTICAL_ARROWS, minimum, maximum, value, 100);
        return *bar;
    }
};

TEST_F(ScrollBar, ANewBarIsHiddenOverTheDefaultRange) {
    EXPECT_EQ(bar->minimum, 0);
    EXPECT_EQ(bar->maximum, 256);
    EXPECT_EQ(bar->step, 25);
    EXPECT_EQ(bar->value, 128);
    EXPECT_EQ(bar->state, CONTROL_HIDDEN);
    EXPECT_EQ(bar->textCapacity, 0);
    // A new bar is hidden, so even a press at the origin returns 0.
    EXPECT_EQ(bar->onPointerDown(0, 0), 0) << "a hidden bar takes no input";
}

// setValue clamps into the range and returns the clamped value, so 300 gives 256 and -5 gives 0.
TEST_F(ScrollBar, ValueAndRangeStayInOneAnother) {
    EXPECT_EQ(bar->setValue(300), 256);
    EXPECT_EQ(bar->setValue(-5), 0);
    bar->setValue(128);
    bar->dirty = 0;
    // Narrowing the range pulls 128 down to 100 and marks the bar dirty. Moving the range up to
    // 150..300 then lifts the value to 150.
    bar->setRange(0, 100);
    EXPECT_EQ(bar->value, 100);
    EXPECT_EQ(bar->dirty, 1);
    bar->setRange(150, 300);
    EXPECT_EQ(bar->value, 150);
    // configure stores what it is given.
    bar->configure(BAR, VERTICAL_ARROWS, 0, 10, 50, 1);
    EXPECT_EQ(bar->value, 50);
    // Configuring also makes a hidden bar normal.
    EXPECT_EQ(bar->state, CONTROL_NORMAL);
    EXPECT_EQ(bar->flags(), VERTICAL_ARROWS);
}

TEST_F(ScrollBar, StepFraction) {
    bar->setRange(0, 1000);
    // 64 of 256 over a range of 1000 gives a step of 1000 * 64 / 256 = 250.
    bar->setStepFraction(64);
    EXPECT_EQ(bar->step, 250);
    // Fractions outside 0..256 leave the step as it was.
    bar->setStepFraction(257);
    bar->setStepFraction(-1);
    EXPECT_EQ(bar->step, 250);
}

TEST_F(ScrollBar, PartsOfAVerticalBarWithArrows) {
    over(0);
    EXPECT_EQ(bar->firstButton(), ORect(100, 20, 119, 38));
    EXPECT_EQ(bar->secondButton(), ORect(100, 201, 119, 219));
    EXPECT_EQ(bar->trackRect(), ORect(100, 37, 119, 202));
    // The thumb is inset one pixel on each side and is 20 rows tall. Its top moves from 40 at the
    // minimum to 179 at the maximum.
    EXPECT_EQ(bar->thumbRect(), ORect(101, 40, 118, 59));
    over(500);
    EXPECT_EQ(bar->thumbRect(), ORect(101, 109, 118, 128));
    over(1000);
    EXPECT_EQ(bar->thumbRect(), ORect(101, 179, 118, 198)) << "one pixel short of the down button";
}

// Every press is taken and returns 1. Arrows and the track move by one step of 100, clamped to the
// range.
TEST_F(ScrollBar, PressesPageByOneStep) {
    // The thumb stands at 109-128 for 500.
    const struct {
        const char* what;
        int32_t value;
        int16_t x, y;
        int32_t expected;
        uint8_t held;  // flag bits 2-5 afterwards
        uint8_t dirty;
    } cases[] = {
        {"up arrow", 500, 110, 25, 400, IScrollBar::SCROLL_FIRST_HELD, 1},
        {"down arrow", 500, 110, 210, 600, IScrollBar::SCROLL_SECOND_HELD, 1},
        {"up arrow at the minimum", 0, 110, 25, 0, IScrollBar::SCROLL_FIRST_HELD, 1},
        {"down arrow at the maximum", 1000, 110, 210, 1000, IScrollBar::SCROLL_SECOND_HELD, 1},
        {"track above the thumb", 500, 110, 60, 400, IScrollBar::SCROLL_TRACK_PRESSED, 1},
        {"track below the thumb", 500, 110, 150, 600, IScrollBar::SCROLL_TRACK_PRESSED, 1},
        {"track under the up button", 500, 110, 37, 400, IScrollBar::SCROLL_TRACK_PRESSED, 1},
        {"track level with the thumb, beside it", 500, 100, 115, 500, IScrollBar::SCROLL_TRACK_PRESSED, 0},
        {"below the maximum by less than a step", 950, 110, 210, 1000, IScrollBar::SCROLL_SECOND_HELD, 1},
        {"thumb", 500, 110, 115, 500, IScrollBar::SCROLL_THUMB_HELD, 0},
    };
    // Each case reconfigures the bar and clears dirty, so only that case's press is seen.
    for (const auto& c : cases) {
        over(c.value);
        bar->dirty = 0;
        EXPECT_EQ(bar->onPointerDown(c.x, c.y), 1) << c.what;
        EXPECT_EQ(bar->value, c.expected) << c.what;
        EXPECT_EQ(bar->flags() & IScrollBar::SCROLL_HELD_BITS, c.held) << c.what;
        EXPECT_EQ(bar->dirty, c.dirty) << c.what;
        EXPECT_EQ(bar->flags() & VERTICAL_ARROWS, VERTICAL_ARROWS) << c.what << ": configuration kept";
        // Releasing the pointer clears every held bit while keeping the configuration bits.
        bar->onPointerUp(c.x, c.y);
        EXPECT_EQ(bar->flags() & IScrollBar::SCROLL_HELD_BITS, 0) << c.what;
    }
}

// Worked values: y 53 is offset 16, giving 1000 * 16 / 160 = 100. y 120 gives 83000 / 160 = 518,
// truncated. Over the widest range, offset 80 gives minimum + 2147483647 = -1. range × offset
// reaches about 3.4e11 there, beyond 32 bits.
TEST_F(ScrollBar, DraggingTheThumbThroughTheRange) {
    // From the track's top (37) over a span of 160: value = minimum + range x offset / 160.
    const struct {
        int32_t minimum, maximum;
        int16_t y;
        int32_t expected;
    } cases[] = {
        {0, 1000, 37, 0},         {0, 1000, 53, 100},     {0, 1000, 117, 500},   {0, 1000, 197, 1000},
        {0, 1000, 300, 1000},     {0, 1000, 0, 0},        {0, 1000, 120, 518},   {100, 1100, 117, 600},
        {-500, 500, 117, 0},      {100, 1100, 10, 100},   {0, 3, 90, 0},         {0, 3, 91, 1},
        {INT32_MIN, INT32_MAX, 117, -1}, {INT32_MIN, INT32_MAX, 197, INT32_MAX},
    };
    for (const auto& c : cases) {
        // Each case starts at its minimum, where the thumb's top is 40.
        over(c.minimum, c.minimum, c.maximum);
        const ORect thumb = bar->thumbRect();
        // Pressing two rows into the thumb grabs it for dragging.
        ASSERT_EQ(bar->onPointerDown(110, thumb.top + 2), 1);
        ASSERT_EQ(bar->dragging, 1);
        EXPECT_EQ(bar->value, c.minimum) << "a press on the thumb moves nothing";
        bar->onPointerMove(110, c.y);
        EXPECT_EQ(bar->value, c.expected) << c.minimum << ".." << c.maximum << " at y " << c.y;
        bar->onPointerUp(110, c.y);
        EXPECT_EQ(bar->dragging, 0);
        // After the release, moving the pointer must leave the value alone.
        bar->onPointerMove(110, 60);
        EXPECT_EQ(bar->value, c.expected) << "after the release the pointer drags nothing";
    }
}

TEST_F(ScrollBar, AHeldKeyStepsOnceAFrame) {
    over(500);
    // The key only sets the held bit. Each tick then adds one step, so three ticks take 500 to
    // 800.
    EXPECT_EQ(bar->onKeyDown(keysym(KEY_DOWN)), 1);
    EXPECT_EQ(bar->value, 500) << "the press itself moves nothing";
    EXPECT_EQ(bar->flags() & IScrollBar::SCROLL_HELD_BITS, IScrollBar::SCROLL_SECOND_HELD);
    for (int i = 0; i < 3; ++i) bar->onTick();
    EXPECT_EQ(bar->value, 800);
    EXPECT_EQ(bar->onKeyUp(keysym(KEY_DOWN)), 0);
    bar->onTick();
    EXPECT_EQ(bar->value, 800);
    EXPECT_EQ(bar->flags() & IScrollBar::SCROLL_HELD_BITS, 0);

    EXPECT_EQ(bar->onKeyDown(keysym(KEY_UP)), 1);
    // From 800, eight ticks reach 0 and the other four clamp there.
    for (int i = 0; i < 12; ++i) bar->onTick();
    EXPECT_EQ(bar->value, 0) << "the repeat stops at the minimum";
    bar->onKeyUp(keysym(KEY_UP));

    // Left and right are not taken here, and a tick after them moves nothing.
    EXPECT_EQ(bar->onKeyDown(keysym(KEY_LEFT)), 0);
    EXPECT_EQ(bar->onKeyDown(keysym(KEY_RIGHT)), 0);
    bar->onTick();
    EXPECT_EQ(bar->value, 0);
}

TEST_F(ScrollBar, ADisabledBarTakesNothing) {
    over(500);
    // In the disabled state presses, moves and keys all return 0, and a tick changes nothing.
    bar->setState(CONTROL_DISABLED);
    EXPECT_EQ(bar->onPointerDown(110, 25), 0);
    EXPECT_EQ(bar->onPointerDown(110, 115), 0);
    EXPECT_EQ(bar->onPointerMove(110, 190), 0);
    EXPECT_EQ(bar->onKeyDown(keysym(KEY_DOWN)), 0);
    bar->onTick();
    EXPECT_EQ(bar->value, 500);
    EXPECT_EQ(bar->dragging, 0);
}

TEST_F(ScrollBar, TheThumbNeverLeavesTheBar) {
    const struct {
        const char* what;
        int32_t minimum, maximum, value;
        int16_t top;
    } cases[] = {
        {"value beyond the maximum", 0, 1000, 5000, 180},
        {"value below the minimum", 0, 1000, -5000, 40},
        {"empty range", 10, 10, 10, 40},
        {"reversed range", 10, 0, 5, 40},
        {"the widest range at its top", INT32_MIN, INT32_MAX, INT32_MAX, 180},
        {"the widest range in its middle", INT32_MIN, INT32_MAX, 0, 110},
        {"the widest range at its bottom", INT32_MIN, INT32_MAX, INT32_MIN, 40},
    };
    for (const auto& c : cases) {
        // configure is used directly because it stores values outside the range unclamped. The top
        // stays between 40 and 180, and an empty or reversed range puts the thumb at the track's
        // start.
        bar->configure(BAR, VERTICAL_ARROWS, c.minimum, c.maximum, c.value, 100);
        EXPECT_EQ(bar->thumbRect().top, c.top) << c.what;
    }
}

TEST_F(ScrollBar, AHorizontalBarWithoutArrows) {
    // 200 x 16: the thumb is 16 wide and 14 high, the track the whole bar.
    bar->configure(ORect(10, 300, 209, 315), 0, 0, 100, 0, 10);
    EXPECT_EQ(bar->trackRect(), ORect(10, 300, 209, 315));
    EXPECT_EQ(bar->thumbRect(), ORect(10, 301, 25, 314));
    bar->setValue(100);
    EXPECT_EQ(bar->thumbRect(), ORect(193, 301, 208, 314));
    bar->setValue(50);
    // Track presses beside the thumb step by the configured 10.
    bar->onPointerDown(200, 308);
    EXPECT_EQ(bar->value, 60) << "right of the thumb steps up";
    bar->onPointerDown(15, 308);
    EXPECT_EQ(bar->value, 50) << "left of it steps down";
    // Grabbing the thumb and moving to x 110 gives offset 100 of the 200-pixel width, so the value
    // is 100 * 100 / 200 = 50.
    bar->onPointerDown(int16_t(bar->thumbRect().left + 2), 308);
    bar->onPointerMove(110, 308);
    EXPECT_EQ(bar->value, 50) << "dragged to offset 100 of 200";
}

struct ScrollBarPicture : ScrollBar {
    // A 200 x 240 24-bit surface stays locked from construction to destruction, so colourAt can
    // read it.
    std::unique_ptr<OSurface> surface{OSurface::create(200, 240, 24)};
    ScrollBarPicture() { surface->lock(); }
    ~ScrollBarPicture() override { surface->unlock(); }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // Every pixel of the w x h block at (x, y) has the colour.
    bool block(int x, int y, int w, int h, uint32_t colour) const {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                if (at(x + i, y + j) != colour) return false;
        return true;
    }
};

TEST_F(ScrollBarPicture, ArrowsTrackAndThumb) {
    const uint32_t ink = theme.textColour[0][CONTROL_NORMAL];
    const uint32_t pressed = theme.stateColour[CONTROL_PRESSED];
    over(500);
    surface->fill(0x123456);
    bar->draw(surface.get());
    // Drawing clears dirty. The glyph checks place a 5 x 6 arrow at 100 + (20 - 5 + 1) / 2 = 108
    // across. Down the 19-row buttons it sits at 20 + (19 - 6 + 1) / 2 = 27 and 201 + 7 = 208.
    EXPECT_EQ(bar->dirty, 0);
    // The up arrow (glyph 113, 5 x 6) centred on the 20 x 19 button.
    EXPECT_TRUE(block(108, 27, test::glyphWidth(113), test::glyphHeight(113), ink));
    // The down arrow (glyph 118, 5 x 6) on the 20 x 19 down button (201-219).
    EXPECT_TRUE(block(108, 208, test::glyphWidth(118), test::glyphHeight(118), ink));
    // The track's edges in the ink, between the buttons and the thumb.
    EXPECT_EQ(at(100, 80), ink);
    // Both columns at the bar's edges are inked, and the inside of the track is background.
    EXPECT_EQ(at(119, 80), ink);
    EXPECT_EQ(at(110, 80), theme.backgroundColour);
    EXPECT_EQ(at(99, 80), 0x123456u) << "nothing outside the bar";

    // A track press below the thumb marks the whole track pressed, so row 80 above the thumb takes
    // the pressed colour too.
    bar->onPointerDown(110, 150);
    bar->draw(surface.get());
    EXPECT_EQ(at(110, 80), pressed) << "a pressed track is filled";
    bar->onPointerUp(110, 150);
    bar->draw(surface.get());
    EXPECT_EQ(at(110, 80), theme.backgroundColour);
}

TEST_F(ScrollBarPicture, HiddenOnlyClears) {
    // The rect is set without configure, so the bar stays hidden. Drawing fills just that rect
    // with the background.
    bar->rect = BAR;
    surface->fill(0x123456);
    bar->draw(surface.get());
    EXPECT_TRUE(block(100, 20, 20, 200, theme.backgroundColour));
    EXPECT_EQ(at(120, 20), 0x123456u);
}

TEST_F(ScrollBarPicture, WithoutArrowGlyphsTheButtonsStandBare) {
    // This theme is built on a bank made with 100. The test checks that no 5 x 6 ink block appears
    // where the up arrow is drawn with the full bank.
    std::unique_ptr<OResourceBank> small = test::makeFontBank(100);
    ITheme bare(small.get());
    std::unique_ptr<IScrollBar> b(IScrollBar::create(&bare));
    b->configure(BAR, VERTICAL_ARROWS, 0, 10, 5, 1);
    b->draw(surface.get());
    EXPECT_FALSE(block(108, 27, 5, 6, bare.textColour[0][CONTROL_NORMAL]));
}

}  // namespace
