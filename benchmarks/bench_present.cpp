// The present path of a demo-like frame, without a display: the dirty
// rectangles of real match frames are planned into areas and converted
// from the 640x480 surface into an image in the display's format, as the
// window does before it sends them. One benchmark per pixel format.
#include <benchmark/benchmark.h>

#include <vector>

#include "cold_caches.h"
#include "engine/display_format.h"
#include "engine/present_areas.h"
#include "support/match_play.h"

namespace {

struct RecordedFrames {
    std::vector<std::vector<ORect>> frames;  // the dirty rectangles of each frame
    std::vector<uint8_t> surface;            // the last frame's pixels
    int pitch = 0;
    int64_t dirtyPixels = 0, boundingPixels = 0;
};

// Two computer players through a few hundred frames of play, each frame's
// dirty rectangles kept.
const RecordedFrames& recorded() {
    static const RecordedFrames r = [] {
        RecordedFrames out;
        test::MatchHost host(4242);
        GGame& game = host.build();
        host.settings.level = LEVEL_EXPERT;
        game.newGame();
        for (int i = 0; i < 600; ++i) {
            if (game.state == MATCH_OVER) game.newGame();
            host.robotFrame(LEVEL_EXPERT);
            if (i < 200 || game.rects->count == 0) continue;  // past the serve, into play
            out.frames.emplace_back(game.rects->items, game.rects->items + game.rects->count);
            for (const ORect& r : out.frames.back()) {
                ORect c;
                if (clipForPresent(r, 640, 480, c)) out.dirtyPixels += int64_t(c.right - c.left + 1) * (c.bottom - c.top + 1);
            }
            ORect box;
            if (clipForPresent(game.rects->bounds(), 640, 480, box))
                out.boundingPixels += int64_t(box.right - box.left + 1) * (box.bottom - box.top + 1);
        }
        const OSurface& s = *host.window.surface;
        out.pitch = s.pitch;
        out.surface.assign(s.pixelMemory, s.pixelMemory + size_t(s.pitch) * (s.height + 1));
        return out;
    }();
    return r;
}

void presentFrames(benchmark::State& state, int depth, int bytesPerPixel, uint32_t r, uint32_t g, uint32_t b) {
    const RecordedFrames& rec = recorded();
    ODisplayFormat format;
    format.depth = depth;
    format.bytesPerPixel = bytesPerPixel;
    format.setMasks(r, g, b);
    const int imagePitch = 640 * bytesPerPixel;
    std::vector<uint8_t> image(size_t(imagePitch) * 480);
    OPresentAreas areas;
    size_t next = 0;
    int64_t pixels = 0, requests = 0;
    ColdCaches caches(state.range(0));
    for (auto _ : state) {
        caches.between(state);
        const std::vector<ORect>& frame = rec.frames[next];
        next = (next + 1) % rec.frames.size();
        planPresent(frame.data(), int(frame.size()), 640, 480, areas);
        for (int i = 0; i < areas.count; ++i) {
            const ORect& a = areas.items[i];
            convertRect(format, rec.surface.data(), rec.pitch, image.data(), imagePitch, a.left, a.top, a.right,
                        a.bottom);
        }
        pixels += areas.pixels();
        requests += areas.count;
        benchmark::DoNotOptimize(image.data());
    }
    const double frames = double(state.iterations());
    state.counters["px/frame"] = double(pixels) / frames;
    state.counters["areas/frame"] = double(requests) / frames;
    state.counters["dirty px/frame"] = double(rec.dirtyPixels) / double(rec.frames.size());
    state.counters["box px/frame"] = double(rec.boundingPixels) / double(rec.frames.size());
    state.SetItemsProcessed(state.iterations());
}

void BM_PresentDepth24In32(benchmark::State& s) { presentFrames(s, 24, 4, 0xFF0000, 0x00FF00, 0x0000FF); }
void BM_PresentDepth24In24(benchmark::State& s) { presentFrames(s, 24, 3, 0xFF0000, 0x00FF00, 0x0000FF); }
void BM_PresentDepth16(benchmark::State& s) { presentFrames(s, 16, 2, 0xF800, 0x07E0, 0x001F); }
void BM_PresentDepth15(benchmark::State& s) { presentFrames(s, 15, 2, 0x7C00, 0x03E0, 0x001F); }
void BM_PresentDepth30(benchmark::State& s) { presentFrames(s, 30, 4, 0x3FF00000, 0x000FFC00, 0x000003FF); }
COLD_AND_HOT(BM_PresentDepth24In32);
COLD_AND_HOT(BM_PresentDepth24In24);
COLD_AND_HOT(BM_PresentDepth16);
COLD_AND_HOT(BM_PresentDepth15);
COLD_AND_HOT(BM_PresentDepth30);

}  // namespace
