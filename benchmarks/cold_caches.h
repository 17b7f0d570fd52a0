// Between two frames the game sleeps 30 ms while the rest of the machine
// runs and takes the caches. A benchmark given a size in KiB writes that
// much memory between its iterations, outside the timing, so that each
// frame starts as cold as it does in the running game.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

class ColdCaches {
public:
    explicit ColdCaches(int64_t kib) : memory(size_t(kib) * 1024) {}
    void between(benchmark::State& state) {
        if (memory.empty()) return;
        state.PauseTiming();
        for (size_t i = 0; i < memory.size(); i += 64) memory[i] = uint8_t(memory[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
    }

private:
    std::vector<uint8_t> memory;
};

// Hot (no argument) and cold (48 MiB written between frames, more than the
// last-level cache) runs of one benchmark; the cold one runs a fixed count.
#define COLD_AND_HOT(bench)                                               \
    BENCHMARK(bench)->Arg(0)->Unit(benchmark::kMicrosecond);              \
    BENCHMARK(bench)->Arg(48 * 1024)->Iterations(1500)->Unit(benchmark::kMicrosecond)
