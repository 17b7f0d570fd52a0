// Fixtures of the match's play tests: a game built headless over the scene
// bank, with a clock the test advances 30 ms a frame, a sound module that
// records what it is asked, and helpers that put the ball and the heads
// where a situation needs them.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/seal/sound.h"
#include "match/game.h"
#include "support/scene.h"

namespace test {

// The clock the game reads, moved on by the test only.
inline uint32_t fakeMillis = 1000;
inline uint32_t readFakeMillis() { return fakeMillis; }

// A sound module without the kit: every request is written down.
class RecordingSound : public OSound {
public:
    std::vector<int> plays;
    int volume = -1;
    int enabled = -1;

    RecordingSound() = default;
    void play(int n) override { plays.push_back(n); }
    void setVolume(int option) override { volume = option; }
    void setPanning(int) override {}
    void setEnabled(int flag) override { enabled = flag; }
    int count(int n) const {
        int c = 0;
        for (int p : plays) c += p == n;
        return c;
    }
};

struct MatchHost : SceneHost {
    std::unique_ptr<GGame> game;
    RecordingSound* sound = nullptr;
    GSettings& settings = shared.settings;

    explicit MatchHost(uint32_t seed = 12345) {
        shared.resources.randomSeed = seed;
        fakeMillis = 1000;
    }

    // The game as the application window makes it, with the test's clock
    // and sound module.
    GGame& build() {
        game.reset(makeGame());
        delete game->sound;
        sound = new RecordingSound;
        game->sound = sound;
        game->clockSource = readFakeMillis;
        return *game;
    }

    // One 30-ms frame.
    void frame() {
        fakeMillis += 30;
        game->onTick();
    }

    // One frame in which the human's head is steered by the computer player
    // too, as a second computer would steer it.
    void robotFrame(int8_t level) {
        GGame& g = *game;
        if (g.humanHead->action == ACTION_IDLE && g.countdown <= 0)
            g.ball->computerPlay(g.humanHead, g.computerHead, &g, level);
        frame();
    }
};

// The ball still, at a world position.
inline void putBall(GGame& g, double x, double y, int32_t vx = 0, int32_t vy = 0) {
    g.ball->worldX = px(x);
    g.ball->worldY = px(y);
    g.ball->vx = vx;
    g.ball->vy = vy;
    g.ball->spin = 0;
    g.ball->held = 0;
    g.ball->contactHead = nullptr;
}

// A head standing at a world x.
inline void putHead(GHead& head, double x) {
    head.worldX = px(x);
    head.worldY = head.restHeight;
    head.vx = head.vy = 0;
    head.jumpHold = 0;
}

// Every head and the ball left still; the rally running with the right
// head receiving, no touches yet.
inline void startRally(GGame& g) {
    g.setState(MATCH_RALLY);
    g.countdown = 0;
    g.touchCount = 0;
    g.receiverHead = g.rightHead;
    g.serverHead = g.leftHead;
    g.underNetHead = nullptr;
    g.lastToucher = nullptr;
    g.subStepsSinceTouch = 100;
}

// The text a string shows, from the glyph images of the score font.
inline std::string shownText(const GString* s) {
    std::string text;
    for (int i = 0; i < s->glyphCount; ++i) {
        const int image = s->glyph(i)->image() - FRAME_HUD_FONT;
        if (image == GLYPH_INDEX_HYPHEN) text += '-';
        else if (image >= GLYPH_INDEX_ZERO && image < GLYPH_INDEX_ZERO + 10) text += char('0' + image - GLYPH_INDEX_ZERO);
        else text += '?';
    }
    return text;
}

}  // namespace test
