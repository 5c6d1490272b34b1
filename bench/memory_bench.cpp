// Peak resident memory of a fresh process over a launch, a tour of every screen and 20
// levels of chapter 1 played by the bot one after the other, pictures kept or let go as
// the game does it (no cache emptied between levels). Drawn as the headless host draws,
// in software: every picture's pixels live in the process (on a phone the GPU's copies
// live outside it). The peak is the kernel's high-water mark of this process's pages
// (getrusage's would carry the spawning process's peak over the exec); the pages mapped
// from files (the libraries' code) are reported beside it, and how much the resident
// size grew from the first level to the last.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "budget_table.h"
#include "cold_start.h"
#include "level_bot.h"
#include "screen_tour.h"
#include "test_env.h"

namespace budget {

namespace {

// A "Name:   123 kB" line of /proc/self/status, in kB; 0 when missing.
long statusKb(const char* name) {
    std::ifstream status("/proc/self/status");
    const std::string wanted = std::string(name) + ":";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(wanted, 0) == 0) return std::stol(line.substr(wanted.size()));
    return 0;
}

}  // namespace

int memoryProbe(const std::string& resultFile) {
    if (!menuTour(nullptr)) return 3;
    const levelbot::Profile profile = botProfile();
    long firstLevelKb = 0, lastLevelKb = 0;
    for (int level = 0; level < 20; ++level) {
        levelbot::SessionSetup setup = levelSetup(nullptr, 0, level, 0);
        setup.map_seconds = 0.2f;
        if (!levelbot::playLevel(setup, profile).problem.empty()) return 4;
        lastLevelKb = statusKb("VmRSS");
        if (level == 0) firstLevelKb = lastLevelKb;
    }
    std::ofstream(resultFile) << statusKb("VmHWM") << " " << statusKb("RssFile") << " " << firstLevelKb << " "
                              << lastLevelKb << "\n";
    std::fflush(nullptr);
    _exit(0);
}

namespace {

void PeakMemory(benchmark::State& state) {
    testing_support::TestEnv env;
    const std::string result = env.dataDir() + "/peak_kb.txt";
    long peak_kb = 0, file_kb = 0, first_kb = 0, last_kb = 0;
    for (auto _ : state) {
        if (timeProbe({"--probe=memory", result}) < 0) return state.SkipWithError("the memory probe failed");
        std::ifstream(result) >> peak_kb >> file_kb >> first_kb >> last_kb;
    }
    state.counters["files_mb"] = double(file_kb) / 1024.0;
    state.counters["growth_mb"] = double(last_kb - first_kb) / 1024.0;
    reportGoal(state, double(peak_kb) / 1024.0, 45);
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
