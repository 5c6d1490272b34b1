#include "engine/frame_pacer.h"

#include <time.h>

#include <cmath>

namespace engine {

namespace {
constexpr double kSnap = 0.125;  // of a step
}

int FramePacer::stepsAt(double now) {
    if (!started_ || !(now >= last_)) {
        // First call, or a clock that went back (it does not, but a caller's might).
        started_ = true;
        last_ = now;
        owed_ = 0;
        return 1;
    }
    owed_ += now - last_;
    last_ = now;
    double whole = std::floor(owed_ / step_ + kSnap);
    if (whole > max_steps_) {
        owed_ = 0;
        return max_steps_;
    }
    int steps = whole > 0 ? int(whole) : 0;
    owed_ -= steps * step_;
    return steps;
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

}  // namespace engine
