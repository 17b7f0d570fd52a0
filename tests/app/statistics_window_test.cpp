/*
 * Checks the statistics dialog: its time format, the five values shown for a level's record, the
 * caption taken from the level's name, the layout of its full and short forms, and how it closes.
 * The fixture builds dialogs through GStatisticsWnd::create on a test window manager and reads the
 * value texts of the rows in use. It measures text with the manager's theme, so the expected
 * rectangles follow the font. Dialogs made only with make are deleted by the test itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/statistics_window.h"
#include "engine/commands.h"
#include "interface/language.h"
#include "match/settings.h"
#include "support/rect_print.h"
#include "support/setup_dialogs.h"

namespace {

struct Statistics : ::testing::Test, test::GameDialogs<test::TestWndManager> {
    // Width of text in the theme's font. Expected rectangles are built from it so they hold for
    // the font's metrics.
    int tw(const char* text) const { return manager.theme().textWidth(text); }
    // A nonzero full selects the five-row dialog, zero the three-row one; command is what closing
    // issues.
    GStatisticsWnd* make(const GLevelStats* stats, int32_t full = 1, int16_t command = CMD_NONE) {
        return GStatisticsWnd::create(&manager, command, stats, full);
    }
    // Only the first rowCount values exist; in the short dialog the later ones are null.
    std::vector<std::string> values(const GStatisticsWnd& d) const {
        std::vector<std::string> all;
        for (int k = 0; k < d.rowCount(); ++k) all.push_back(d.values[k]->text);
        return all;
    }
};

TEST(StatisticsTime, IsMinutesAndSecondsOfTwoDigitsAtLeast) {
    // Seconds are truncated, not rounded: 9999 ms is 9 s and shows 00:09. Minutes grow past two
    // digits (6000000 ms shows 100:00), negatives show 00:00, and INT32_MAX ms is 2147483 s, that
    // is 35791 minutes and 23 seconds.
    const struct {
        int32_t ms;
        const char* text;
    } cases[] = {
        {0, "00:00"},     {75500, "01:15"},      {9999, "00:09"},     {60000, "01:00"},
        {599999, "09:59"}, {6000000, "100:00"},  {-5000, "00:00"},    {2147483647, "35791:23"},
    };
    for (const auto& c : cases) {
        char out[16];
        GStatisticsWnd::formatMinSec(out, c.ms);
        EXPECT_STREQ(out, c.text) << c.ms;
    }
}

TEST_F(Statistics, ShowTheRecordOfTheLevel) {
    // Shown in order: min time, max time, player:opponent, quickest win, won/played. In the second
    // record, 754000 ms is 754 s, shown as 12:34; in the third, a quickest win of 0 shows "-".
    const struct {
        GLevelStats stats;
        std::vector<std::string> shown;
    } cases[] = {
        {{}, {"00:00", "00:00", "0:0", "-", "0/0"}},
        // max, min, widest opponent, widest player, quickest win, played, won
        {{61000, 9999, 3, 15, 754000, 7, 4}, {"00:09", "01:01", "15:3", "12:34", "4/7"}},
        {{3600000, 700, 13, 15, 0, 12, 0}, {"00:00", "60:00", "15:13", "-", "0/12"}},
    };
    for (const auto& c : cases) {
        GStatisticsWnd* d = make(&c.stats);
        EXPECT_EQ(values(*d), c.shown);
        // Every one of the five value labels is set to fixed width, so their figures line up.
        for (int k = 0; k < 5; ++k) EXPECT_EQ(d->values[k]->style.fixedWidth, 1);
        delete d;
    }
}

TEST_F(Statistics, CaptionsTheFrameWithTheLevelName) {
    const struct {
        uint8_t level, language;
        const char* name;
    } cases[] = {
        {LEVEL_EASYRIDE, LANGUAGE_ENGLISH, "EasyRide"},
        {LEVEL_WORLD_CUP, LANGUAGE_ENGLISH, "World Cup"},
        {LEVEL_WORLD_CUP, LANGUAGE_FRENCH, "Le Mondial"},
        {9, LANGUAGE_ENGLISH, ""},  // no such level: no caption, not another text
    };
    for (const auto& c : cases) {
        settings.level = c.level;
        manager.resources->language->select(c.language);
        // The modulo keeps level 9's lookup inside the five records.
        GStatisticsWnd* d = make(&settings.levelStats[c.level % 5]);
        // A frame of capacity 0 has no caption at all.
        EXPECT_STREQ(d->levelFrame->text ? d->levelFrame->text : "", c.name);
        delete d;
    }
    manager.resources->language->select(LANGUAGE_ENGLISH);
    // A null record reads as all zeros.
    GStatisticsWnd* d = make(nullptr);
    EXPECT_EQ(values(*d), (std::vector<std::string>{"00:00", "00:00", "0:0", "-", "0/0"})) << "no record: zeros";
    delete d;
}

TEST_F(Statistics, LaysOutFiveRowsInTheLevelFrame) {
    const GLevelStats stats{61000, 9999, 3, 15, 754000, 7, 4};
    GStatisticsWnd* d = make(&stats);
    // Title, frame and Ok, then a caption and a value for each of five rows: 3 + 2 * 5 = 13. Only
    // Ok stays enabled.
    ASSERT_EQ(d->controls->count, 13);
    EXPECT_EQ(d->controls->items[0], d->title);
    EXPECT_EQ(d->controls->items[1], d->levelFrame);
    EXPECT_EQ(d->controls->items[2], d->ok);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(d->controls->items[i]->state, i == 2 ? CONTROL_NORMAL : CONTROL_DISABLED);

    // 26 "W" by 190, centred.
    EXPECT_EQ(d->rect, ORect(190, 145, 449, 334));
    // The frame sits 10 pixels in from each side of the dialog, below the title.
    EXPECT_EQ(d->levelFrame->rect, ORect(200, 173, 439, 282));
    const int okWidth = tw("Ok") + 20;
    // Ok is its text plus 20 wide, and its right edge is at 438, 10 pixels in from 448.
    EXPECT_EQ(d->ok->rect, ORect(449 - okWidth - 10, 292, 448 - 10, 323));
    // Each figure advances by the width of "9" and a pixel: 5 in this font.
    EXPECT_EQ(d->digitStyle.spacing, tw("9") - tw("W") + 1);
    const char* captions[] = {"Min time to score", "Max time to score", "Best scoreline", "Quickest victory",
                              "Games won/played"};
    const int valueWidths[] = {25, 25, 20, 25, 15};
    for (int k = 0; k < 5; ++k) {
        // Rows are 18 pixels tall, one after another from 188. Captions start at 210; values end
        // right-aligned at 428 with a fixed width per row.
        const int top = 188 + 18 * k;
        EXPECT_EQ(d->controls->items[3 + 2 * k], d->captions[k]);
        EXPECT_EQ(d->controls->items[4 + 2 * k], d->values[k]);
        EXPECT_STREQ(d->captions[k]->text, captions[k]);
        EXPECT_EQ(d->captions[k]->rect, ORect(210, top, 210 + tw(captions[k]) - 1, top + 17)) << k;
        EXPECT_EQ(d->values[k]->rect, ORect(428 - valueWidths[k] + 1, top, 428, top + 17)) << k;
    }
    delete d;
}

TEST_F(Statistics, AShortDialogShowsThreeRows) {
    GStatisticsWnd* d = make(&settings.levelStats[1], 0);
    // Without full there are three rows and 3 + 2 * 3 = 9 controls. The dialog is 36 pixels
    // shorter, two rows of 18, and stays centred: 163 = 145 + 18.
    EXPECT_EQ(d->rowCount(), 3);
    EXPECT_EQ(d->controls->count, 9);
    EXPECT_EQ(d->rect, ORect(190, 163, 449, 316));
    EXPECT_EQ(d->levelFrame->rect, ORect(200, 191, 439, 264));
    EXPECT_EQ(d->values[2]->rect.bottom, 259) << "the last row inside the frame";
    EXPECT_EQ(d->values[3], nullptr);
    delete d;
}

TEST_F(Statistics, NeverWiderThanTheWindowAllows) {
    // In a manager 200 wide, the dialog shrinks to 196 wide, 2 pixels inside each edge.
    manager.width = 200;
    GStatisticsWnd* d = make(&settings.levelStats[1]);
    EXPECT_EQ(d->rect, ORect(2, 145, 197, 334));
    delete d;
}

TEST_F(Statistics, OkReturnAndEscapeCloseWithTheResult) {
    // Clicking Ok, Return and Escape must each close with the dialog's command and count as not
    // cancelled.
    for (int way = 0; way < 3; ++way) {
        manager.commands.clear();
        // The stored bytes are compared before and after, to show the dialog saves nothing.
        const std::vector<uint8_t> before = stored();
        GStatisticsWnd* d = open(make(&settings.levelStats[1], 1, CMD_FOCUS_GAME));
        EXPECT_EQ(d->controls->items[d->focusIndex], d->ok);
        if (way == 0) click(d->ok);
        if (way == 1) tap(KEY_ENTER);
        if (way == 2) tap(KEY_ESCAPE);
        // One tick lets the press take effect and start the closing.
        manager.onTick(30);
        EXPECT_EQ(d->state, DIALOG_CLOSING) << way;
        closeOut();
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_FOCUS_GAME}) << way;
        EXPECT_EQ(manager.lastCancelled, 0);
        EXPECT_EQ(stored(), before);
    }
}

TEST_F(Statistics, KeysWaitUntilTheDialogIsActive) {
    GStatisticsWnd* d = make(&settings.levelStats[1]);
    // Pushed but not ticked into activity, the dialog refuses a key (returns 0) and activates
    // nothing.
    manager.pushDialog(d);
    EXPECT_EQ(d->onKeyDown(test::keysym(KEY_ESCAPE)), 0);
    EXPECT_EQ(d->activated, nullptr);
}

}  // namespace
