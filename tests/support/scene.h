// Fixtures of the match object's tests: the sprite bank's images up to the
// title picture, then the scene's own with sizes and colours a test can
// check (beach tiles of 160 x 120 in a colour each, score digits of
// distinct widths, a level mark of odd height), and a game built headless
// with the sound kit looking for no device.
#pragma once
#include <cstdint>

#include "engine/bank.h"
#include "engine/seal/audio.h"
#include "engine/seal/seal.h"
#include "match/game.h"
#include "support/fixtures.h"
#include "support/sprites.h"

namespace test {

enum {
    BEACH_TILE_WIDTH = 160,
    BEACH_TILE_HEIGHT = 120,
    HUD_GLYPH_HEIGHT = 17,
    HUD_HYPHEN_WIDTH = 8,
    LEVEL_MARK_WIDTH = 60,
    LEVEL_MARK_HEIGHT = 23,
};

// Beach tile t (0-15, row by row) is one colour of its own.
inline uint32_t beachTileColour(int tile) { return 0x204060 + uint32_t(tile) * 0x010203; }
// Score digit d is 10 + d pixels wide.
inline int hudDigitWidth(int digit) { return 10 + digit; }

inline void fillSceneBank(OResourceBank& bank) {
    const int zero = FRAME_HUD_FONT + int(GLYPH_INDEX_ZERO), hyphen = FRAME_HUD_FONT + int(GLYPH_INDEX_HYPHEN);
    fillSpriteBank(bank, FRAME_BEACH);
    for (int n = FRAME_BEACH; n < BANK_IMAGES; ++n) {
        int w = 4, h = 4;
        uint32_t colour = 0;
        if (n < FRAME_BEACH + 16) {
            w = BEACH_TILE_WIDTH, h = BEACH_TILE_HEIGHT, colour = beachTileColour(n - FRAME_BEACH);
        } else if (n >= zero && n < zero + 10) {
            w = hudDigitWidth(n - zero), h = HUD_GLYPH_HEIGHT;
        } else if (n == hyphen) {
            w = HUD_HYPHEN_WIDTH, h = HUD_GLYPH_HEIGHT;
        } else if (n == FRAME_LEVEL_MARK) {
            w = LEVEL_MARK_WIDTH, h = LEVEL_MARK_HEIGHT;
        } else if (n == FRAME_SHIP_LEFTWARD) {
            w = SHIP_LEFTWARD_WIDTH, h = 30;
        } else if (n == FRAME_SHIP_RIGHTWARD) {
            w = SHIP_RIGHTWARD_WIDTH, h = 30;
        }
        bank.addImage(makeImage(IMAGE_OPAQUE, w, h, colour));
    }
}

// The window manager's side of a game: a headless window, the bank, the two
// shared lists and the shared record. The sound module finds no device, so
// its audio thread idles and nothing is heard.
struct SceneHost {
    HeadlessWindow window;
    OResourceBank bank;
    OClipList clips{2000};
    ORectList rects{2000};
    SpriteResources shared;

    SceneHost() {
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_NONE);
        fillSceneBank(bank);
    }
    ~SceneHost() {
        sealReset();
        ASelectOutput(AUDIO_OUTPUT_DEVICES);
    }
    GGame* makeGame() { return GGame::create(&window, &bank, &clips, &rects, &shared.resources); }
};

}  // namespace test
