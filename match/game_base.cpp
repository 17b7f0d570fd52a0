/*
 * Builds a bare game: allocates it, passes it to the allocation hook, then attaches it.
 */
#include "match/game_base.h"

#include "engine/platform.h"

IGame* IGame::create(OWindow* manager, OResourceBank* bank, OClipList* clips, ORectList* rects) {
    IGame* game = new IGame;
    onNew(game);
    game->attach(manager, bank, clips, rects);
    return game;
}
