#pragma once
// A repeating tick of the level (the drops, the clock) that a stop suspends and a
// restart resumes as it stood: the cadence in force, the runs it had left and the wait
// it still had to its next run. A pause, a tip or the reset prop therefore holds the
// level still without making it any easier or harder than it was.
//
// The tick knows nothing of the scheduler: the screen hands it the wait left when it
// stops the timer and schedules the plan it returns.
#include <optional>

#include "Rules/DropCadence.h"

namespace rules {

class ResumableTick {
public:
    // What to schedule: every interval, runs in all (0: without end), the first run
    // first_in seconds from now.
    struct Plan {
        float interval;
        int runs;
        float first_in;
    };

    // The tick runs at this cadence from now on, its first run one interval away. While
    // stopped nothing is to be scheduled: the restart starts it.
    std::optional<Plan> set(Cadence cadence) {
        cadence_ = cadence;
        runs_done_ = 0;
        in_force_ = true;
        next_in_ = cadence.interval;
        if (stopped_) return std::nullopt;
        return Plan{cadence.interval, cadence.runs, cadence.interval};
    }
    // No cadence runs any more (the clock ran out before the switch).
    void clear() { in_force_ = false; }
    // One run happened; a cadence with a number of runs ends after its last.
    void ran() {
        ++runs_done_;
        if (cadence_.runs != 0 && runs_done_ >= cadence_.runs) in_force_ = false;
    }
    // The timers stop with next_in seconds to wait before the next run (negative: the
    // timer was not scheduled). A second stop keeps what the first one saw.
    void stop(double next_in) {
        if (stopped_) return;
        stopped_ = true;
        if (in_force_) next_in_ = next_in < 0 ? cadence_.interval : float(next_in);
    }
    bool stopped() const { return stopped_; }
    // The restart: the plan that resumes the tick, or nothing when it is running already
    // or no cadence is in force.
    std::optional<Plan> resume() {
        if (!stopped_) return std::nullopt;
        stopped_ = false;
        if (!in_force_) return std::nullopt;
        return Plan{cadence_.interval, cadence_.runs == 0 ? 0 : cadence_.runs - runs_done_, next_in_};
    }

private:
    Cadence cadence_{0.f, 0};
    int runs_done_ = 0;
    bool in_force_ = false;
    bool stopped_ = false;
    float next_in_ = 0.f;
};

}  // namespace rules
