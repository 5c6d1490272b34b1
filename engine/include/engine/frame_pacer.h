#pragma once
// Game time from the display's calls: the game advances in whole steps of 1/60 s, as
// many as the monotonic clock says have passed since the previous call, whatever the
// display's rate (30, 60, 90, 120 Hz) or a dropped frame. The fraction left over waits
// for the next call. A call within an eighth of a step of a whole number counts that
// number, so a 60 Hz display's jitter does not alternate 0 and 2 steps.
//
// A stall longer than the catch-up cap (a slow first frame, a debugger) is not replayed:
// the game runs at most maxSteps and forgets the rest. A gap the lifecycle explains (the
// app in the background) is skipped with restart().
namespace engine {

class FramePacer {
public:
    explicit FramePacer(double step = 1.0 / 60.0, int maxSteps = 6) : step_(step), max_steps_(maxSteps) {}

    // Steps due at now (seconds of a monotonic clock). The first call after construction
    // or restart() gives one step.
    int stepsAt(double now);
    void restart() { started_ = false; }

    double step() const { return step_; }
    int maxSteps() const { return max_steps_; }

private:
    double step_;
    int max_steps_;
    bool started_ = false;
    double last_ = 0;
    double owed_ = 0;  // time not yet turned into steps, in seconds (may dip below zero)
};

// Seconds of CLOCK_MONOTONIC.
double monotonicSeconds();

}  // namespace engine
