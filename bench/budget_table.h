#pragma once
// The frame-budget table: benchmarks that time the game beside its floor (the bare
// library doing the same work) in one loop report both, and the table printed at the end
// of the run shows each row as a ratio against its floor and its goal.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace budget {

// Times two pieces of work that take turns inside one benchmark loop, so noise from the
// rest of the machine falls on both alike.
class PairedTimer {
public:
    template <class Work>
    void game(Work&& work) {
        game_seconds_ += timed(work);
    }
    template <class Work>
    void floor(Work&& work) {
        floor_seconds_ += timed(work);
    }
    // Sets the counters the table reads: game_us, floor_us (per iteration) and ratio.
    void report(benchmark::State& state, double goal) const;

private:
    template <class Work>
    static double timed(Work& work) {
        auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double game_seconds_ = 0, floor_seconds_ = 0;
};

// Sets the same counters from figures measured some other way (child processes).
void reportFigures(benchmark::State& state, double gameSeconds, double floorSeconds, double goal);

// A figure with no floor, met when it is at most goal (in the row's unit).
void reportGoal(benchmark::State& state, double value, double goal);

// One row of the ratio table: the benchmark's name and what its ratio is measured against.
struct Row {
    std::string benchmark;  // name as registered
    std::string what;
    std::string floor;
};
const std::vector<Row>& rows();

// One row of the goals table: a figure and its unit, and a counter shown beside it.
struct GoalRow {
    std::string benchmark;
    std::string what;
    std::string unit;
    std::string beside;       // a counter of the same run, or empty
    std::string besideWhat;   // what it is, in the unit of the row
};
const std::vector<GoalRow>& goalRows();

}  // namespace budget
