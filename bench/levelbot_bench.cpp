// What a sweep costs: one level played to its end by the level bot, against the same
// number of bare frames of the same level with nobody playing, so the bot's own share
// (looking, planning, the finger) shows.
#include <benchmark/benchmark.h>

#include <chrono>

#include "level_bot.h"

namespace {

levelbot::SessionSetup firstLevel() {
    levelbot::SessionSetup setup;
    setup.assets_dir = TUMBLEFOLD_SOURCE_DIR "/assets/";
    setup.chapter_id = 0;
    setup.level_index = 0;
    setup.seed = 3;
    setup.nobody_looks = true;  // as the sweep plays
    return setup;
}

void LevelBotRun(benchmark::State& state) {
    const levelbot::Profile profile = *levelbot::profileNamed("expert");
    long frames = 0;
    for (auto _ : state) {
        const levelbot::RunResult result = levelbot::playLevel(firstLevel(), profile);
        if (!result.problem.empty()) return state.SkipWithError(result.problem.c_str());
        frames = result.frames;
    }
    state.counters["level_frames"] = double(frames);
    state.counters["runs_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LevelBotRun)->Unit(benchmark::kMillisecond);

// The same level started the same way, then as many frames as the bot's run took, untouched.
void LevelBareFrames(benchmark::State& state) {
    const long frames = levelbot::playLevel(firstLevel(), *levelbot::profileNamed("expert")).frames;
    double stepping = 0;
    for (auto _ : state) {
        levelbot::LevelSession session(firstLevel());
        if (!session.problem().empty()) return state.SkipWithError(session.problem().c_str());
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < frames; ++i) session.frame();
        stepping += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["level_frames"] = double(frames);
    // The frames alone, without the start-up every run also pays.
    state.counters["frames_ms"] = benchmark::Counter(stepping * 1e3, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelBareFrames)->Unit(benchmark::kMillisecond);

}  // namespace
