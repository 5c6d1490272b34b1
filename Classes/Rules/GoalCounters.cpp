/*
 * Keeps goal counts at zero or above from construction on, so allMet can compare with zero
 * exactly.
 */
#include "Rules/GoalCounters.h"

#include "Rules/Saturating.h"

namespace rules {

GoalCounters::GoalCounters(std::vector<Goal> goals) : goals_(std::move(goals)) {
    for (Goal& goal : goals_)
        if (goal.left < 0) goal.left = 0;
}

std::vector<int> GoalCounters::clear(int kind, int n) {
    std::vector<int> counted;
    for (size_t i = 0; i < goals_.size(); ++i) {
        // A kind 0 goal with a positive count therefore keeps allMet false.
        if (goals_[i].kind == 0 || goals_[i].kind != kind) continue;
        const int left = saturatingSub(goals_[i].left, n);
        goals_[i].left = left < 0 ? 0 : left;
        // A matching goal already at 0 is reported too.
        counted.push_back(int(i));
    }
    return counted;
}

bool GoalCounters::allMet() const {
    for (const Goal& goal : goals_)
        if (goal.left != 0) return false;
    return true;
}

}  // namespace rules
