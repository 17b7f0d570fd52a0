/*
 * Builds and owns a grid of tile sprites over one picture: build makes them, attachTo lends them
 * to a screen's sprite list while release still deletes them, and show and setFirstFrame change
 * every tile at once.
 */
#include "match/background.h"

#include "engine/clip.h"
#include "engine/platform.h"
#include "engine/screen.h"

GBackground* GBackground::create(int16_t firstFrame, int16_t columns, int16_t rows, int16_t width, int16_t height) {
    GBackground* background = new GBackground;
    onNew(background);
    background->build(firstFrame, columns, rows, width, height);
    return background;
}

GBackground::~GBackground() { release(); }

void GBackground::release() {
    if (!tiles) return;
    for (int i = 0; i < tiles->count; ++i) delete tiles->items[i];
    delete tiles;
    tiles = nullptr;
}

void GBackground::build(int16_t firstFrame, int16_t columns, int16_t rows, int16_t width, int16_t height) {
    // Rebuilding frees the old tiles first, so a second build does not leak them.
    release();
    // An empty grid, or one with more tiles than a list can count, has no tiles.
    const int count = int(columns) * int(rows);
    if (columns <= 0 || rows <= 0 || count > INT16_MAX) return;
    tiles = new OClipList(count);
    // Integer division: 640 x 480 over 4 x 4 gives tiles of 160 x 120, and any remainder stays
    // uncovered at the right and bottom.
    const int tileWidth = width / columns, tileHeight = height / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            OClip* tile = new OClip;
            tile->place(firstFrame + r * columns + c, tileWidth * c, tileHeight * r);
            tiles->append(tile);
        }
}

void GBackground::attachTo(OEngine* engine) {
    if (!tiles || !engine || !engine->clips) return;
    for (int i = 0; i < tiles->count; ++i) {
        tiles->items[i]->wasVisible = 0;
        engine->clips->append(tiles->items[i]);
    }
}

void GBackground::setFirstFrame(int16_t first) {
    if (!tiles) return;
    // Tiles were appended row by row, so index i is tile r x columns + c of build; frames are kept
    // times 256.
    for (int i = 0; i < tiles->count; ++i) tiles->items[i]->frame = (first + i) * 256;
}

void GBackground::show(uint8_t flag) {
    if (!tiles) return;
    for (int i = 0; i < tiles->count; ++i) tiles->items[i]->visible = flag;
}
