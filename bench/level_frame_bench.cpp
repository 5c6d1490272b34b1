// The level screen's frames against the bare Box2D step of the same world, stepped once
// per iteration each: the screen's update, and its whole frame drawn off screen without
// rasterising, with the pieces awake and at rest.
#include <benchmark/benchmark.h>

#include "budget_table.h"
#include "full_box.h"

namespace budget {
namespace {

using engine::Director;

void LevelUpdateAwake(benchmark::State& state) {
    FullBox box(Pieces::Awake);
    if (!ready(state, box)) return;
    PairedTimer timer;
    for (auto _ : state) {
        timer.floor([&] { box.stepBare(); });
        timer.game([&] {
            box.page()->update(kFrame);
            engine::AutoreleasePool::instance().drain();  // the frame's end, for the link marks made
        });
    }
    timer.report(state, 1.05);
    state.counters["awake"] = box.awakePieces();
}
BENCHMARK(LevelUpdateAwake)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

void levelFrame(benchmark::State& state, Pieces pieces, double goal) {
    FullBox box(pieces);
    if (!ready(state, box)) return;
    PairedTimer timer;
    for (auto _ : state) {
        timer.floor([&] { box.stepBare(); });
        timer.game([&] { Director::instance().mainLoop(kFrame); });
    }
    timer.report(state, goal);
    state.counters["awake"] = box.awakePieces();
}

void LevelFrameAwake(benchmark::State& state) { levelFrame(state, Pieces::Awake, 1.2); }
BENCHMARK(LevelFrameAwake)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

void LevelFrameAtRest(benchmark::State& state) { levelFrame(state, Pieces::AtRest, 3.0); }
BENCHMARK(LevelFrameAtRest)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace budget
