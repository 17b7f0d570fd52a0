// A match as the application runs one, for the fuzz targets of the records
// it reads: a headless window, the build's real archive (read once), a
// fresh shared record and sprite lists for every match, no sound device,
// and a clock that moves 30 ms a frame. Both heads can be left to the
// computer player, so that a match goes on without anyone at the keys.
//
// The window measures 640 x 480, so the match lays out as in the game, but
// its surface is a single row: every sprite is still drawn, clipped to that
// row, so that a frame costs little more than the match's rules (the
// blitters have a fuzz target of their own).
#pragma once
#include <cstdint>
#include <memory>

#include "engine/bank.h"
#include "engine/platform.h"
#include "engine/rect.h"
#include "engine/seal/audio.h"
#include "engine/seal/sound.h"
#include "engine/text.h"
#include "engine/window.h"
#include "fuzz.h"
#include "match/ball.h"
#include "match/game.h"
#include "match/resources.h"
#include "match/settings.h"

namespace fuzz {

inline uint32_t matchClock = 1000;
inline uint32_t readMatchClock() { return matchClock; }

class MatchHost {
public:
    // The shared record's settings: the game reads them, the caller fills them.
    GSettings& settings() { return *resources->settings; }

    MatchHost() {
        resources.reset(IResources::create(&bank()));
        resources->randomSeed = 12345;
        matchClock = 1000;
    }
    ~MatchHost() {
        // The game first: its sprites sit in the lists.
        game.reset();
        resources->release();
    }
    MatchHost(const MatchHost&) = delete;
    MatchHost& operator=(const MatchHost&) = delete;

    // The game as the application window makes it, over the current
    // settings; a game built before goes, and its sprites leave the lists.
    GGame& build() {
        game.reset();
        clips.count = 0;
        rects.count = 0;
        game.reset(GGame::create(&window(), &bank(), &clips, &rects, resources.get()));
        game->clockSource = readMatchClock;
        return *game;
    }

    // One 30-ms frame with both heads steered by the computer player.
    void robotFrame() {
        GGame& g = *game;
        if (g.humanHead && g.computerHead && g.humanHead->action == ACTION_IDLE && g.countdown <= 0)
            g.ball->computerPlay(g.humanHead, g.computerHead, &g, g.computerLevel());
        matchClock += 30;
        g.onTick();
    }

    std::unique_ptr<GGame> game;

private:
    class Window : public OWindow {
    public:
        int onCreate() override { return 1; }
    };

    static Window& window() {
        static Window* w = [] {
            Window* made = new Window;
            made->surface = OSurface::create(640, 1, 24);
            made->openHeadless(640, 480);
            return made;
        }();
        return *w;
    }
    static OResourceBank& bank() {
        static OResourceBank* b = [] {
            // No device is looked for: every game of the process runs silent.
            // One sound module lives as long as the process, so that the
            // games' own modules start no audio thread of their own.
            ASelectOutput(AUDIO_OUTPUT_NONE);
            static OSound* keeper = OSound::create(4, nullptr);
            (void)keeper;
            textCopy(dataDirectory, buildDataDirectory());
            return OResourceBank::create("640x480");
        }();
        return *b;
    }

    OClipList clips{2000};
    ORectList rects{2000};
    std::unique_ptr<IResources> resources;
};

}  // namespace fuzz
