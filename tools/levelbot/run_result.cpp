/*
 * Writes run results as CSV; only their order ties the header's columns to the row's values, so
 * the two must change together.
 */
#include "run_result.h"

#include <cstdio>

namespace levelbot {

std::string csvHeader() {
    return "chapter,level,profile,player,seed,won,stars,score,time_left,loss_cause,chains,longest_run,"
           "goals_met_score,props_used,pauses";
}

std::string csvRow(const RunResult& r) {
    char row[256];
    // Text that outgrows the buffer is cut at 255 characters.
    std::snprintf(row, sizeof row, "%d,%d,%s,%s,%ld,%d,%d,%d,%d,%s,%d,%d,%d,%d,%d", r.chapter, r.level,
                  r.profile.c_str(), r.new_player ? "new" : "returning", r.seed, r.won ? 1 : 0, r.stars, r.score,
                  r.seconds_left, r.loss_cause.c_str(), r.chains, r.longest_run, r.goals_met_score, r.props_used,
                  r.pauses);
    return row;
}

}  // namespace levelbot
