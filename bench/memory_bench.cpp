// Peak resident memory of a fresh process over a launch, a tour of every screen and 20
// levels of chapter 1 played by the bot one after the other, pictures kept or let go as
// the game does it (no cache emptied between levels). Drawn as the headless host draws,
// in software: on a phone the GPU's copies live outside the process.
#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>

#include "budget_table.h"
#include "cold_start.h"
#include "level_bot.h"
#include "screen_tour.h"
#include "test_env.h"

namespace budget {

int memoryProbe(const std::string& resultFile) {
    if (!menuTour(nullptr)) return 3;
    const levelbot::Profile profile = botProfile();
    for (int level = 0; level < 20; ++level) {
        levelbot::SessionSetup setup = levelSetup(nullptr, 0, level, 0);
        setup.map_seconds = 0.2f;
        if (!levelbot::playLevel(setup, profile).problem.empty()) return 4;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::ofstream(resultFile) << usage.ru_maxrss << "\n";
    std::fflush(nullptr);
    _exit(0);
}

namespace {

void PeakMemory(benchmark::State& state) {
    testing_support::TestEnv env;
    const std::string result = env.dataDir() + "/peak_kb.txt";
    long peak_kb = 0;
    for (auto _ : state) {
        if (timeProbe({"--probe=memory", result}) < 0) return state.SkipWithError("the memory probe failed");
        std::ifstream(result) >> peak_kb;
    }
    reportGoal(state, double(peak_kb) / 1024.0, 45);
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
