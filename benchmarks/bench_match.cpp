// One frame of a running match, headless: the computer players, the clock,
// four physics sub-steps, the sprites and the dirty-rectangle redraw into
// the 640x480 surface, as the window's tick runs it every 30 ms. The bank
// is the tests' synthetic one (beach tiles of 160 x 120, heads of 40 to 96
// px, a ball of 39 px).
#include <benchmark/benchmark.h>

#include "support/match_play.h"

namespace {

// A 5-point Expert match, the human's head steered by a second computer
// player; a finished match gives way to the next.
struct RunningMatch {
    test::MatchHost host{4242};
    GGame& game;
    RunningMatch() : game(host.build()) {
        host.settings.level = LEVEL_EXPERT;
        host.settings.pointsToWin = 5;
        game.newGame();
        for (int i = 0; i < 200; ++i) step();  // past the serve, into play
    }
    void step() {
        if (game.state == MATCH_OVER) game.newGame();
        host.robotFrame(LEVEL_EXPERT);
    }
};

void BM_MatchFrame(benchmark::State& state) {
    RunningMatch match;
    for (auto _ : state) match.step();
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("frames");
}
BENCHMARK(BM_MatchFrame)->Unit(benchmark::kMicrosecond);

// The physics of one frame alone: four sub-steps of a free ball and two heads.
void BM_PhysicsOfAFrame(benchmark::State& state) {
    RunningMatch match;
    GGame& game = match.game;
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) game.physicsStep(LEVEL_EXPERT);
        if (game.state != MATCH_RALLY || game.ball->worldY < 40 * 65536) {
            // Keep the rally going: the ball back up in the middle of the left half.
            game.setState(MATCH_RALLY);
            game.countdown = 0;
            test::putBall(game, 160, 300, 2000, 0);
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PhysicsOfAFrame)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
