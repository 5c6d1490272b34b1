#pragma once
// What one bot run of one level gives: one line of the sweep's table.
#include <string>

namespace levelbot {

struct RunResult {
    int chapter = 0;  // 1..5, as players count them
    int level = 0;    // 1..20
    std::string profile;
    bool new_player = false;
    long seed = 0;
    bool won = false;
    int stars = 0;              // as recorded for the level; 0 when lost
    int score = 0;              // as the result overlay shows it
    int seconds_left = 0;       // likewise
    std::string loss_cause;     // "time", "box" (more than 44 pieces) or empty for a win
    int chains = 0;             // chains drawn
    int longest_run = 0;        // pieces in the longest chain linked (each chain is of one kind)
    int goals_met_score = -1;   // the score as the last goal was met; -1 if never
    int props_used = 0;
    int pauses = 0;
    long frames = 0;            // frames from the level's start to its result (not in the CSV)
    std::string problem;        // why the run could not be played; empty when it was
};

// The CSV header and one row in its order; a run with a problem has no row.
std::string csvHeader();
std::string csvRow(const RunResult& result);

}  // namespace levelbot
