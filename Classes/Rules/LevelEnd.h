#pragma once
// How a level ends, judged on each clock tick in this order: a box holding more than
// 44 pieces loses (even with every goal met); every goal met with the target score
// reached wins; a clock that has run out loses. A win earns stars by the share of the
// time left: under a fifth 1, under three fifths 2, else 3 (also for 0 of 0).
// A level ends once: after its result no tick, tip or restart judges it again.
namespace rules {

enum class Verdict {
    kGoOn,
    kLostBoxFull,
    kWon,
    kLostTimeUp,
};

class LevelEnd {
public:
    static constexpr int kBoxCapacity = 44;

    static bool boxFull(int pieces) { return pieces > kBoxCapacity; }
    static bool met(bool goals_met, int score, int target_score) { return goals_met && score >= target_score; }
    static Verdict judge(bool box_full, bool met, int time_left) {
        if (box_full) return Verdict::kLostBoxFull;
        if (met) return Verdict::kWon;
        if (time_left <= 0) return Verdict::kLostTimeUp;
        return Verdict::kGoOn;
    }
    static int stars(int time_left, int time_limit) {
        const float share = float(time_left) / float(time_limit);
        if (share < 0.2f) return 1;
        if (share < 0.6f) return 2;
        return 3;
    }
};

}  // namespace rules
