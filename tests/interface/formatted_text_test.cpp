// The formatted text control on the synthetic font: "!" is 4 wide, so a
// blank is 12 and a tab 48; "b" and "l" advance 5, "e" and "o" 3. Glyphs
// are solid ink, so a probe tells where each one landed and in what colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/align.h"
#include "interface/formatted_text.h"
#include "interface/theme.h"
#include "support/font_bank.h"
#include "support/rect_print.h"

namespace {

constexpr uint32_t SENTINEL = 0x123456;
constexpr uint32_t RED = 0xFF0000;
constexpr uint32_t GREEN = 0x00FF00;
constexpr uint32_t BLUE_PICTURE = 0x0000FF;
// Pictures added after the font: 268 a tall opaque one (10 x 20), 269 a
// wide one (30 x 4), 270 a paletted one, which is never drawn.
static_assert(test::FONT_LAST_IMAGE == 267);
constexpr int BLANK = 12, TAB = 48;

struct Text : ::testing::Test {
    std::unique_ptr<OResourceBank> bank{test::makeFontBank()};
    std::unique_ptr<ITheme> theme;
    std::unique_ptr<OSurface> surface{OSurface::create(200, 120, 24)};
    IText* text = nullptr;

    Text() {
        bank->addImage(test::makeImage(IMAGE_OPAQUE, 10, 20, BLUE_PICTURE));
        bank->addImage(test::makeImage(IMAGE_OPAQUE, 30, 4, BLUE_PICTURE));
        bank->addImage(test::makeImage(IMAGE_PALETTED, 6, 6, 1));
        theme = std::make_unique<ITheme>(bank.get());
        text = IText::create(theme.get());
    }
    ~Text() override { delete text; }

    uint32_t ink() const { return theme->textColour[0][CONTROL_NORMAL]; }
    uint32_t at(int x, int y) const { return surface->colourAt(x, y); }
    // Sets the text up over a rectangle of width w (and height h) at (10, 5).
    void setUp(const char* s, int w, int h = 100, uint32_t page = 0) { text->setup(s, ORect(10, 5, 9 + w, 4 + h), page); }
    void draw() {
        surface->lock();
        surface->fill(SENTINEL);
        text->draw(surface.get());
        surface->unlock();
    }
    // The first column of ink on row y from x on, or -1.
    int inkFrom(int x, int y) const {
        for (; x < surface->width; ++x)
            if (at(x, y) != theme->backgroundColour && at(x, y) != SENTINEL) return x;
        return -1;
    }

    struct Line {
        std::string text;  // from its start up to where the next one starts
        int width, blanks, height;
    };
    // Every line of the content, as the pagination measures them.
    std::vector<Line> lines() const {
        std::vector<Line> out;
        const int32_t length = int32_t(std::string(text->content).size());
        uint8_t alignment = ALIGN_JUSTIFY;
        for (int32_t from = 0; from < length && out.size() < 100;) {
            ITextLine line;
            text->breakLine(from, line, alignment);
            out.push_back({std::string(text->content + from, text->content + std::min(line.next, length)),
                           line.width, line.blanks, line.height});
            from = line.next;
        }
        return out;
    }
};

bool operator==(const Text::Line& a, const Text::Line& b) {
    return a.text == b.text && a.width == b.width && a.blanks == b.blanks && a.height == b.height;
}
void PrintTo(const Text::Line& l, std::ostream* os) {
    *os << "{\"" << l.text << "\", " << l.width << ", " << l.blanks << ", " << l.height << "}";
}

TEST_F(Text, LinesBreakAtBlanksTabsAndPictures) {
    using Lines = std::vector<Line>;
    const struct {
        const char* text;
        int width;
        Lines expected;
    } cases[] = {
        // The blank at the break is drawn at neither end: the next line starts at it.
        {"bbb bbb bbb", 40, {{"bbb", 15, 0, 12}, {" bbb", 15, 0, 12}, {" bbb", 15, 0, 12}}},
        // A line exactly full keeps its last word; the blank after it breaks.
        {"bbb bbb b", 42, {{"bbb bbb", 42, 1, 12}, {" b", 5, 0, 12}}},
        // A word wider than the line is split after its first overflowing character.
        {"bbbbbbbbbb", 22, {{"bbbbb", 25, 0, 12}, {"bbbbb", 25, 0, 12}}},
        {"bb\nbb", 100, {{"bb\n", 10, 0, 12}, {"bb", 10, 0, 12}}},
        {"   bb", 100, {{"   bb", 10, 0, 12}}},
        {"bb b b", 100, {{"bb b b", 10 + 5 + 5 + 2 * BLANK, 2, 12}}},
        {"\tb#tb", 200, {{"\tb#tb", 2 * TAB + 10, 0, 12}}},
        // A tab breaks after itself; one that does not fit goes to the next line.
        {"bbbb\tbbb", 70, {{"bbbb\t", 20 + TAB, 0, 12}, {"bbb", 15, 0, 12}}},
        {"\tb#tb", 100, {{"\t", TAB, 0, 12}, {"b#tb", 10 + TAB, 0, 12}}},
        // A picture is as wide as its image + 1 and raises the line; a line may break after it.
        {"#P268bbb", 20, {{"#P268", 11, 0, 21}, {"bbb", 15, 0, 12}}},
        // A "^" image fits or goes to the next line, which it begins.
        {"bbb^065bbb", 24, {{"bbb", 15, 0, 12}, {"^065bbb", 20, 0, 12}}},
        // A picture wider than the line stays alone on its line: the breaking moves on.
        {"bb #P269 bb", 20, {{"bb", 10, 0, 12}, {" #P269", 31, 0, 12}, {" bb", 10, 0, 12}}},
        {"^065^065", 4, {{"^065", 5, 0, 12}, {"^065", 5, 0, 12}}},
    };
    for (const auto& c : cases) {
        setUp(c.text, c.width);
        EXPECT_EQ(lines(), c.expected) << c.text;
    }
}

TEST_F(Text, MarkupTakesNoRoomAndLiteralsDo) {
    const struct {
        const char* text;
        int width;
    } cases[] = {
        {"#~#-#<#>#cd#CD#c(00ff0000)#C(00FF0000)bb", 10},
        {"##", 7},             // the glyph of "#"
        {"##!", 7 + 5},        // "#" and "!", no page break
        {"#xb", 7 + 5},        // the "#" is dropped, "x" is read normally
        {"b#", 5},
        {"#", 0},
        {"#c", 6},             // a "#c" that is no colour leaves the "c"
        {"#c(", 0},
        {"#c(00ff0000bb", 0},  // no ")": the rest of the text is the colour
        {"#P", 7},
        {"#p", 4},
        {"#P268", 11},
        {"#P99999999999999999999b", 5},  // a picture the bank lacks takes no room
        {"^", 6},
        {"^1", 6 + 6},
        {"^12", 6 + 6 + 7},    // fewer than three characters after "^": glyphs
        {"^123", 3},           // glyph image 135
        {"^999b", 5},          // image 1011 is not in the bank
        {"b^065b", 5 + 5 + 5},
        {"bb\nbbbb", 10},      // measured up to the new line
        {"bb#!bbbb", 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text->measureWidth(c.text), c.width) << c.text;
        // The same through the content (an exact copy, so a read past its end is caught).
        setUp(c.text, 1000);
        uint8_t alignment = ALIGN_JUSTIFY;
        ITextLine line;
        text->breakLine(0, line, alignment);
        EXPECT_EQ(line.width, c.width) << c.text;
    }
}

TEST_F(Text, MeasuringPlainTextAgreesWithTheTheme) {
    for (const char* s : {"Sandy Lobbo", "Travel Release", "PocketPC, Symbian,", "x y  z"})
        EXPECT_EQ(text->measureWidth(s), theme->textWidth(s)) << s;
    EXPECT_EQ(text->measureWidth("#~#c(00ff0000)v 1.6#cd\nmore"), theme->textWidth("v 1.6"));
    EXPECT_EQ(text->measureWidth(nullptr), 0);
}

TEST_F(Text, TheAlignmentOfALineIsTheLastOneMeasuredOnIt) {
    setUp("bb#~bb\nbb\n#<bb#>", 100);
    uint8_t alignment = ALIGN_JUSTIFY;
    ITextLine line;
    text->breakLine(0, line, alignment);
    EXPECT_EQ(alignment, ALIGN_CENTRE);
    EXPECT_TRUE(line.endsWithNewline);
    text->breakLine(line.next, line, alignment);
    EXPECT_EQ(alignment, ALIGN_CENTRE) << "it runs on";
    text->breakLine(line.next, line, alignment);
    EXPECT_EQ(alignment, ALIGN_RIGHT);
    EXPECT_FALSE(line.endsWithNewline);
}

TEST_F(Text, PagesEndBeforeALineReachingTheBottom24PixelsOrAtAPageBreak) {
    const struct {
        const char* text;
        int height;
        std::vector<uint32_t> starts;  // pageCount + 1 entries
    } cases[] = {
        // y2 - y1 = 59: two 12-pixel lines a page.
        {"bb\nbb\nbb\nbb\nbb", 60, {0, 6, 12, 14}},
        {"bb\nbb\nbb\nbb", 60, {0, 6, 11}},
        // "#!" ends the page with room left; nothing after it, no page.
        {"bb#!bb", 100, {0, 4, 6}},
        {"bb#!", 100, {0, 4}},
        {"#!#!bb", 100, {0, 2, 4, 6}},
        {"##!bb", 100, {0, 5}},
        // Too low for one line: each page still takes one.
        {"bb\nbb", 10, {0, 3, 5}},
        // A tall picture takes its own height.
        {"#P268\nbb\nbb", 60, {0, 9, 11}},
    };
    for (const auto& c : cases) {
        setUp(c.text, 100, c.height);
        ASSERT_EQ(text->pageCount + 1, c.starts.size()) << c.text;
        EXPECT_EQ(std::vector<uint32_t>(text->pageStarts, text->pageStarts + text->pageCount + 1), c.starts)
            << c.text;
    }
}

TEST_F(Text, PageTurning) {
    setUp("bb#!bb#!bb", 100);
    ASSERT_EQ(text->pageCount, 3u);
    text->dirty = 0;
    EXPECT_EQ(text->prevPage(), 0);
    EXPECT_EQ(text->page, 0u);
    EXPECT_EQ(text->nextPage(), 1);
    EXPECT_EQ(text->dirty, 1);
    EXPECT_EQ(text->setPage(2), 1);
    text->dirty = 0;
    EXPECT_EQ(text->nextPage(), 0);
    EXPECT_EQ(text->setPage(3), 0);
    EXPECT_EQ(text->page, 2u);
    EXPECT_EQ(text->dirty, 0);
    EXPECT_EQ(text->prevPage(), 1);
    EXPECT_EQ(text->page, 1u);
    // Set up on a page beyond the last: the first is shown.
    setUp("bb#!bb", 100, 100, 7);
    EXPECT_EQ(text->page, 0u);
    setUp("bb#!bb", 100, 100, 1);
    EXPECT_EQ(text->page, 1u);
}

TEST_F(Text, AnEmptyTextHasNoPageAndDrawsOnlyTheBackground) {
    for (const char* s : {"", static_cast<const char*>(nullptr)}) {
        setUp(s, 50, 20);
        EXPECT_EQ(text->pageCount, 0u);
        EXPECT_EQ(text->setPage(0), 0);
        draw();
        EXPECT_EQ(at(10, 5), theme->backgroundColour);
        EXPECT_EQ(at(59, 24), theme->backgroundColour);
        EXPECT_EQ(at(60, 24), SENTINEL);
    }
}

TEST_F(Text, SetUpMakesItDisabledAndHiddenDrawsNothing) {
    setUp("bb", 50, 20);
    EXPECT_EQ(text->state, CONTROL_DISABLED);
    EXPECT_EQ(text->textCapacity, 0);
    EXPECT_EQ(text->text, nullptr);
    text->setState(CONTROL_HIDDEN);
    draw();
    EXPECT_EQ(inkFrom(10, 5), -1);
    EXPECT_EQ(at(10, 5), theme->backgroundColour);
}

TEST_F(Text, LinesAreAlignedByTheirMarkup) {
    // "bb" is 10 wide in a line of 40 at x 10.
    const struct {
        const char* text;
        int x;
    } cases[] = {
        {"bb", 10},       // justified without blanks
        {"#<bb", 10},
        {"#~bb", 10 + 15},
        {"bb#~", 10 + 15},  // anywhere on the line
        {"#>bb", 49 - 10},
        {"#~b", 10 + 17},   // (40 - 5) / 2 rounds toward zero
    };
    for (const auto& c : cases) {
        setUp(c.text, 40, 40);
        draw();
        EXPECT_EQ(inkFrom(0, 5), c.x) << c.text;
        EXPECT_EQ(at(c.x, 5), ink()) << c.text;
        EXPECT_EQ(at(c.x, 10), ink()) << c.text << ": 6 rows of ink";
        EXPECT_NE(at(c.x, 11), ink()) << c.text;
    }
}

TEST_F(Text, JustifiedLinesShareTheirSpareRoomAmongTheBlanks) {
    // "b b b" is 39 wide; in 46 the two blanks get (46 - 15) / 2 = 15 each
    // and the remainder stays at the right end.
    setUp("b b b bbbbbbbbb", 46, 60);
    draw();
    EXPECT_EQ(inkFrom(10, 5), 10);
    EXPECT_EQ(inkFrom(14, 5), 30);
    EXPECT_EQ(inkFrom(34, 5), 50);
    // One blank takes all the spare room; the last line of a paragraph keeps 3u.
    setUp("bb bb bb bb\n", 40, 60);
    draw();
    EXPECT_EQ(inkFrom(19, 5), 40) << "10 + 10 + 20";
    EXPECT_EQ(inkFrom(19, 18), 32) << "second line: 10 + 10 + 12";
}

TEST_F(Text, ParagraphsStartJustifiedWithATabIndent) {
    setUp("#-\tbb bb bbb\n#-\tb", 100, 60);
    draw();
    EXPECT_EQ(inkFrom(0, 5), 10 + TAB);
    EXPECT_EQ(inkFrom(0, 18), 10) << "a wrapped line has no indent";
    EXPECT_EQ(inkFrom(0, 31), 10 + TAB);
}

TEST_F(Text, ColourMarkupTakesEffectFromItsPositionAndRunsOnAcrossPages) {
    setUp("b#c(00ff0000)b#cdb#C(0000FF00)#!b", 100, 60);
    draw();
    EXPECT_EQ(at(10, 5), ink());
    EXPECT_EQ(at(15, 5), RED);
    EXPECT_EQ(at(20, 5), ink());
    ASSERT_EQ(text->setPage(1), 1);
    draw();
    EXPECT_EQ(at(10, 5), GREEN) << "the colour of the page before";
}

TEST_F(Text, PicturesAndImagesAreDrawnInTheLine) {
    // The tall picture raises the line to 21: a glyph beside it sits 4 lower.
    setUp("#P268b^065#P270#P999b", 100, 60);
    draw();
    EXPECT_EQ(at(10, 5), BLUE_PICTURE);
    EXPECT_EQ(at(19, 24), BLUE_PICTURE);
    EXPECT_EQ(at(21, 8), theme->backgroundColour);
    EXPECT_EQ(at(21, 9), ink());
    EXPECT_EQ(at(26, 9), ink()) << "the \"^\" image is painted in the text colour";
    // The paletted picture draws nothing but takes its room; the missing one neither.
    EXPECT_EQ(at(31, 9), theme->backgroundColour);
    EXPECT_EQ(inkFrom(31, 9), 38);
    // The next line starts 22 lower.
    setUp("#P268\nb", 100, 60);
    draw();
    EXPECT_EQ(at(10, 27), ink());
}

TEST_F(Text, HashHashBangDrawsBothGlyphs) {
    setUp("##!b", 100, 40);
    EXPECT_EQ(text->pageCount, 1u);
    draw();
    EXPECT_EQ(inkFrom(10, 5), 10);
    EXPECT_EQ(inkFrom(16, 5), 17);
    EXPECT_EQ(inkFrom(21, 5), 22);
}

TEST_F(Text, DrawingStopsAtThePageBreakAndAtTheBottom) {
    setUp("bb#!bb", 100, 60);
    draw();
    EXPECT_EQ(inkFrom(10, 18), -1);
    // Tops at 5 and 18 stay within y2 - 12 = 21; the third would not.
    setUp("b\nb\nb", 100, 29);
    draw();
    EXPECT_EQ(at(10, 18), ink());
    EXPECT_EQ(inkFrom(0, 31), -1);
}

TEST_F(Text, LongTextsKeepTheirOffsets) {
    std::string s;
    for (int i = 0; i < 40000; ++i) s += "bb\n";
    setUp(s.c_str(), 100, 60);
    ASSERT_EQ(text->pageCount, 20000u);
    EXPECT_EQ(text->pageStarts[19999], 119994u);
    EXPECT_EQ(text->pageStarts[20000], 120000u);
    ASSERT_EQ(text->setPage(19999), 1);
    draw();
    EXPECT_EQ(at(10, 18), ink());
}

}  // namespace
