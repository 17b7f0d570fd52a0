/*
 * Checks the base game's five mode constants. It also checks that IGame::create returns a screen
 * holding the given clip and rectangle lists and starting on the title mode. Last, it checks which
 * default IGame operations change the mode and which leave it alone.
 */
#include <gtest/gtest.h>

#include <memory>

#include "match/game_base.h"

TEST(GameBase, ModeValues) {
    EXPECT_EQ(MODE_TITLE, 0);
    EXPECT_EQ(MODE_DEMO, 1);
    EXPECT_EQ(MODE_PLAYING, 2);
    EXPECT_EQ(MODE_PAUSED, 3);
    EXPECT_EQ(MODE_GAME_OVER, 4);
}

TEST(GameBase, CreateAttachesTheScreen) {
    OClipList clips(4);
    ORectList rects(4);
    // Both leading arguments are null here; the test only reads the lists and the mode, and the
    // unique_ptr deletes the screen through OEngine.
    std::unique_ptr<OEngine> screen(IGame::create(nullptr, nullptr, &clips, &rects));
    EXPECT_EQ(screen->clips, &clips);
    EXPECT_EQ(screen->rects, &rects);
    EXPECT_EQ(static_cast<IGame*>(screen.get())->mode(), MODE_TITLE);
}

TEST(GameBase, DefaultOperationsSetTheMode) {
    IGame game;
    game.newGame();
    EXPECT_EQ(game.mode(), MODE_PLAYING);
    game.startDemo();
    EXPECT_EQ(game.mode(), MODE_DEMO);
    game.setPaused();
    EXPECT_EQ(game.mode(), MODE_PAUSED);
    game.endGame();
    EXPECT_EQ(game.mode(), MODE_GAME_OVER);
    // These leave the mode alone.
    game.pause();
    game.resume();
    game.applyOptions();
    EXPECT_EQ(game.mode(), MODE_GAME_OVER);
    // saveMatch returns 0 and keeps the mode, but loadMatch also switches to playing, so the save
    // must be checked first.
    EXPECT_EQ(game.saveMatch(10000), 0);
    EXPECT_EQ(game.mode(), MODE_GAME_OVER);
    EXPECT_EQ(game.loadMatch(10000), 0);
    EXPECT_EQ(game.mode(), MODE_PLAYING);
    // setMode writes gameMode, which is read directly here rather than through mode().
    game.setMode(MODE_TITLE);
    EXPECT_EQ(game.gameMode, MODE_TITLE);
}
