// The worst game-thread frames: a scripted tour of every screen and the level bot's runs
// of chapters 1 and 2, all drawn with OpenGL ES as on a phone (llvmpipe on a surfaceless
// EGL context here: its rasterising runs on its own threads, its uploads on ours), every
// frame timed on the game thread and told apart by what happened in it. Each tour and
// run is a fresh start of the app, with the picture cache emptied and a GL context of its
// own, as a new process has them: the driver frees the textures of a context's last game
// lazily, inside some later draw, which on a shared context lands in the next run's frames.
//
// TUMBLEFOLD_SWEEP_SEEDS sets the runs per level (default 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "budget_table.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "frame_watch.h"
#include "level_bot.h"
#include "screen_tour.h"
#include "test_env.h"

namespace budget {
namespace {

// A fresh start: no pictures decoded yet, and a context of its own (the old one goes first).
bool freshStart(std::optional<testing_support::EglSurface>& surface) {
    engine::TextureCache::instance().removeAll();
    surface.reset();
    surface.emplace(640, 960);
    return surface->ok();
}

void WorstFrame(benchmark::State& state) {
    std::optional<testing_support::EglSurface> surface;
    if (!freshStart(surface)) return state.SkipWithError(("no OpenGL ES context: " + surface->error()).c_str());
    const char* seeds_env = std::getenv("TUMBLEFOLD_SWEEP_SEEDS");
    const long seeds = seeds_env ? std::max(1L, std::atol(seeds_env)) : 1;
    const levelbot::Profile profile = botProfile();
    FrameTimes times;
    FrameWatch watch(times);
    int runs = 0, problems = 0;
    const long on_the_spot_before = engine::Texture::decodedOnTheSpot();
    for (auto _ : state) {
        watch.newLaunch("tour: menus");
        if (!menuTour(&watch)) ++problems;
        if (!freshStart(surface)) ++problems;
        watch.newLaunch("tour: pause");
        if (!pauseTour(watch)) ++problems;
        for (int chapter = 0; chapter < 2; ++chapter)
            for (int level = 0; level < 20; ++level)
                for (long seed = 0; seed < seeds; ++seed) {
                    if (!freshStart(surface)) ++problems;
                    watch.newLaunch("chapter " + std::to_string(chapter + 1) + " level " + std::to_string(level + 1));
                    levelbot::RunResult result =
                        levelbot::playLevel(levelSetup(&watch, chapter, level, seed), profile);
                    if (!result.problem.empty()) {
                        std::fprintf(stderr, "worst frame: %s\n", result.problem.c_str());
                        ++problems;
                    }
                    ++runs;
                }
    }
    times.print(stdout);
    state.counters["frames"] = double(times.size());
    state.counters["runs"] = runs;
    state.counters["problems"] = problems;
    // Pictures no ahead list had ready when first drawn, over every run.
    state.counters["on_the_spot"] = double(engine::Texture::decodedOnTheSpot() - on_the_spot_before);
    reportGoal(state, times.worst() * 1e3, 4.0);
}
BENCHMARK(WorstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
