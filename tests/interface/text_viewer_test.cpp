// The text viewer: lines, the wrapping rule, tagged lines, pages and rows.
//
// In the synthetic font "a" is 3 pixels wide, "b" 4, "c" 5 and "!" 6 high,
// so the wrapping rule counts a blank as 6 and a row is 7 pixels high.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "interface/text_viewer.h"
#include "support/font_bank.h"

namespace {

// Each test builds a fresh synthetic font bank with a theme over it. make replaces the viewer, so
// one test can lay out several texts in turn.
struct TextViewer : ::testing::Test {
    std::unique_ptr<OResourceBank> bank = test::makeFontBank();
    ITheme theme{bank.get()};
    std::unique_ptr<ITextViewer> viewer;

    // A viewer of `rows` rows, `width` + 1 pixels wide and as high as the rows.
    ITextViewer& make(int rows, int width, const char* text, int capacity = 40) {
        // Rows and capacity are narrowed to int16_t for create. setup then lays the text into a
        // box exactly rows × 7 pixels high, which is one 7-pixel row each.
        viewer.reset(ITextViewer::create(&theme, int16_t(rows), int16_t(capacity)));
        viewer->setup(text, ORect(0, 0, width, rows * 7), 0);
        return *viewer;
    }
    // Reads row i as an IFormattedLabel to reach its text, style and state.
    const IFormattedLabel& row(int i) const { return *static_cast<IFormattedLabel*>(viewer->rows->items[i]); }
    std::string rowText(int i) const { return row(i).text; }
};

TEST_F(TextViewer, SetLinesCutsAtEveryNewLine) {
    make(3, 100, "first\nsecond\n");
    EXPECT_EQ(viewer->lineCount, 2);
    EXPECT_STREQ(viewer->lines[0], "first");
    EXPECT_STREQ(viewer->lines[1], "second");
    // setLines replaces the lines of the setup text. The empty line between two new lines stays a
    // line of its own.
    viewer->setLines("one\n\ntail");
    EXPECT_EQ(viewer->lineCount, 3) << "an unterminated last line counts too";
    EXPECT_STREQ(viewer->lines[1], "");
    EXPECT_STREQ(viewer->lines[2], "tail");
    // Empty text yields no lines at all, not one empty line.
    viewer->setLines("");
    EXPECT_EQ(viewer->lineCount, 0);
}

TEST_F(TextViewer, TheWrappingRule) {
    // "aaa bbb ccc": 9 before the first blank, 27 before the second, 48 in all.
    make(3, 100, "");
    const struct {
        const char* text;
        int width;
        int32_t expected;
    } cases[] = {
        {"aaa bbb ccc", 30, 4},  // 27 reaches 27 at the second blank: back to the first
        {"aaa bbb ccc", 31, 8},  // below 28 there; 48 at the end: the last blank
        {"aaa bbb ccc", 51, 8},  // 48 reaches 48
        {"aaa bbb ccc", 52, 11},  // the whole rest fits
        {"aaa bbb", 5, 4},        // a first word wider than the row takes it alone
        {"aaaa", 5, 4},
        {"", 50, 0},
    };
    // wordBreak returns the byte offset where the next row starts: 4 is the start of "bbb", 8 the
    // start of "ccc", and 11 the whole length.
    for (const auto& c : cases) EXPECT_EQ(viewer->wordBreak(c.text, c.width), c.expected) << c.text << " " << c.width;
}

// At width 30 the wrap breaks after "aaa" and after "bbb", as in the wrapping cases. Rows inside a
// wrapped line are justified, while the line's last row and the one-row "bb" stay left-aligned.
// All four rows fit, so lastRow is 3 and atEnd is 1, and setup leaves the viewer and its rows
// disabled.
TEST_F(TextViewer, LinesWrapIntoJustifiedRowsEndingLeftAligned) {
    make(4, 30, "aaa bbb ccc\nbb\n");
    EXPECT_EQ(rowText(0), "aaa");
    EXPECT_EQ(rowText(1), "bbb");
    EXPECT_EQ(rowText(2), "ccc");
    EXPECT_EQ(rowText(3), "bb");
    EXPECT_EQ(row(0).style.alignment, ALIGN_JUSTIFY);
    EXPECT_EQ(row(1).style.alignment, ALIGN_JUSTIFY);
    EXPECT_EQ(row(2).style.alignment, 0);
    EXPECT_EQ(row(3).style.alignment, 0);
    EXPECT_EQ(viewer->lastRow, 3);
    EXPECT_EQ(viewer->atEnd, 1);
    EXPECT_EQ(viewer->state, CONTROL_DISABLED);
    EXPECT_EQ(row(0).state, CONTROL_DISABLED);
}

// The tag "#~" gives alignment 1, "#>" gives 2 and "#<" gives 0. The tag is dropped from the shown
// text, and the line takes one row even when it is wider than 30, as "aaa bbb ccc ccc" is. An
// unknown tag or a lone "#" is shown as written, with alignment 0.
TEST_F(TextViewer, TaggedLinesTakeOneRow) {
    const struct {
        const char* line;
        const char* shown;
        uint8_t alignment;
    } cases[] = {
        {"#~word", "word", 1},
        {"#>aaa bbb ccc ccc", "aaa bbb ccc ccc", 2},
        {"#<bb", "bb", 0},
        {"#!odd", "#!odd", 0},
        {"#", "#", 0},
    };
    for (const auto& c : cases) {
        make(2, 30, (std::string(c.line) + "\nnext\n").c_str());
        EXPECT_EQ(rowText(0), c.shown) << c.line;
        EXPECT_EQ(row(0).style.alignment, c.alignment) << c.line;
        EXPECT_EQ(rowText(1), "next") << c.line;
    }
}

TEST_F(TextViewer, PagesHoldTheRowsShown) {
    make(3, 100, "a\nb\nc\nd\ne\nf\ng\n");
    ASSERT_EQ(viewer->pageCount, 3);
    EXPECT_EQ(viewer->pageStarts[1].line, 3);
    EXPECT_EQ(viewer->pageStarts[2].line, 6);
    EXPECT_EQ(viewer->atEnd, 0);
    viewer->showPage(1);
    EXPECT_EQ(rowText(0), "d");
    EXPECT_EQ(viewer->pageShown(), 1);
    EXPECT_EQ(viewer->atEnd, 0);
    viewer->showPage(2);
    EXPECT_EQ(rowText(0), "g");
    EXPECT_EQ(rowText(1), "");
    EXPECT_EQ(rowText(2), "");
    EXPECT_EQ(viewer->atEnd, 1);
    viewer->showPage(9);
    EXPECT_EQ(viewer->pageShown(), 2) << "a page beyond the last shows the last";
}

TEST_F(TextViewer, APageCanStartInsideALine) {
    make(2, 30, "aaa bbb ccc\n");
    ASSERT_EQ(viewer->pageCount, 2);
    EXPECT_EQ(viewer->pageStarts[1].line, 0);
    EXPECT_EQ(viewer->pageStarts[1].offset, 8);
    viewer->showPage(1);
    EXPECT_EQ(rowText(0), "ccc");
    EXPECT_EQ(row(0).style.alignment, 0);
}

TEST_F(TextViewer, AtMostFiftyPages) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\n";
    make(1, 200, text.c_str());
    EXPECT_EQ(viewer->pageCount, ITextViewer::MAX_PAGES);
    viewer->showPage(49);
    EXPECT_EQ(rowText(0), "line 49");
    EXPECT_EQ(viewer->atEnd, 0);
}

TEST_F(TextViewer, APieceLongerThanARowIsCutNotLeftStale) {
    // With capacity 3, each row label keeps four bytes, so "abcdef" shows as "abcd". The next
    // page's shorter "xy" then replaces it whole.
    make(1, 200, "#<abcdef\n#<xy\n", 3);
    EXPECT_EQ(rowText(0), "abcd") << "a row label holds the capacity + 1";
    viewer->showPage(1);
    EXPECT_EQ(rowText(0), "xy");
}

TEST_F(TextViewer, ARowCapacityBeyondTheLabelsIsKeptToIt) {
    // A requested capacity of 1000 is held to MAX_ROW_CAPACITY, and the labels' own textCapacity
    // is 255.
    viewer.reset(ITextViewer::create(&theme, 1, 1000));
    EXPECT_EQ(viewer->rowCapacity, ITextViewer::MAX_ROW_CAPACITY);
    EXPECT_EQ(viewer->rows->items[0]->textCapacity, 255);
}

TEST_F(TextViewer, DrawsEachRowInItsPlace) {
    // A 120 by 40 surface filled with 0x123456 shows which pixels the 101-pixel-wide viewer leaves
    // alone.
    std::unique_ptr<OSurface> surface(OSurface::create(120, 40, 24));
    make(2, 100, "#~bb\n#<a\n");
    surface->lock();
    surface->fill(0x123456);
    viewer->draw(surface.get());
    surface->unlock();
    // Drawing clears the dirty flag.
    EXPECT_EQ(viewer->dirty, 0);
    // "bb" is 10 wide under the style: centred at 50, from 45.
    const uint32_t ink = theme.textColour[0][CONTROL_NORMAL];
    EXPECT_EQ(surface->colourAt(45, 0), ink);
    EXPECT_EQ(surface->colourAt(44, 0), theme.backgroundColour);
    EXPECT_EQ(surface->colourAt(0, 7), ink) << "the second row, 7 lower, from the left";
    // Column 101 lies right of the box's right edge at 100, so it keeps the fill colour.
    EXPECT_EQ(surface->colourAt(101, 0), 0x123456u);
}

// setState marks the viewer dirty and passes the state to every row, including row 1, which holds
// no text.
TEST_F(TextViewer, SetStateReachesEveryRow) {
    make(2, 100, "a\n");
    viewer->setState(CONTROL_HIDDEN);
    EXPECT_EQ(viewer->dirty, 1);
    EXPECT_EQ(row(1).state, CONTROL_HIDDEN);
}

}  // namespace
