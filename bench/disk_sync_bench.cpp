// Disk syncs on the game thread from a fresh launch to the end of a won level: fsync and
// fdatasync are counted as they are called (the store's SQLite calls them through the
// C library, which this executable stands in front of), by thread, in a fresh process.
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <fstream>

#include "budget_table.h"
#include "cold_start.h"
#include "level_bot.h"
#include "screen_tour.h"
#include "test_env.h"

namespace {

std::atomic<long> game_thread{0};  // set by the probe: only its syncs are counted
std::atomic<long> game_syncs{0}, other_syncs{0};

void countSync() {
    const long self = long(::syscall(SYS_gettid));
    (self == game_thread.load() ? game_syncs : other_syncs).fetch_add(1);
}

template <class Call>
Call next(const char* name) {
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// Visible, though the build hides symbols by default: SQLite must find these first.
extern "C" __attribute__((visibility("default"))) int fsync(int fd) {
    static auto real = next<int (*)(int)>("fsync");
    countSync();
    return real ? real(fd) : -1;
}

extern "C" __attribute__((visibility("default"))) int fdatasync(int fd) {
    static auto real = next<int (*)(int)>("fdatasync");
    countSync();
    return real ? real(fd) : -1;
}

namespace budget {

int syncProbe(const std::string& resultFile) {
    game_thread = long(::syscall(SYS_gettid));
    levelbot::SessionSetup setup = levelSetup(nullptr, 0, 0, 0);
    setup.draw_on_current_gl_context = false;
    setup.map_seconds = 0;
    const levelbot::RunResult result = levelbot::playLevel(setup, botProfile());
    std::ofstream(resultFile) << game_syncs.load() << " " << other_syncs.load() << " " << (result.won ? 1 : 0)
                              << "\n";
    std::fflush(nullptr);
    _exit(result.problem.empty() ? 0 : 3);
}

namespace {

void DiskSyncs(benchmark::State& state) {
    testing_support::TestEnv env;
    const std::string result = env.dataDir() + "/syncs.txt";
    long game = 0, other = 0, won = 0;
    for (auto _ : state) {
        if (timeProbe({"--probe=syncs", result}) < 0) return state.SkipWithError("the sync probe failed");
        std::ifstream(result) >> game >> other >> won;
    }
    if (!won) return state.SkipWithError("the bot did not win the level");
    state.counters["helper_syncs"] = double(other);
    reportGoal(state, double(game), 0);
}
BENCHMARK(DiskSyncs)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
