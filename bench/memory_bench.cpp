// Peak resident memory of a fresh process over a launch, a tour of every screen and 20
// levels of chapter 1 played by the bot one after the other, pictures kept or let go as
// the game does it (no cache emptied between levels). Drawn as the headless host draws,
// in software: every picture's pixels live in the process (on a phone the GPU's copies
// live outside it). The peak is the kernel's high-water mark of this process's pages
// (getrusage's would carry the spawning process's peak over the exec); the pages mapped
// from files (the libraries' code) are reported beside it, and how much the resident
// size grew from the first level to the last. After every frame the probe notes the
// screens up and the decoded pictures whenever the mark rose, so the report says where
// the peak was and what it held.
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <typeinfo>

#include "budget_table.h"
#include "cold_start.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/texture.h"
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

std::string className(const engine::Node* node) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(*node).name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? name.get() : typeid(*node).name();
}

// The screens on the director's stack, bottom first, by their first layer's class.
std::string screensUp() {
    std::string screens;
    for (const engine::Scene* scene : engine::Director::instance().sceneStack()) {
        if (scene->getChildren().empty()) continue;
        if (!screens.empty()) screens += ">";
        screens += className(scene->getChildren().front());
    }
    return screens.empty() ? "none" : screens;
}

// Where the high-water mark last rose, read after every frame.
class PeakWatch : public levelbot::SessionWatch {
public:
    void setPlace(const std::string& place) { place_ = place; }
    void afterFrame() override { look(place_ + ": " + screensUp()); }
    // Between frames: a game ending (its last screenshots written, its scenes freed).
    void look(const std::string& where) {
        const long peak = statusKb("VmHWM");
        if (peak <= peak_kb_) return;
        peak_kb_ = peak;
        where_ = where;
        pictures_kb_ = long(engine::TextureCache::instance().decodedBytes() / 1024);
    }
    const std::string& where() const { return where_; }
    long picturesKb() const { return pictures_kb_; }

private:
    std::string place_, where_ = "launch";
    long peak_kb_ = 0, pictures_kb_ = 0;
};

}  // namespace

int memoryProbe(const std::string& resultFile) {
    PeakWatch watch;
    watch.setPlace("tour");
    if (!menuTour(&watch)) return 3;
    watch.look("tour: its game ending");
    const levelbot::Profile profile = botProfile();
    long firstLevelKb = 0, lastLevelKb = 0;
    for (int level = 0; level < 20; ++level) {
        watch.setPlace("level " + std::to_string(level + 1));
        levelbot::SessionSetup setup = levelSetup(&watch, 0, level, 0);
        setup.map_seconds = 0.2f;
        if (!levelbot::playLevel(setup, profile).problem.empty()) return 4;
        watch.look("level " + std::to_string(level + 1) + ": its game ending");
        lastLevelKb = statusKb("VmRSS");
        if (level == 0) firstLevelKb = lastLevelKb;
    }
    std::ofstream(resultFile) << statusKb("VmHWM") << " " << statusKb("RssFile") << " " << firstLevelKb << " "
                              << lastLevelKb << " " << watch.picturesKb() << " " << watch.where() << "\n";
    std::fflush(nullptr);
    _exit(0);
}

namespace {

void PeakMemory(benchmark::State& state) {
    testing_support::TestEnv env;
    const std::string result = env.dataDir() + "/peak_kb.txt";
    long peak_kb = 0, file_kb = 0, first_kb = 0, last_kb = 0, pictures_kb = 0;
    std::string where;
    for (auto _ : state) {
        if (timeProbe({"--probe=memory", result}) < 0) return state.SkipWithError("the memory probe failed");
        std::ifstream figures(result);
        figures >> peak_kb >> file_kb >> first_kb >> last_kb >> pictures_kb;
        std::getline(figures >> std::ws, where);
    }
    state.counters["files_mb"] = double(file_kb) / 1024.0;
    state.counters["growth_mb"] = double(last_kb - first_kb) / 1024.0;
    state.counters["pictures_mb"] = double(pictures_kb) / 1024.0;
    state.SetLabel("peak at " + where);
    reportGoal(state, double(peak_kb) / 1024.0, 45);
}
BENCHMARK(PeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
