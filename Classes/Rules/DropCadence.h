#pragma once
// When batches fall. The start drops one batch at once and runs the drop tick every
// 3.0 s, five times at most. Each tick shrinks the preview for 0.5 s and drops the
// batch 0.6 s later, so batches fall at 0, 3.6, 6.6 and 9.6 s. When the fourth batch
// has fallen the tick switches to every 4.5 s for good, unless the clock has run out.
// A stop (a pause, a tip, the reset prop) and its restart change none of this: the
// tick resumes the cadence it had (ResumableTick).
namespace rules {

// A repeating timer: every interval seconds, runs times in all (0: without end).
struct Cadence {
    float interval;
    int runs;
};

class DropCadence {
public:
    static constexpr Cadence kAtStart{3.0f, 5};
    static constexpr Cadence kSteady{4.5f, 0};
    static constexpr Cadence kClock{1.0f, 0};
    static constexpr float kPreviewShrinkSeconds = 0.5f;
    static constexpr float kDropDelaySeconds = 0.6f;
    static constexpr int kSwitchAtDrop = 4;

    enum class Change {
        kKeep,    // the drop tick goes on as it is
        kStop,    // stop it: the clock has run out
        kSteady,  // stop it and run it at kSteady
    };
    // What happens to the drop tick once drops batches have fallen.
    static Change afterDrop(int drops, bool time_over) {
        if (drops != kSwitchAtDrop) return Change::kKeep;
        return time_over ? Change::kStop : Change::kSteady;
    }
};

}  // namespace rules
