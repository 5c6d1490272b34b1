#pragma once
// The level's clearing goals: how many pieces of each goal's kind are still to clear.
// A cleared piece counts down every goal of its kind, never below 0; a goal whose kind
// names no animal (kind 0) never counts down. A count below 0 in the level file asks
// for nothing and starts at 0. Counting saturates: no count wraps.
#include <cstddef>
#include <vector>

namespace rules {

class GoalCounters {
public:
    struct Goal {
        int kind;  // 1..6, or 0 for a kind name that is no animal
        int left;
    };

    GoalCounters() = default;
    explicit GoalCounters(std::vector<Goal> goals);

    // Counts n cleared pieces of kind; the indexes of the goals it counted.
    std::vector<int> clear(int kind, int n);
    bool allMet() const;
    int left(int index) const { return goals_[std::size_t(index)].left; }
    int size() const { return int(goals_.size()); }

private:
    std::vector<Goal> goals_;
};

}  // namespace rules
