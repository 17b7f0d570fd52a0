/*
 * Tests for the pick-game dialog built by GPickGameWnd: its three frames of radio groups and how
 * they are laid out, the stored level, side and points it shows, and the confirmation Ok asks
 * before storing them and starting a new match. The fixture template is run with
 * test::AskingManager, whose asked list and answer() let the tests inspect and answer the alert,
 * and with test::SilentManager, where the question cannot be asked. The two-player side greys out
 * World Cup and moves that level to Master, and the dialog ignores pointer and keys until its
 * opening ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/pick_game_window.h"
#include "engine/commands.h"
#include "interface/alert_kind.h"
#include "match/settings.h"
#include "support/rect_print.h"
#include "support/setup_dialogs.h"

namespace {

// Members of the dependent base are not found by unqualified lookup inside a template, hence the
// using-declarations.
template <typename Manager>
struct SetUp : ::testing::Test, test::GameDialogs<Manager> {
    using test::GameDialogs<Manager>::manager;
    using test::GameDialogs<Manager>::settings;

    int tw(const char* text) const { return manager.theme().textWidth(text); }
    GPickGameWnd* make() { return GPickGameWnd::create(&manager, CMD_NONE); }
    // The checked positions of the level, side and points groups.
    std::vector<int> choice(const GPickGameWnd& d) const {
        // Level and side positions are compared with the LEVEL_ and HUMAN_ constants elsewhere, so
        // those constants equal their radio positions.
        return {d.checkedInGroup(GPickGameWnd::LEVEL_GROUP), d.checkedInGroup(GPickGameWnd::SIDE_GROUP),
                d.checkedInGroup(GPickGameWnd::POINTS_GROUP)};
    }
    void store(uint8_t level, uint8_t side, uint8_t points) {
        settings.level = level, settings.humanSide = side, settings.pointsToWin = points;
    }
};

using PickGame = SetUp<test::AskingManager>;
using PickGameUnasked = SetUp<test::SilentManager>;

TEST_F(PickGame, LaysOutTheThreeFramesFromTheWidestLine) {
    GPickGameWnd* d = make();
    std::vector<std::string> texts;
    for (int i = 0; i < d->controls->count; ++i) texts.push_back(d->controls->items[i]->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Pick game", "Level", "EasyRide", "Novice", "Expert", "Master",
                                                "World Cup", "Game mode", "5 points", "10 points", "15 points",
                                                "Human Player", "Left side", "Right side", "2-player mode", "Ok",
                                                "Cancel"}));
    // The title and the Level, Game mode and Human Player frames are disabled.
    for (int i : {0, 1, 7, 11}) EXPECT_EQ(d->controls->items[i]->state, CONTROL_DISABLED) << i;

    const int r = 4, btnW = std::max(tw("Ok"), tw("Cancel")) + 20;
    // The width is the largest of seven "W", two buttons with 30 to spare, the title, the frame
    // headings side by side, each side and points pair on one row with radio pictures of width r,
    // the widest level line, and each side label plus 60.
    const int width = std::max({7 * tw("W"), 2 * btnW + 30, tw("Pick game") + 20, tw("Level") + tw("Game mode") + 110,
                                tw("Human Player") + 20, tw("Left side") + tw("5 points") + 2 * r + 110,
                                tw("Right side") + tw("10 points") + 2 * r + 110,
                                tw("2-player mode") + tw("15 points") + 2 * r + 110, tw("EasyRide") + 2 * r + 110,
                                tw("Left side") + 60, tw("Right side") + 60});
    // Centred horizontally with a fixed 248-pixel height; a width of 300 gives L = 170 and R =
    // 470.
    const int L = (640 - width) / 2, T = 116, R = (640 + width) / 2, B = 364;
    EXPECT_EQ(d->rect, ORect(L, T, R, B));
    EXPECT_EQ(d->title->rect, d->rect);
    // t is half the width, c the bottom of the two upper frames, and G the left edge of the Game
    // mode frame.
    const int t = width / 2, c = T + 101, G = L + t + 5;
    const struct {
        const IControl* control;
        ORect expected;
    } places[] = {
        {d->humanFrame, {L + 10, T + 28, L + t - 5, T + 102}},
        {d->sides[0], {L + 20, T + 38, L + t - 10, T + 55}},
        {d->sides[1], {L + 20, T + 56, L + t - 10, T + 73}},
        {d->sides[2], {L + 20, T + 74, L + t - 10, T + 91}},
        {d->gameModeFrame, {L + t + 5, T + 28, L + 2 * t - 10, c}},
        {d->points[0], {G + 10, T + 38, G + t - 20, T + 55}},
        {d->points[1], {G + 10, T + 56, G + t - 20, T + 73}},
        {d->points[2], {G + 10, T + 74, G + t - 20, T + 91}},
        {d->levelFrame, {L + 10, c + 18, R - 10, c + 92}},
        {d->levels[0], {L + 20, c + 28, L + t - 10, c + 45}},
        {d->levels[1], {L + 20, c + 46, L + t - 10, c + 63}},
        {d->levels[2], {L + t + 15, c + 28, R - 20, c + 45}},
        {d->levels[3], {L + t + 15, c + 46, R - 20, c + 63}},
        {d->levels[4], {L + 20, c + 64, L + t - 10, c + 82}},
        {d->ok, {R - 2 * btnW - 20, B - 42, R - btnW - 21, B - 11}},
        {d->cancel, {R - btnW - 10, B - 42, R - 11, B - 11}},
    };
    for (const auto& p : places) EXPECT_EQ(p.control->rect, p.expected) << p.control->text;
    delete d;
}

TEST_F(PickGame, NeverWiderThanTheWindowAllows) {
    manager.width = 200;
    GPickGameWnd* d = make();
    // With a 200-pixel window the dialog is clamped 2 pixels inside each side.
    EXPECT_EQ(d->rect, ORect(2, 116, 198, 364));
    delete d;
}

// Points of 5, 10 and 15 map to positions 0, 1 and 2; two-player mode greys World Cup; values
// outside every constant fall back to Novice, the right side and 5 points.
TEST_F(PickGame, ShowsTheStoredChoice) {
    const struct {
        uint8_t level, side, points;
        std::vector<int> shown;  // level, side, points positions
        bool worldCupGreyed;
    } cases[] = {
        {LEVEL_EASYRIDE, HUMAN_LEFT, 5, {0, 0, 0}, false},
        {LEVEL_EXPERT, HUMAN_RIGHT, 10, {2, 1, 1}, false},
        {LEVEL_WORLD_CUP, HUMAN_RIGHT, 15, {4, 1, 2}, false},
        {LEVEL_MASTER, HUMAN_TWO_PLAYER, 15, {3, 2, 2}, true},
        {LEVEL_WORLD_CUP, HUMAN_TWO_PLAYER, 5, {4, 2, 0}, true},  // checked but greyed until the first frame
        {9, 7, 12, {LEVEL_NOVICE, HUMAN_RIGHT, 0}, false},        // out of range: the defaults
    };
    for (const auto& c : cases) {
        store(c.level, c.side, c.points);
        GPickGameWnd* d = make();
        EXPECT_EQ(choice(*d), c.shown) << int(c.level) << " " << int(c.side) << " " << int(c.points);
        EXPECT_EQ(d->levels[4]->state, c.worldCupGreyed ? CONTROL_DISABLED : CONTROL_NORMAL);
        // Levels start at control 2, so the focus sits at 2 plus the level position.
        EXPECT_EQ(d->focusIndex, 2 + c.shown[0]) << "the focus rests on the stored level";
        delete d;
    }
}

TEST_F(PickGame, AConfirmedOkWritesTheChoiceAndStartsANewMatch) {
    store(LEVEL_NOVICE, HUMAN_RIGHT, 5);
    const std::vector<uint8_t> before = stored();
    GPickGameWnd* d = open(make());
    // Expert, the left side and 15 points.
    click(d->levels[2]);
    click(d->sides[0]);
    click(d->points[2]);
    tap(KEY_ENTER);
    manager.onTick(30);
    // Ok waits for the answer instead of closing.
    EXPECT_EQ(d->state, DIALOG_WAITING);
    ASSERT_EQ(manager.asked.size(), 1u);
    EXPECT_EQ(manager.asked[0].title, "Confirm");
    EXPECT_EQ(manager.asked[0].text, "Start new game?");
    EXPECT_EQ(manager.asked[0].kind, ALERT_OK_CANCEL);
    EXPECT_EQ(manager.asked[0].command, CMD_NONE);
    EXPECT_NE(manager.receiver, d) << "the alert takes the input";
    EXPECT_EQ(stored(), before) << "nothing is written before the answer";

    manager.answer(true);
    EXPECT_EQ(manager.receiver, d);
    closeOut();
    // Asking sends CMD_ASK_NEW_GAME, the alert itself reports CMD_NONE, and the confirmed dialog
    // then sends CMD_NEW_GAME.
    EXPECT_EQ(manager.commands, (std::vector<int>{CMD_ASK_NEW_GAME, CMD_NONE, CMD_NEW_GAME}));
    EXPECT_EQ(log.back(), "newGame");
    EXPECT_EQ(settings.level, LEVEL_EXPERT);
    EXPECT_EQ(settings.humanSide, HUMAN_LEFT);
    EXPECT_EQ(settings.pointsToWin, 15);
    // Putting back the three chosen fields must reproduce the snapshot.
    settings.level = LEVEL_NOVICE, settings.humanSide = HUMAN_RIGHT, settings.pointsToWin = 5;
    EXPECT_EQ(stored(), before) << "nothing else changed";
}

TEST_F(PickGame, StoresEachMatchLength) {
    for (int k = 0; k < 3; ++k) {
        store(LEVEL_NOVICE, HUMAN_RIGHT, 10);
        GPickGameWnd* d = open(make());
        click(d->points[k]);
        click(d->ok);
        manager.onTick(30);
        manager.answer(true);
        closeOut();
        // Position k stores 5k + 5 points, so k = 2 stores 15.
        EXPECT_EQ(settings.pointsToWin, 5 * k + 5);
    }
}

// After a refusal the dialog stays open and only the level radio goes back to the stored Novice;
// the side and points clicks stay, and nothing is written.
TEST_F(PickGame, ARefusedQuestionKeepsTheDialogWithTheStoredLevel) {
    store(LEVEL_NOVICE, HUMAN_RIGHT, 5);
    const std::vector<uint8_t> before = stored();
    GPickGameWnd* d = open(make());
    click(d->levels[3]);
    click(d->sides[0]);
    click(d->points[1]);
    click(d->ok);
    manager.onTick(30);
    ASSERT_EQ(d->state, DIALOG_WAITING);
    manager.answer(false);
    manager.onTick(30);
    EXPECT_EQ(d->state, DIALOG_ACTIVE);
    EXPECT_EQ(manager.dialogs->count, 1);
    EXPECT_EQ(choice(*d), (std::vector<int>{LEVEL_NOVICE, HUMAN_LEFT, 1})) << "only the level goes back";
    EXPECT_EQ(stored(), before);

    tap(KEY_ESCAPE);
    closeOut();
    // The final CMD_NONE comes from the Escape.
    EXPECT_EQ(manager.commands, (std::vector<int>{CMD_ASK_NEW_GAME, CMD_NONE, CMD_NONE}));
    EXPECT_EQ(stored(), before);
}

// When the question cannot be asked, the dialog reports cancelled at once, returns to active on
// the next tick with the stored level, and sends nothing after CMD_ASK_NEW_GAME.
TEST_F(PickGameUnasked, AQuestionThatCannotBeAskedCountsAsCancel) {
    store(LEVEL_EXPERT, HUMAN_RIGHT, 10);
    const std::vector<uint8_t> before = stored();
    GPickGameWnd* d = open(make());
    click(d->levels[0]);
    manager.lastCancelled = 0;  // an earlier dialog closed with Ok
    tap(KEY_ENTER);
    manager.onTick(30);
    EXPECT_EQ(d->state, DIALOG_WAITING);
    EXPECT_EQ(manager.lastCancelled, 1);
    manager.onTick(30);
    EXPECT_EQ(d->state, DIALOG_ACTIVE);
    EXPECT_EQ(choice(*d)[0], LEVEL_EXPERT);
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(manager.commands, std::vector<int>{CMD_ASK_NEW_GAME});
}

TEST_F(PickGame, CancelAndEscapeChangeNothing) {
    for (bool escape : {false, true}) {
        manager.commands.clear();
        const std::vector<uint8_t> before = stored();
        GPickGameWnd* d = open(make());
        click(d->levels[0]);
        click(d->sides[2]);
        click(d->points[2]);
        if (escape)
            tap(KEY_ESCAPE);
        else
            click(d->cancel);
        closeOut();
        EXPECT_EQ(manager.commands, std::vector<int>{CMD_NONE}) << (escape ? "Escape" : "Cancel");
        // Cancelling never asks the question.
        EXPECT_TRUE(manager.asked.empty());
        EXPECT_EQ(stored(), before);
    }
}

// Choosing the two-player side moves a checked World Cup to Master and greys it, and clicks on it
// are then ignored. Going back to one player re-enables it but leaves Master checked.
TEST_F(PickGame, TwoPlayersCannotPlayTheWorldCup) {
    store(LEVEL_WORLD_CUP, HUMAN_RIGHT, 5);
    GPickGameWnd* d = open(make());
    click(d->sides[2]);
    manager.onTick(30);
    EXPECT_EQ(choice(*d)[0], LEVEL_MASTER);
    EXPECT_EQ(d->levels[4]->state, CONTROL_DISABLED);
    click(d->levels[4]);
    manager.onTick(30);
    EXPECT_EQ(choice(*d)[0], LEVEL_MASTER) << "a greyed World Cup cannot be chosen";

    click(d->sides[0]);
    manager.onTick(30);
    EXPECT_EQ(d->levels[4]->state, CONTROL_NORMAL);
    EXPECT_EQ(d->levels[4]->checked, 0);
    EXPECT_EQ(choice(*d)[0], LEVEL_MASTER);
}

TEST_F(PickGame, AStoredTwoPlayerWorldCupMovesToMasterOnTheFirstFrame) {
    store(LEVEL_WORLD_CUP, HUMAN_TWO_PLAYER, 5);
    GPickGameWnd* d = make();
    manager.pushDialog(d);
    // Nine ticks still leave the dialog opening, so the stored World Cup is still checked.
    test::tickThrough(manager, 9);
    EXPECT_EQ(choice(*d)[0], LEVEL_WORLD_CUP);
    manager.onTick(30);  // the opening ends: the first active frame
    EXPECT_EQ(d->state, DIALOG_ACTIVE);
    EXPECT_EQ(choice(*d)[0], LEVEL_MASTER);
    // Control 6 is World Cup; the focus moves on to another control, which is drawn focused.
    EXPECT_NE(d->focusIndex, 6) << "the greyed World Cup handed the focus on";
    EXPECT_EQ(d->controls->items[d->focusIndex]->state, CONTROL_FOCUSED);
}

// A press on an empty spot followed by a release over Ok activates and focuses Ok, and the
// question is asked on the next tick.
TEST_F(PickGame, AReleaseOverOkAsksEvenWithoutTheFocus) {
    GPickGameWnd* d = open(make());
    ASSERT_NE(d->controls->items[d->focusIndex], d->ok);
    const int16_t x = int16_t(d->ok->rect.left + 2), y = int16_t(d->ok->rect.top + 2);
    manager.onPointerDown(int16_t(d->rect.left + 2), int16_t(d->rect.bottom - 2));  // on no control
    EXPECT_NE(d->controls->items[d->focusIndex], d->ok);
    manager.onPointerUp(x, y);
    EXPECT_EQ(d->activated, d->ok);
    EXPECT_EQ(d->controls->items[d->focusIndex], d->ok);
    EXPECT_EQ(d->ok->state, CONTROL_FOCUSED);
    manager.onTick(30);
    EXPECT_EQ(manager.asked.size(), 1u);
}

// The press came before the dialog was active, so the later release over Ok neither asks nor moves
// the focus.
TEST_F(PickGame, AReleaseOverOkWhosePressCameBeforeTheOpeningAsksNothing) {
    GPickGameWnd* d = make();
    manager.pushDialog(d);
    const int16_t x = int16_t(d->ok->rect.left + 2), y = int16_t(d->ok->rect.top + 2);
    manager.onPointerDown(x, y);
    test::tickThrough(manager);
    ASSERT_EQ(d->state, DIALOG_ACTIVE);
    manager.onPointerUp(x, y);
    manager.onTick(30);
    EXPECT_TRUE(manager.asked.empty());
    EXPECT_NE(d->controls->items[d->focusIndex], d->ok) << "not even focused";
}

// A release over Ok and Enter both arrive during the opening and are ignored; nothing is asked
// once the dialog is active.
TEST_F(PickGame, PointerAndKeysWaitUntilTheDialogIsActive) {
    GPickGameWnd* d = make();
    manager.pushDialog(d);
    manager.onPointerUp(int16_t(d->ok->rect.left + 2), int16_t(d->ok->rect.top + 2));
    EXPECT_EQ(d->onKeyDown(test::keysym(KEY_ENTER)), 0);
    test::tickThrough(manager);
    manager.onTick(30);
    EXPECT_EQ(d->state, DIALOG_ACTIVE);
    EXPECT_TRUE(manager.asked.empty());
}

}  // namespace
