/*
 * Benchmarks leave their figures as named counters on their state, through the report functions
 * here, and a custom reporter picks them up as runs finish and prints them as Markdown tables at
 * the end. The counter names are the contract between the two sides: "value" marks a figure with
 * only a goal, "ratio" one measured against a floor. The two row tables supply the wording and
 * order, joined to the figures by benchmark function name. The same executable also serves as its
 * own child process for probes, which main handles before the benchmark library starts.
 */
#include "budget_table.h"

#include "cold_start.h"

#include <cstdio>
#include <map>

namespace budget {

namespace {

// Google Benchmark's console output, then the table of ratios.
class TableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // A run that ended in an error may have set no counters, so it gets no row.
            if (run.error_occurred) continue;
            if (run.counters.count("value")) {
                // Keyed by the bare function name, without suffixes such as "/iterations:9", so it
                // matches the row tables; a later run of the same function replaces the earlier
                // figures.
                goals_[run.run_name.function_name] = {run.counters.at("value"), run.counters.at("goal")};
                for (const auto& [name, counter] : run.counters) counters_[run.run_name.function_name][name] = counter;
                continue;
            }
            if (run.counters.find("ratio") == run.counters.end()) continue;
            Figures& f = figures_[run.run_name.function_name];
            // at() throws on a missing counter, so whoever sets "ratio" must set the other three
            // too, as reportFigures does.
            f.ratio = run.counters.at("ratio");
            f.goal = run.counters.at("goal");
            f.game_us = run.counters.at("game_us");
            f.floor_us = run.counters.at("floor_us");
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // Comes before the early return, so a run filtered down to goal benchmarks still prints
        // its table.
        printGoals();
        if (figures_.empty()) return;
        std::printf("\n| what | game | floor | ratio | goal |\n|---|---|---|---|---|\n");
        // Walks the rows, not the map, to keep the written order; benchmarks that did not run are
        // left out.
        for (const Row& row : rows()) {
            auto found = figures_.find(row.benchmark);
            if (found == figures_.end()) continue;
            const Figures& f = found->second;
            // The verdict uses the unrounded ratio: 1.304 against 1.3 prints as 1.30 but counts as
            // missed.
            std::printf("| %s | %s | %s: %s | %.2f × | ≤ %.2f × %s |\n", row.what.c_str(), micros(f.game_us).c_str(),
                        row.floor.c_str(), micros(f.floor_us).c_str(), f.ratio, f.goal,
                        f.ratio <= f.goal ? "(met)" : "(missed)");
        }
    }

private:
    void printGoals() const {
        if (goals_.empty()) return;
        std::printf("\n| what | now | goal |\n|---|---|---|\n");
        for (const GoalRow& row : goalRows()) {
            auto found = goals_.find(row.benchmark);
            if (found == goals_.end()) continue;
            auto [value, goal] = found->second;
            const int decimals = row.unit == "calls" ? 0 : 2;
            std::string beside;
            auto run = counters_.find(row.benchmark);
            // The counter beside the figure is optional: if the run did not set it, the row prints
            // without the bracket.
            if (!row.beside.empty() && run != counters_.end() && run->second.count(row.beside)) {
                const auto& counters = run->second;
                char text[96];
                std::snprintf(text, sizeof text, " (%s %.2f %s)", row.besideWhat.c_str(), double(counters.at(row.beside)),
                              row.unit.c_str());
                beside = text;
            }
            std::printf("| %s | %.*f %s%s | ≤ %g %s %s |\n", row.what.c_str(), decimals, value, row.unit.c_str(),
                        beside.c_str(), goal, row.unit.c_str(), value <= goal ? "(met)" : "(missed)");
        }
    }
    struct Figures {
        double ratio = 0, goal = 0, game_us = 0, floor_us = 0;
    };
    static std::string micros(double us) {
        char text[32];
        // From 1000 µs up the figure is shown in milliseconds: 1500 gives "1.50 ms", 999 gives
        // "999.00 µs".
        if (us >= 1000) std::snprintf(text, sizeof text, "%.2f ms", us / 1000);
        else std::snprintf(text, sizeof text, "%.2f µs", us);
        return text;
    }
    std::map<std::string, Figures> figures_;
    std::map<std::string, std::pair<double, double>> goals_;  // value, goal
    std::map<std::string, std::map<std::string, double>> counters_;
};

}  // namespace

void PairedTimer::report(benchmark::State& state, double goal) const {
    double n = double(state.iterations());
    // Without iterations there is no average to take; no counters are set, so the table omits the
    // row.
    if (n <= 0) return;
    reportFigures(state, game_seconds_ / n, floor_seconds_ / n, goal);
}

void reportFigures(benchmark::State& state, double gameSeconds, double floorSeconds, double goal) {
    // Seconds in, microseconds out: 0.24 s against a floor of 0.2 s gives 240000, 200000 and a
    // ratio of 1.2.
    state.counters["game_us"] = gameSeconds * 1e6;
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["ratio"] = floorSeconds > 0 ? gameSeconds / floorSeconds : 0;
    state.counters["goal"] = goal;
}

void reportGoal(benchmark::State& state, double value, double goal) {
    state.counters["value"] = value;
    state.counters["goal"] = goal;
}

const std::vector<GoalRow>& goalRows() {
    // The first field must equal the benchmark's function name, or its row silently disappears.
    // The unit is only a label, so the benchmark must report in it already; "calls" also drops the
    // decimals.
    static const std::vector<GoalRow> table = {
        {"WorstFrame", "worst game-thread frame over the bot's levels and a tour of every screen, launches aside",
         "ms", "", ""},
        {"DiskSyncs", "fsync/fdatasync on the game thread from launch to the end of a won level", "calls",
         "helper_syncs", "other threads:"},
        {"BoardFrameGlesBesideSoftware", "GL ES draw calls in a level frame with 44 pieces and a chain held", "calls",
         "texture_binds", "texture binds:"},
        {"GlesShareScreenshot", "game-thread cost of a share screenshot on GL ES, at its screenshot point", "ms",
         "helper_cpu_ms", "then helper thread CPU"},
        {"PeakMemory", "peak RSS over launch, every screen and 20 levels", "MB", "files_mb",
         "of it pages mapped from the libraries' files:"},
    };
    return table;
}

const std::vector<Row>& rows() {
    static const std::vector<Row> table = {
        {"LevelUpdateAwake", "level update, every piece awake", "bare Box2D step"},
        {"LevelFrameAwake", "whole frame, not rasterised, pieces awake", "bare Box2D step"},
        {"LevelFrameAtRest", "whole frame, not rasterised, pieces at rest", "bare Box2D step"},
        {"LevelFrameRasterised", "frame rasterised 640 × 960", "bare SDL draw of the same sprites"},
        {"ShareScreenshot", "screenshot on entering a screen, game thread", "rasterise, read back, hand over"},
        {"ColdStart", "cold start through the title and both maps to the tutorial's first frame, screenshots written",
         "bare program decoding, drawing and writing the same pictures"},
    };
    return table;
}

}  // namespace budget

int main(int argc, char** argv) {
    // Must precede Initialize and the argument check, which would reject the probe's arguments as
    // unrecognised.
    int probe = budget::runProbe(argc, argv);
    // Zero is a successful probe's exit status, so only a negative result goes on to the
    // benchmarks.
    if (probe >= 0) return probe;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    budget::TableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
