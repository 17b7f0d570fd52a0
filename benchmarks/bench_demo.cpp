// One frame of the demo as the game plays it, headless, over the build's
// real archive: the application window's tick with the demo match (two
// computer players), its sprites, shadows and clock redrawn into the
// 640x480 surface where they changed. Run from the build folder, where the
// archive is (or with SANDY_BUILD_DIR naming it).
#include <benchmark/benchmark.h>

#include "cold_caches.h"

#include "engine/commands.h"
#include "match/game.h"
#include "support/shell.h"

namespace {

void BM_DemoFrameOfTheRealArchive(benchmark::State& state) {
    ColdCaches caches(state.range(0));
    test::ShellPaths paths;
    test::windowMillis() = 1000;
    test::TestWindow window(nullptr, true);
    auto* game = static_cast<GGame*>(window.game);
    if (!game) {
        state.SkipWithError("no archive: run from the build folder");
        return;
    }
    game->clockSource = test::readWindowMillis;
    // A fixed seed: every run, and every build, plays the same frames.
    game->resources->randomSeed = 1;
    auto tick = [&] {
        test::windowMillis() += 30;
        window.onTick(30);
    };
    window.doCommand(CMD_DEMO);
    for (int i = 0; i < 200; ++i) tick();  // past the serve, into play
    const int64_t pixels = window.presentedPixels;
    for (auto _ : state) {
        caches.between(state);
        tick();
    }
    state.counters["px/frame"] = double(window.presentedPixels - pixels) / double(state.iterations());
    state.SetItemsProcessed(state.iterations());
}
COLD_AND_HOT(BM_DemoFrameOfTheRealArchive);

}  // namespace
