// Pictures of every standard control in every state, probed where the
// layout puts the bevel, the edges, the bands, the images and the text.
// The synthetic skin pieces are 4 x 3 pixels whose palette indices differ
// pixel by pixel, so a probe tells which piece and pixel landed where; the
// glyphs are solid blocks, so a text shows as blocks of known sizes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/colour.h"
#include "interface/standard_controls.h"
#include "interface/theme.h"
#include "support/font_bank.h"

using test::glyphHeight;
using test::glyphImageOf;
using test::glyphWidth;
using test::skinIndex;

namespace {

constexpr uint32_t SENTINEL = 0x123456;  // what lies around the control
constexpr uint32_t RED = 0xFF0000;
constexpr int PICTURE = test::FONT_LAST_IMAGE + 1;  // an opaque 5 x 3 picture

// All five states, hidden included. Each test below loops over them.
const uint8_t STATES[] = {CONTROL_NORMAL, CONTROL_DISABLED, CONTROL_FOCUSED, CONTROL_PRESSED, CONTROL_HIDDEN};

// "Ab": "A" is 6 pixels wide, "b" 4; the text is 12 wide, 6 high.
const char TEXT[] = "Ab";
const int IMAGE_A = glyphImageOf('A');
// Each glyph is followed by one pixel of spacing: 6 + 1 + 4 + 1 = 12.
const int TEXT_WIDTH = glyphWidth(glyphImageOf('A')) + 1 + glyphWidth(glyphImageOf('b')) + 1;

// The bank gets its opaque red picture at index PICTURE before the theme is built on it. The
// surface is locked in draw and unlocked when the fixture is destroyed.
struct Canvas : ::testing::Test {
    std::unique_ptr<OResourceBank> bank;
    std::unique_ptr<ITheme> theme;
    std::unique_ptr<OSurface> surface{OSurface::create(200, 120, 24)};

    Canvas() : bank(test::makeFontBank()) {
        bank->addImage(test::makeImage(IMAGE_OPAQUE, 5, 3, RED));
        theme = std::make_unique<ITheme>(bank.get());
    }
    ~Canvas() override { surface->unlock(); }

    uint32_t bg() const { return theme->backgroundColour; }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // Gives the colour that pixel (x, y) of a skin piece has in a state's palette. Because the
    // pieces' indices differ pixel by pixel, a probe names one pixel.
    uint32_t skin(int state, int piece, int x, int y) const {
        return theme->statePalette[state][skinIndex(piece, x, y)];
    }
    uint32_t ink(int state) const { return theme->textColour[0][state]; }
    // The highlight edge is the state colour shaded by 240.
    uint32_t highlightEdge(int state) const { return shadeColour(theme->stateColour[state], 240); }

    // Draws the control, set up over r with the text, in a state, on the sentinel.
    void draw(IControl& c, const ORect& r, const char* text, uint8_t state, uint8_t checked = 0) {
        surface->lock();
        surface->fill(SENTINEL);
        c.setup(r, text);
        c.setState(state);
        c.checked = checked;
        c.draw(surface.get());
    }

    // The glyph block of an image stands whole at (x, y) in the colour, with
    // no ink just left of it.
    void expectGlyph(int x, int y, int image, uint32_t colour, const std::string& what) {
        int painted = 0;
        for (int j = 0; j < glyphHeight(image); ++j)
            for (int i = 0; i < glyphWidth(image); ++i) painted += at(x + i, y + j) == colour;
        EXPECT_EQ(painted, glyphWidth(image) * glyphHeight(image)) << what << ": glyph at " << x << "," << y;
        EXPECT_NE(at(x - 1, y), colour) << what << ": ink left of " << x << "," << y;
    }
    // Counts matching pixels in the rectangle, with both edges included.
    int count(const ORect& r, uint32_t colour) const {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) n += at(x, y) == colour;
        return n;
    }
    int area(const ORect& r) const { return (r.right - r.left + 1) * (r.bottom - r.top + 1); }
    // Only the rectangle was painted: the ring around it holds the sentinel.
    void expectInside(const ORect& r, const std::string& what) {
        const ORect ring(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1);
        EXPECT_EQ(count(ring, SENTINEL), area(ring) - area(r)) << what << ": painted outside";
    }
    // Checks that the rectangle is entirely background and that nothing around it was painted.
    void expectBackgroundOnly(const ORect& r, const std::string& what) {
        EXPECT_EQ(count(r, bg()), area(r)) << what;
        expectInside(r, what);
    }
};

std::string name(const char* control, uint8_t state) {
    return std::string(control) + " state " + std::to_string(state);
}

// The title bar draws the same way in every state, hidden included. That means an outline shaded
// 96, a band from row 21 (shaded 204) to row 37, and the title in normal ink.
TEST_F(Canvas, TitleBarIsDrawnWholeInEveryState) {
    const ORect r(20, 20, 119, 79);
    const uint32_t base = theme->stateColour[CONTROL_NORMAL];
    for (uint8_t s : STATES) {
        std::unique_ptr<IWinFrame> c(IWinFrame::create(theme.get(), 2));
        draw(*c, r, TEXT, s);
        const std::string what = name("title bar", s);
        for (auto [x, y] : {std::pair{20, 20}, {119, 79}, {70, 79}, {20, 50}, {119, 50}})
            EXPECT_EQ(at(x, y), shadeColour(base, 96)) << what << ": outline at " << x << "," << y;
        EXPECT_EQ(at(70, 21), shadeColour(base, 204)) << what << ": band's first row";
        EXPECT_NE(at(70, 37), bg()) << what << ": band's last row";
        EXPECT_EQ(at(70, 38), bg()) << what << ": below the band";
        expectGlyph(24, 23, IMAGE_A, ink(CONTROL_NORMAL), what);
        expectInside(r, what);
        // Drawing leaves the control clean.
        EXPECT_EQ(c->dirty, 0);
    }
}

TEST_F(Canvas, ButtonHasBevelCornersAndCentredText) {
    const ORect r(20, 20, 119, 51);
    // Centred: 20 + (99 - 12 + 1) / 2; placed for an 11-pixel line: 20 + 1 + (31 - 11) / 2.
    const int textX = 20 + (99 - TEXT_WIDTH + 1) / 2, textY = 31;
    for (uint8_t s : STATES) {
        std::unique_ptr<IButton> c(IButton::create(theme.get(), 2));
        draw(*c, r, TEXT, s);
        const std::string what = name("button", s);
        if (s == CONTROL_HIDDEN) {
            expectBackgroundOnly(r, what);
            continue;
        }
        // Each corner is the matching corner pixel of skin pieces 4 to 7, in the state's own
        // palette.
        EXPECT_EQ(at(20, 20), skin(s, 4, 0, 0)) << what;
        EXPECT_EQ(at(119, 20), skin(s, 5, 3, 0)) << what;
        EXPECT_EQ(at(20, 51), skin(s, 6, 0, 2)) << what;
        EXPECT_EQ(at(119, 51), skin(s, 7, 3, 2)) << what;
        expectGlyph(textX, textY, IMAGE_A, ink(s), what);
        expectInside(r, what);
    }
}

TEST_F(Canvas, ButtonTextWiderThanTheButtonStartsLeftOfIt) {
    std::unique_ptr<IButton> c(IButton::create(theme.get(), 2));
    draw(*c, ORect(40, 20, 45, 51), TEXT, CONTROL_NORMAL);
    // With 5 - 12 + 1 = -6, the text starts 3 pixels left of the button, at x 37.
    expectGlyph(40 + (5 - TEXT_WIDTH + 1) / 2, 31, IMAGE_A, ink(CONTROL_NORMAL), "narrow button");
}

TEST_F(Canvas, LabelTextKeepsTheNormalColour) {
    const ORect r(20, 20, 119, 35);
    for (uint8_t s : STATES) {
        std::unique_ptr<ILabel> c(ILabel::create(theme.get(), 2));
        draw(*c, r, TEXT, s);
        const std::string what = name("label", s);
        if (s == CONTROL_HIDDEN) {
            expectBackgroundOnly(r, what);
            continue;
        }
        expectGlyph(20, 20, IMAGE_A, ink(CONTROL_NORMAL), what);
        // Only the two glyph blocks are inked: 36 pixels for "A" and 24 for "b".
        EXPECT_EQ(count(r, ink(CONTROL_NORMAL)), 6 * 6 + 4 * 6) << what;
    }
}

TEST_F(Canvas, GroupBoxCornersEdgesAndCaption) {
    const ORect r(20, 20, 119, 79);
    const uint32_t top = skin(CONTROL_NORMAL, 0, 3, 0), left = skin(CONTROL_NORMAL, 0, 0, 2);
    const uint32_t right = skin(CONTROL_NORMAL, 1, 3, 2), bottom = skin(CONTROL_NORMAL, 2, 3, 2);
    // The caption box: left 20 + 4 + 2, top 20 - 5, 12 + 3 wide, 11 high.
    const ORect caption(26, 15, 26 + TEXT_WIDTH + 3, 26);
    for (uint8_t s : STATES) {
        std::unique_ptr<IFrame> c(IFrame::create(theme.get(), 2));
        draw(*c, r, TEXT, s);
        const std::string what = name("group box", s);
        if (s == CONTROL_HIDDEN) {
            expectBackgroundOnly(r, what);
            // Row 15 lies outside the one-pixel ring, so it needs its own check that no caption
            // was drawn.
            EXPECT_EQ(at(30, 15), SENTINEL) << what;
            continue;
        }
        // The normal palette in every state.
        EXPECT_EQ(at(20, 20), skin(CONTROL_NORMAL, 0, 0, 0)) << what;
        EXPECT_EQ(at(119, 20), skin(CONTROL_NORMAL, 1, 3, 0)) << what;
        EXPECT_EQ(at(20, 79), skin(CONTROL_NORMAL, 2, 0, 2)) << what;
        EXPECT_EQ(at(119, 79), skin(CONTROL_NORMAL, 3, 3, 2)) << what;
        EXPECT_EQ(at(24, 20), top) << what;
        EXPECT_EQ(at(caption.right + 1, 20), top) << what;
        EXPECT_EQ(at(115, 20), top) << what;
        EXPECT_EQ(at(20, 50), left) << what;
        EXPECT_EQ(at(119, 50), right) << what;
        EXPECT_EQ(at(70, 79), bottom) << what;
        EXPECT_EQ(at(70, 50), bg()) << what;
        // The caption interrupts the edge and reaches above the rectangle.
        EXPECT_EQ(at(caption.left, 20), bg()) << what;
        EXPECT_EQ(at(caption.right, 15), bg()) << what;
        EXPECT_EQ(at(caption.left - 1, 15), SENTINEL) << what;
        EXPECT_EQ(at(caption.left, 14), SENTINEL) << what;
        expectGlyph(caption.left + 2, 15, IMAGE_A, ink(CONTROL_NORMAL), what);
    }
}

TEST_F(Canvas, GroupBoxWithoutCaptionHasAnUnbrokenTopEdge) {
    std::unique_ptr<IFrame> c(IFrame::create(theme.get(), 0));
    draw(*c, ORect(20, 20, 119, 79), nullptr, CONTROL_NORMAL);
    // With no text and capacity 0, the top edge from x 24 to 115 is all pixel (3, 0) of piece 0.
    for (int x = 24; x <= 115; ++x) ASSERT_EQ(at(x, 20), skin(CONTROL_NORMAL, 0, 3, 0)) << x;
    expectInside(ORect(20, 20, 119, 79), "no caption");
}

// Radio buttons and check boxes: the skin image at x1 + 2 and the text
// after it, centred for the control's height; check boxes one pixel higher.
struct MarkCase {
    const char* what;
    // Builds the control for a theme, so radio buttons and check boxes share one loop.
    IControl* (*make)(const ITheme*);
    int off, on;   // skin images
    int imageY;    // 20 + 1 + (19 - 3) / 2, one less for a check box
    int textY;     // 20 + 1 + (19 - 11) / 2, one less for a check box
};

// Adapt create, with capacity 2, to the shared factory signature.
IControl* makeRadio(const ITheme* t) { return IRadioButton::create(t, 2); }
IControl* makeCheck(const ITheme* t) { return ICheckBox::create(t, 2); }

TEST_F(Canvas, RadioButtonAndCheckBoxShowTheirMarkAndHighlight) {
    const ORect r(20, 20, 119, 39);
    const MarkCase cases[] = {
        {"radio button", makeRadio, SKIN_RADIO_OFF, SKIN_RADIO_ON, 29, 25},
        {"check box", makeCheck, SKIN_CHECK_OFF, SKIN_CHECK_ON, 28, 24},
    };
    for (const MarkCase& m : cases) {
        for (uint8_t s : STATES) {
            for (uint8_t checked : {0, 1}) {
                std::unique_ptr<IControl> c(m.make(theme.get()));
                draw(*c, r, TEXT, s, checked);
                const std::string what = name(m.what, s) + (checked ? " checked" : "");
                if (s == CONTROL_HIDDEN) {
                    expectBackgroundOnly(r, what);
                    continue;
                }
                const int piece = checked ? m.on : m.off;
                // The piece's opposite corners (0, 0) and (3, 2) land at x 22 and x 25. A
                // different colour in the row above shows the image starts at imageY.
                EXPECT_EQ(at(22, m.imageY), skin(s, piece, 0, 0)) << what;
                EXPECT_EQ(at(25, m.imageY + 2), skin(s, piece, 3, 2)) << what;
                EXPECT_NE(at(22, m.imageY - 1), skin(s, piece, 0, 0)) << what;
                // Text after the 4-pixel image and a 6-pixel gap.
                expectGlyph(20 + 4 + 6, m.textY, IMAGE_A, ink(s), what);
                // Only the focused and pressed states draw the highlight edge at the right-hand
                // corners.
                const bool lit = s == CONTROL_FOCUSED || s == CONTROL_PRESSED;
                EXPECT_EQ(at(119, 20), lit ? highlightEdge(s) : bg()) << what;
                EXPECT_EQ(at(119, 39), lit ? highlightEdge(s) : bg()) << what;
                expectInside(r, what);
            }
        }
    }
}

TEST_F(Canvas, MenuBackgroundIsDrawnWholeInEveryState) {
    const ORect r(20, 20, 119, 79);
    const uint32_t base = theme->stateColour[CONTROL_NORMAL];
    for (uint8_t s : STATES) {
        std::unique_ptr<IMenuFrame> c(IMenuFrame::create(theme.get(), 5));
        // The text "Menu" is given, yet no ink appears, so this control draws no title.
        draw(*c, r, "Menu", s);
        const std::string what = name("menu background", s);
        EXPECT_EQ(at(20, 20), shadeColour(base, 96)) << what;
        EXPECT_EQ(at(119, 79), shadeColour(base, 96)) << what;
        // The band runs down the left side, from column 21 (shaded 204) to column 27, and column
        // 28 is background.
        EXPECT_EQ(at(21, 50), shadeColour(base, 204)) << what << ": band's first column";
        EXPECT_NE(at(27, 50), bg()) << what << ": band's last column";
        EXPECT_EQ(at(28, 50), bg()) << what;
        EXPECT_EQ(count(r, ink(CONTROL_NORMAL)), 0) << what << ": no title";
        expectInside(r, what);
    }
}

TEST_F(Canvas, MenuEntryTextHighlightAndSeparator) {
    const ORect r(20, 20, 119, 36);
    for (uint8_t s : STATES) {
        std::unique_ptr<IMenuItem> c(IMenuItem::create(theme.get(), 2));
        draw(*c, r, TEXT, s);
        const std::string what = name("menu entry", s);
        if (s == CONTROL_HIDDEN) {
            expectBackgroundOnly(r, what);
            continue;
        }
        // The text sits 2 pixels in from the left, at x 22, and in the state's ink.
        expectGlyph(22, 23, IMAGE_A, ink(s), what);
        const bool lit = s == CONTROL_FOCUSED || s == CONTROL_PRESSED;
        EXPECT_EQ(at(119, 20), lit ? highlightEdge(s) : bg()) << what;
        expectInside(r, what);
    }

    std::unique_ptr<IMenuItem> separator(IMenuItem::create(theme.get(), 2));
    // A text of just "-" makes a separator. It is drawn midway down at row (20 + 36) / 2 = 28,
    // from x 22 to 119, which is 98 pixels in the normal state colour even when disabled.
    draw(*separator, r, "-", CONTROL_DISABLED);
    EXPECT_EQ(count(ORect(22, 28, 119, 28), theme->stateColour[CONTROL_NORMAL]), 98) << "the line from x1 + 2";
    EXPECT_EQ(at(21, 28), bg());
    EXPECT_EQ(count(r, ink(CONTROL_DISABLED)), 0) << "a separator has no text";

    // A "-" further on is only text.
    std::unique_ptr<IMenuItem> dashed(IMenuItem::create(theme.get(), 3));
    draw(*dashed, r, "a-b", CONTROL_NORMAL);
    EXPECT_FALSE(dashed->isSeparator());
    expectGlyph(22, 23, glyphImageOf('a'), ink(CONTROL_NORMAL), "a-b");
    EXPECT_EQ(at(60, 28), bg());
}

TEST_F(Canvas, PictureIsCentredAndDrawnByItsKind) {
    const ORect r(20, 20, 119, 39);
    for (uint8_t s : STATES) {
        std::unique_ptr<IImageControl> c(IImageControl::create(theme.get()));
        c->image = PICTURE;
        draw(*c, r, nullptr, s);
        const std::string what = name("picture", s);
        if (s == CONTROL_HIDDEN) {
            expectBackgroundOnly(r, what);
            continue;
        }
        // x = 20 + (99 - 5 + 1) / 2, y = 20 + (19 - 3 + 1) / 2.
        EXPECT_EQ(count(ORect(67, 28, 71, 30), RED), 15) << what;
        EXPECT_EQ(count(r, RED), 15) << what;
        expectInside(r, what);
    }
    // No picture, a missing one, and a paletted one show only the background.
    for (int image : {-1, PICTURE + 1, 0}) {
        std::unique_ptr<IImageControl> c(IImageControl::create(theme.get()));
        c->image = int16_t(image);
        draw(*c, r, nullptr, CONTROL_NORMAL);
        expectBackgroundOnly(r, "image " + std::to_string(image));
    }
}

TEST_F(Canvas, StyledLabelFollowsItsStyle) {
    std::unique_ptr<IFormattedLabel> c(IFormattedLabel::create(theme.get(), 2));
    ITextStyle style;
    style.alignment = ALIGN_TOP_RIGHT;
    c->setStyle(style);
    // Setting a style marks the label dirty.
    EXPECT_EQ(c->dirty, 1);
    const ORect r(20, 20, 119, 35);
    draw(*c, r, TEXT, CONTROL_FOCUSED);
    // Right-aligned: the text ends at the right edge, in the normal colour.
    expectGlyph(119 - TEXT_WIDTH, 20, IMAGE_A, ink(CONTROL_NORMAL), "styled label");
    expectInside(r, "styled label");
    draw(*c, r, TEXT, CONTROL_HIDDEN);
    expectBackgroundOnly(r, "hidden styled label");
}

}  // namespace
