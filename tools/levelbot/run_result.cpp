#include "run_result.h"

#include <cstdio>

namespace levelbot {

std::string csvHeader() {
    return "chapter,level,profile,seed,won,stars,score,time_left,loss_cause,chains,longest_run";
}

std::string csvRow(const RunResult& r) {
    char row[256];
    std::snprintf(row, sizeof row, "%d,%d,%s,%ld,%d,%d,%d,%d,%s,%d,%d", r.chapter, r.level, r.profile.c_str(), r.seed,
                  r.won ? 1 : 0, r.stars, r.score, r.seconds_left, r.loss_cause.c_str(), r.chains, r.longest_run);
    return row;
}

}  // namespace levelbot
