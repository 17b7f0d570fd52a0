/*
 * Checks ITheme's state colours, plain and styled text, and bevels against a synthetic font bank,
 * drawing on a 640 by 64 surface filled white. Fixture builds the bank, the theme over it and the
 * surface, and keeps the surface locked for its whole life. Expected text is a list of Placed
 * glyph blocks. lineOf and widthOf advance each glyph by its width plus 1 and each blank by three
 * widths of image 12. expectPlaced then requires every block to be painted whole in the ink
 * colour, with no other pixel of that colour anywhere. The bevel tests instead give each palette
 * index its own colour and compare every pixel.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/colour.h"
#include "engine/align.h"
#include "interface/control_state.h"
#include "interface/theme.h"
#include "support/font_bank.h"

using test::glyphHeight;
using test::glyphImageOf;
using test::glyphWidth;

namespace {

// White is the fill colour and, in the colour tables below, the mark that nothing was drawn.
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t INK = 0x4040FF;  // text colour of set 0 in the normal state
// In an image list this value places no glyph; lineOf and widthOf only advance by BLANK_WIDTH.
constexpr int BLANK = -1;           // a blank in an expected sequence of images

struct Fixture {
    std::unique_ptr<OResourceBank> bank;
    ITheme theme;
    std::unique_ptr<OSurface> surface{OSurface::create(640, 64, 24)};

    // lastImage is passed to makeFontBank, and a lower value leaves out the later images.
    // Fixture(11) keeps the skin only, and Fixture(6) lacks the bottom-right skin piece.
    explicit Fixture(int lastImage = test::FONT_LAST_IMAGE) : bank(test::makeFontBank(lastImage)), theme(bank.get()) {
        surface->lock();
        surface->fill(WHITE);
    }
    // The destructor unlocks the surface, pairing the lock taken in the constructor.
    ~Fixture() { surface->unlock(); }

    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // Counts pixels of one colour over the whole surface, to prove that nothing, or nothing stray,
    // was drawn.
    int countOf(uint32_t colour) const {
        int n = 0;
        for (int y = 0; y < surface->height; ++y)
            for (int x = 0; x < surface->width; ++x) n += at(x, y) == colour;
        return n;
    }
};

// Where a solid glyph block should stand.
struct Placed {
    int x, y, image;
};

// Every expected block is painted whole, and nothing else is painted.
void expectPlaced(const Fixture& f, const std::vector<Placed>& placed, uint32_t colour, const std::string& name) {
    // area sums the expected blocks, so the final count catches any pixel of that colour painted
    // outside them.
    int area = 0;
    for (const Placed& p : placed) {
        const int w = glyphWidth(p.image), h = glyphHeight(p.image);
        area += w * h;
        int painted = 0;
        for (int y = p.y; y < p.y + h; ++y)
            for (int x = p.x; x < p.x + w; ++x) painted += f.at(x, y) == colour;
        EXPECT_EQ(painted, w * h) << name << ": image " << p.image << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(f.countOf(colour), area) << name;
}

// The default blank is three times the width of image 12, which is the '!' glyph.
const int BLANK_WIDTH = 3 * glyphWidth(12);

// A line of plain text from the images it shows.
std::vector<Placed> lineOf(const std::vector<int>& images, int x, int y) {
    std::vector<Placed> placed;
    for (int image : images) {
        if (image == BLANK) {
            x += BLANK_WIDTH;
            continue;
        }
        placed.push_back({x, y, image});
        // A glyph advances by its width plus one pixel of gap; a blank adds BLANK_WIDTH with no
        // gap.
        x += glyphWidth(image) + 1;
    }
    return placed;
}

int widthOf(const std::vector<int>& images) {
    int w = 0;
    // Uses the same advances as lineOf, so this is the width textWidth must report for a line
    // drawn the way lineOf places it.
    for (int image : images) w += image == BLANK ? BLANK_WIDTH : glyphWidth(image) + 1;
    return w;
}

}  // namespace

// Each state has a base colour, a ramp built from it by one of the engine's ramp functions, and a
// text colour for set 0. The theme's palette for a state must equal that ramp in entries 0 to 254,
// with entry 255 repeating entry 254. Every other colour set's text colour is 0.
TEST(Theme, StateColoursPalettesAndTextColours) {
    struct Case {
        uint8_t state;
        uint32_t colour;
        void (*ramp)(uint32_t, uint32_t*);
        uint32_t text;
    } cases[] = {
        {CONTROL_NORMAL, 0x4040FF, makeColourRamp, 0x4040FF},
        {CONTROL_DISABLED, 0x666666, makeLightRamp, 0xCCCCCC},
        {CONTROL_FOCUSED, 0x40FF40, makeColourRamp, 0x208020},
        {CONTROL_PRESSED, 0x40FF40, makeDarkRamp, 0x104010},
    };
    Fixture f;
    EXPECT_EQ(f.theme.bank, f.bank.get());
    EXPECT_EQ(f.theme.backgroundColour, 0xFFFFFFu);
    for (const Case& c : cases) {
        EXPECT_EQ(f.theme.stateColour[c.state], c.colour) << int(c.state);
        EXPECT_EQ(f.theme.textColour[0][c.state], c.text) << int(c.state);
        // The ramp is zeroed first, so any entries the function leaves untouched compare as 0.
        uint32_t ramp[256] = {};
        c.ramp(c.colour, ramp);
        for (int i = 0; i < 255; ++i) ASSERT_EQ(f.theme.statePalette[c.state][i], ramp[i]) << int(c.state) << " " << i;
        EXPECT_EQ(f.theme.statePalette[c.state][255], ramp[254]) << "index 255 takes the top shade";
        for (int set = 1; set < ITheme::COLOUR_SET_COUNT; ++set) EXPECT_EQ(f.theme.textColour[set][c.state], 0u);
    }
    // Spot values: the normal palette's entry 128 is its base colour, the disabled palette starts
    // at its base, and the pressed palette tops out at 0x40FE40.
    EXPECT_EQ(f.theme.statePalette[CONTROL_NORMAL][128], 0x4040FFu);
    EXPECT_EQ(f.theme.statePalette[CONTROL_DISABLED][0], 0x666666u);
    EXPECT_EQ(f.theme.statePalette[CONTROL_PRESSED][254], 0x40FE40u);
}

TEST(Theme, TextWidthAndDrawingAgree) {
    struct Case {
        const char* text;
        std::vector<int> images;
    } cases[] = {
        {"", {}},
        {"AB", {glyphImageOf('A'), glyphImageOf('B')}},
        {"A B", {glyphImageOf('A'), BLANK, glyphImageOf('B')}},
        {"!W", {12, 66}},
        // ^ and three digits: picture 65 is image 77.
        {"x^065y", {glyphImageOf('x'), 77, glyphImageOf('y')}},
        // Only two characters after the ^: it is a glyph like the rest.
        {"ab^12", {76, 77, glyphImageOf('^'), glyphImageOf('1'), glyphImageOf('2')}},
        // Non-digits after the ^ are glyphs; the first digit starts the number.
        {"^ab123", {76, 77, 135}},
        {"^^065", {77}},
        {"^1234", {135, glyphImageOf('4')}},
        // A code cut short by the end of the text reads no further.
        {"^ab1", {76, 77, 13}},
        // A picture the bank lacks draws nothing and takes no room.
        {"^999", {}},
        {"A^999B", {glyphImageOf('A'), glyphImageOf('B')}},
        // Bytes are unsigned: the French letters and 255 find their glyphs.
        {"\x82\xFF", {109, 234}},
        {"\x01", {236}},
        // Plain text draws a tab as its glyph.
        {"\t", {244}},
    };
    // A byte maps to image 12 + ((c - 33) & 0xFF), and a picture n maps to image 12 + n. So "!W"
    // gives 12 and 66, byte 0x82 gives 109, byte 0xFF gives 234, byte 1 wraps to 236 and a tab (9)
    // to 244. In "^ab123", 'a' and 'b' are 76 and 77 and picture 123 is 135.
    for (const Case& c : cases) {
        Fixture f;
        // Pictures count in the width like glyphs do, as their width plus one.
        EXPECT_EQ(f.theme.textWidth(c.text), widthOf(c.images)) << c.text;
        // Drawn at 5,10 in the normal state with colour set 0, whose text colour is INK.
        f.theme.drawText(f.surface.get(), c.text, 5, 10, CONTROL_NORMAL, 0);
        expectPlaced(f, lineOf(c.images, 5, 10), INK, c.text);
    }
}

TEST(Theme, NewLineReturnsToTheStartOneLineLower) {
    Fixture f;
    f.theme.drawText(f.surface.get(), "AB\nC", 5, 10, CONTROL_NORMAL, 0);
    // A new line moves down by the height of image 12 plus one and returns to the starting x of 5.
    const int line = glyphHeight(12) + 1;
    std::vector<Placed> placed = lineOf({glyphImageOf('A'), glyphImageOf('B')}, 5, 10);
    placed.push_back({5, 10 + line, glyphImageOf('C')});
    expectPlaced(f, placed, INK, "two lines");
    // Measuring knows one line only: the new line counts as its glyph (245).
    EXPECT_EQ(f.theme.textWidth("AB\nC"), widthOf({glyphImageOf('A'), glyphImageOf('B'), 245, glyphImageOf('C')}));
}

TEST(Theme, ClipStopsTheRestOfTheTextButNotPictures) {
    const int a = glyphImageOf('A'), b = glyphImageOf('B'), c = glyphImageOf('C');
    // xC is where C's block starts, after the advances of A and B.
    const int xC = 5 + widthOf({a, b});
    struct Case {
        const char* name;
        const char* text;
        ORect clip;
        std::vector<int> images;
    } cases[] = {
        {"stops at a glyph starting on the right edge", "ABCD", ORect(0, 0, xC, 60), {a, b}},
        {"a glyph starting inside is drawn whole", "ABCD", ORect(0, 0, xC + 1, 60), {a, b, c}},
        {"on the bottom edge nothing is drawn", "ABCD", ORect(0, 0, 600, 10), {}},
        {"a picture is never clipped", "^065A", ORect(0, 0, 1, 60), {77}},
    };
    // The clip's right and bottom edges stop text. A glyph starting on the right edge is dropped
    // with everything after it, while one starting left of the edge is drawn whole, even past it.
    // A clip whose bottom equals the text's y of 10 drops everything. The picture draws despite a
    // right edge of 1, but the A after it still stops there.
    for (const Case& k : cases) {
        Fixture f;
        f.theme.drawText(f.surface.get(), k.text, 5, 10, CONTROL_NORMAL, 0, &k.clip);
        expectPlaced(f, lineOf(k.images, 5, 10), INK, k.name);
    }
}

TEST(Theme, TextTakesTheColourOfItsStateAndNothingOutsideTheTable) {
    struct Case {
        uint8_t state;
        int set;
        uint32_t colour;  // WHITE: nothing drawn
    } cases[] = {
        {CONTROL_NORMAL, 0, 0x4040FF},   {CONTROL_DISABLED, 0, 0xCCCCCC}, {CONTROL_FOCUSED, 0, 0x208020},
        {CONTROL_PRESSED, 0, 0x104010},  {CONTROL_HIDDEN, 0, WHITE},      {CONTROL_NORMAL, 5, WHITE},
        {CONTROL_NORMAL, -1, WHITE},
    };
    // Each case draws "A" plainly at 0,0 and styled in a box from x 20, so both checked pixels sit
    // at the top-left of a solid glyph block. The four drawn states take set 0's text colours,
    // while the hidden state and sets 5 and -1 draw nothing.
    for (const Case& c : cases) {
        Fixture f;
        f.theme.drawText(f.surface.get(), "A", 0, 0, c.state, c.set);
        ITextStyle style;
        f.theme.drawStyledText(f.surface.get(), "A", ORect(20, 0, 99, 20), style, c.state, c.set);
        EXPECT_EQ(f.at(0, 0), c.colour) << int(c.state) << " " << c.set;
        EXPECT_EQ(f.at(20, 0), c.colour) << int(c.state) << " " << c.set;
    }
}

TEST(Theme, CharBoxHoldsCellsOfW) {
    Fixture f;
    // Eleven by two cells span 110 by 26, so each cell here adds 10 across and 13 down. Zero cells
    // give an empty rectangle.
    EXPECT_EQ(f.theme.charBox(11, 2), ORect(0, 0, 110, 26));
    EXPECT_EQ(f.theme.charBox(0, 0), ORect(0, 0, 0, 0));
}

TEST(Theme, AMissingFontMeasuresAndDrawsNothing) {
    Fixture f(11);  // the skin only
    // With no glyph images, blanks, letters and pictures all measure 0, and both drawing calls
    // leave all 640 × 64 pixels white.
    EXPECT_EQ(f.theme.textWidth("A B^065"), 0);
    f.theme.drawText(f.surface.get(), "A B^065\n", 0, 0, CONTROL_NORMAL, 0);
    ITextStyle style;
    EXPECT_EQ(f.theme.styledTextWidth("AB", style), 0);
    f.theme.drawStyledText(f.surface.get(), "A B", ORect(0, 0, 99, 20), style, CONTROL_NORMAL, 0);
    EXPECT_EQ(f.countOf(WHITE), 640 * 64);
}

namespace {

// Palette entry i of the bevel tests is base + i, so a pixel tells its index.
void setTellingPalette(ITheme& theme, int state, uint32_t base) {
    // Filling each entry with base + i means a pixel's colour minus base names the palette index
    // the bevel used.
    for (int i = 0; i < 256; ++i) theme.statePalette[state][i] = base + uint32_t(i);
}

// The bevel as it should stand: corners at the rectangle's corners, edge
// bands stretching the corner pixels beside them, the inside in the
// bottom-right corner's first pixel.
uint32_t expectedBevel(const ORect& r, int x, int y, uint32_t base) {
    const int w = test::SKIN_WIDTH, h = test::SKIN_HEIGHT;
    const bool left = x < r.left + w, right = x > r.right - w;
    const bool top = y < r.top + h, bottom = y > r.bottom - h;
    auto at = [&](int piece, int px, int py) { return base + test::skinIndex(piece, px, py); };
    if (top && left) return at(4, x - r.left, y - r.top);
    if (top && right) return at(5, x - (r.right - w + 1), y - r.top);
    if (bottom && left) return at(6, x - r.left, y - (r.bottom - h + 1));
    if (bottom && right) return at(7, x - (r.right - w + 1), y - (r.bottom - h + 1));
    if (top) return at(4, w - 1, y - r.top);
    if (bottom) return at(6, w - 1, y - (r.bottom - h + 1));
    if (left) return at(4, x - r.left, h - 1);
    if (right) return at(5, x - (r.right - w + 1), h - 1);
    return at(7, 0, 0);
}

}  // namespace

TEST(Theme, BevelStretchesTheCornerPieces) {
    const ORect r(10, 20, 29, 35);
    for (int state : {CONTROL_NORMAL, CONTROL_PRESSED}) {
        Fixture f;
        // The two palettes get distinct bases, so a pixel shows which state's palette drew it.
        const uint32_t base = state == CONTROL_NORMAL ? 0x100000 : 0x200000;
        setTellingPalette(f.theme, CONTROL_NORMAL, 0x100000);
        setTellingPalette(f.theme, CONTROL_PRESSED, 0x200000);
        f.theme.drawBevel(r, state, f.surface.get());
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool inside = x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
                // Every pixel of the 64 by 64 corner is checked: inside the inclusive rectangle it
                // must match the expected bevel, and outside it must stay white.
                ASSERT_EQ(f.at(x, y), inside ? expectedBevel(r, x, y, base) : WHITE)
                    << "state " << state << " at " << x << "," << y;
            }
        }
    }
}

TEST(Theme, BevelDrawsNothingWithoutItsPiecesOrState) {
    {
        // With images only up to 6, piece 7 is missing, and the whole bevel is skipped rather than
        // drawn in part.
        Fixture f(6);  // no bottom-right corner
        f.theme.drawBevel(ORect(10, 20, 29, 35), CONTROL_NORMAL, f.surface.get());
        EXPECT_EQ(f.countOf(WHITE), 640 * 64);
    }
    // None of these state values draws anything.
    for (int state : {-1, 4, 100}) {
        Fixture f;
        f.theme.drawBevel(ORect(10, 20, 29, 35), state, f.surface.get());
        EXPECT_EQ(f.countOf(WHITE), 640 * 64) << state;
    }
    Fixture f;
    // The unlocked surface receives no bevel; it is locked again before its pixels are counted.
    f.surface->unlock();
    f.theme.drawBevel(ORect(10, 20, 29, 35), CONTROL_NORMAL, f.surface.get());
    f.surface->lock();
    EXPECT_EQ(f.countOf(WHITE), 640 * 64);
}

namespace {

// Builds a style from plain ints; the tests below pass vertical and fixedWidth as 0 or 1.
ITextStyle styleOf(int spaceWidth, int spacing, uint8_t alignment, int vertical = 0, int fixedWidth = 0) {
    ITextStyle s;
    s.spaceWidth = int8_t(spaceWidth);
    s.spacing = int8_t(spacing);
    s.alignment = alignment;
    s.vertical = vertical;
    s.fixedWidth = fixedWidth;
    return s;
}

const int A = glyphImageOf('A'), B = glyphImageOf('B');
const int WA = glyphWidth(A), WB = glyphWidth(B);

}  // namespace

TEST(StyledText, DefaultStyle) {
    ITextStyle s;
    // A spaceWidth of -1 selects the default blank of three '!' widths, as the width cases below
    // show.
    EXPECT_EQ(s.spaceWidth, -1);
    EXPECT_EQ(s.spacing, 0);
    EXPECT_EQ(s.alignment, 0);
    EXPECT_EQ(s.vertical, 0);
    EXPECT_EQ(s.fixedWidth, 0);
}

// With spacing 2 and spaceWidth 5, each glyph adds 2 + 1 + its width and the blank adds 5 + 2. A
// fixed cell adds 9 + 1, a vertical glyph 6 + 1, and a vertical fixed cell 11 + 1. Styled text
// reads no ^ pictures.
TEST(StyledText, WidthAlongTheDirectionOfWriting) {
    struct Case {
        const char* name;
        const char* text;
        ITextStyle style;
        int expected;
    } cases[] = {
        {"empty", "", styleOf(-1, 0, 0), 0},
        {"two glyphs", "AB", styleOf(-1, 0, 0), WA + 1 + WB + 1},
        {"default blank is 3 x !", "A B", styleOf(-1, 0, 0), WA + 1 + BLANK_WIDTH + WB + 1},
        {"blank width and spacing", "A B", styleOf(5, 2, 0), (2 + 1 + WA) + (5 + 2) + (2 + 1 + WB)},
        {"fixed cells of W", "AB", styleOf(-1, 0, 0, 0, 1), 2 * (1 + 9)},
        {"vertical: heights", "AB", styleOf(-1, 0, 0, 1), 2 * (1 + 6)},
        {"vertical fixed: height of W", "AB", styleOf(-1, 0, 0, 1, 1), 2 * (1 + 11)},
        {"no markup: ^ and digits are glyphs", "^065",
         styleOf(-1, 0, 0),
         widthOf({glyphImageOf('^'), glyphImageOf('0'), glyphImageOf('6'), glyphImageOf('5')})},
        {"French letter", "\x82", styleOf(-1, 0, 0), glyphWidth(109) + 1},
    };
    Fixture f;
    for (const Case& c : cases) EXPECT_EQ(f.theme.styledTextWidth(c.text, c.style), c.expected) << c.name;
}

TEST(StyledText, HorizontalAlignmentsPlaceTheLine) {
    const ORect r(20, 10, 119, 39);
    // t is the line's width, WA + WB + 2, and lineHeight is 11 + 1.
    const int t = WA + 1 + WB + 1, lineHeight = 11 + 1;
    struct Case {
        uint8_t alignment;
        int x, y;
    } cases[] = {
        {ALIGN_TOP_LEFT, 20, 10},
        {ALIGN_CENTRE, (20 + 119) / 2 - t / 2, 10},
        {ALIGN_TOP_RIGHT, 119 - t, 10},
        {ALIGN_BOTTOM_LEFT, 20, 39 - lineHeight},
        {ALIGN_BOTTOM_RIGHT, 119 - t, 39 - lineHeight},
        {ALIGN_JUSTIFY, 20, 10},
        {9, 20, 10},  // any other value: from the top-left
    };
    // In the box 20..119 by 10..39, centring puts the line at 69 - t/2, right alignment at 119 - t
    // and bottom alignment at 39 - 12. Justify with no blank, and the unknown alignment 9, both
    // stay at the top-left.
    for (const Case& c : cases) {
        Fixture f;
        f.theme.drawStyledText(f.surface.get(), "AB", r, styleOf(-1, 0, c.alignment), CONTROL_NORMAL, 0);
        expectPlaced(f, {{c.x, c.y, A}, {c.x + WA + 1, c.y, B}}, INK, "alignment " + std::to_string(c.alignment));
    }
}

TEST(StyledText, JustifiedLinesShareTheSpareWidthAmongTheBlanks) {
    const ORect r(20, 10, 119, 39);
    // room is the box's width, right minus left: 99.
    const int room = 119 - 20;
    struct Case {
        const char* text;
        std::vector<int> xs;
    } cases[] = {
        // One blank takes all the room the glyphs leave.
        {"A B", {20, 20 + WA + 1 + (room - (WA + 1 + WB + 1))}},
        // Two or more share it, the division truncating.
        {"A B A", {20, 20 + WA + 1 + (room - (2 * WA + WB + 3)) / 2,
                   20 + WA + 1 + (room - (2 * WA + WB + 3)) / 2 + WB + 1 + (room - (2 * WA + WB + 3)) / 2}},
    };
    // The spare width is room less the glyphs' advances. With one blank, B moves right by all of
    // it. With two, each blank takes half, truncated, so a pixel may be left over on the right.
    for (const Case& c : cases) {
        Fixture f;
        f.theme.drawStyledText(f.surface.get(), c.text, r, styleOf(-1, 0, ALIGN_JUSTIFY), CONTROL_NORMAL, 0);
        std::vector<Placed> placed;
        int i = 0;
        for (const char* p = c.text; *p; ++p)
            if (*p != ' ') placed.push_back({c.xs[size_t(i++)], 10, glyphImageOf(uint8_t(*p))});
        expectPlaced(f, placed, INK, c.text);
    }
}

TEST(StyledText, SpacingFixedCellsAndTheRightEdge) {
    const ORect r(20, 10, 119, 39);
    {
        Fixture f;
        // Spacing 2 widens each advance to WA + 1 + 2, so B starts at 20 + 2 + 1 + WA, while A
        // stays at the left edge.
        f.theme.drawStyledText(f.surface.get(), "AB", r, styleOf(-1, 2, 0), CONTROL_NORMAL, 0);
        expectPlaced(f, {{20, 10, A}, {20 + 2 + 1 + WA, 10, B}}, INK, "spacing");
    }
    {
        // Each glyph centred in its cell of W.
        Fixture f;
        // Cells are 10 wide, so B's cell starts at 30, and each glyph sits (9 - its width) / 2
        // into its cell.
        f.theme.drawStyledText(f.surface.get(), "AB", r, styleOf(-1, 0, 0, 0, 1), CONTROL_NORMAL, 0);
        expectPlaced(f, {{20 + (9 - WA) / 2, 10, A}, {30 + (9 - WB) / 2, 10, B}}, INK, "fixed width");
    }
    {
        // Justified in a narrow box: no glyph starts at or beyond its right edge.
        Fixture f;
        // The box holds exactly two "AB" pairs. With no blank, justification adds nothing, and the
        // third A would start on the right edge, so only four glyphs are drawn.
        f.theme.drawStyledText(f.surface.get(), "ABABABAB", ORect(20, 10, 20 + 2 * (WA + WB + 2), 39),
                               styleOf(-1, 0, ALIGN_JUSTIFY), CONTROL_NORMAL, 0);
        const int ab = WA + WB + 2;
        expectPlaced(f, {{20, 10, A}, {20 + WA + 1, 10, B}, {20 + ab, 10, A}, {20 + ab + WA + 1, 10, B}}, INK,
                     "right edge");
    }
}

TEST(StyledText, LongTextsKeepTheirPositionsPast255) {
    Fixture f;
    std::string text(80, 'A');
    f.theme.drawStyledText(f.surface.get(), text.c_str(), ORect(0, 0, 639, 30), styleOf(-1, 0, 0), CONTROL_NORMAL,
                           0);
    std::vector<Placed> placed;
    // Glyph i must stand at i × (WA + 1) all along the 80-glyph line, and the measured width must
    // equal 80 such advances.
    for (int i = 0; i < 80; ++i) placed.push_back({i * (WA + 1), 0, A});
    expectPlaced(f, placed, INK, "80 glyphs");
    EXPECT_EQ(f.theme.styledTextWidth(text.c_str(), ITextStyle()), 80 * (WA + 1));
}

TEST(StyledText, VerticalLayoutRunsDown) {
    const ORect r(20, 10, 119, 59);
    // The column is 11 + 1 across, and each glyph steps 1 + 6 = 7 down, so two glyphs run t = 14
    // down.
    const int column = 11 + 1, t = 2 * (1 + 6);
    const int cx = (20 + 119) / 2, cy = (10 + 59) / 2;
    struct Case {
        const char* name;
        const char* text;
        uint8_t alignment;
        std::vector<Placed> placed;
    } cases[] = {
        {"top-left", "AB", ALIGN_TOP_LEFT, {{20, 10, A}, {20, 17, B}}},
        {"a blank", "A B", ALIGN_TOP_LEFT, {{20, 10, A}, {20, 17 + BLANK_WIDTH, B}}},
        {"centred", "AB", ALIGN_CENTRE,
         {{cx - column / 2 + (column - WA) / 2, cy - t / 2, A}, {cx - column / 2 + (column - WB) / 2, cy - t / 2 + 7, B}}},
        {"top-right", "AB", ALIGN_TOP_RIGHT, {{119 - (column - WA), 10, A}, {119 - (column - WB), 17, B}}},
        {"bottom-left", "AB", ALIGN_BOTTOM_LEFT, {{20, 59 - t, A}, {20, 59 - t + 7, B}}},
    };
    // Centring puts the column at 69 minus half its width and the run at 34 - t/2, with each glyph
    // centred across the column. Top-right sets each glyph at 119 minus (column - its width),
    // bottom-left ends the run at 59, and a blank adds BLANK_WIDTH downward.
    for (const Case& c : cases) {
        Fixture f;
        f.theme.drawStyledText(f.surface.get(), c.text, r, styleOf(-1, 0, c.alignment, 1), CONTROL_NORMAL, 0);
        expectPlaced(f, c.placed, INK, c.name);
    }
}

TEST(StyledText, CountSpaces) {
    // Only the blank character is counted: "A B  C " has four, while a tab and a new line count as
    // none.
    EXPECT_EQ(countSpaces(""), 0);
    EXPECT_EQ(countSpaces("A B  C "), 4);
    EXPECT_EQ(countSpaces("\t\n"), 0);
}
