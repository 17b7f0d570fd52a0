// A full-screen picture cut into a grid of tiles, one plain sprite each
// (the title and the beach: 4 x 4 tiles of 160 x 120 pixels).
#pragma once
#include <cstdint>

#include "engine/base.h"
#include "engine/rect.h"

class OEngine;

class GBackground : public CBase {
public:
    OClipList* tiles = nullptr;  // owned, with their sprites

    // A grid of columns x rows tiles over width x height pixels.
    static GBackground* create(int16_t firstFrame, int16_t columns, int16_t rows, int16_t width, int16_t height);
    GBackground() = default;
    // Deletes every tile, then the list.
    ~GBackground() override;
    GBackground(const GBackground&) = delete;
    GBackground& operator=(const GBackground&) = delete;

    // Makes the tiles, row by row: tile (r, c) shows firstFrame + r x columns
    // + c at ((width / columns) x c, (height / rows) x r), hidden.
    void build(int16_t firstFrame, int16_t columns, int16_t rows, int16_t width, int16_t height);
    // Appends every tile to the screen's sprite list, as never drawn.
    void attachTo(OEngine* engine);
    // Tile i shows frame first + i.
    void setFirstFrame(int16_t first);
    // Every tile shown (1) or hidden (0).
    void show(uint8_t flag);

private:
    void release();
};
