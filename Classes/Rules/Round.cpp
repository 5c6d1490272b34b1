/*
 * Keeps one level's counters and passes them to the rule classes, which decide; the answers are
 * stored back here. The clock tick has to lower the time before judge reads it, and judge leaves
 * the flag that batchDropped reads later.
 */
#include "Rules/Round.h"

#include "Rules/LevelClock.h"
#include "Rules/LevelTips.h"
#include "Rules/Saturating.h"

namespace rules {

Round::Round(int level_index, int time_limit, int target_score, GoalCounters goals)
    : level_index_(level_index),
      time_limit_(time_limit),
      target_score_(target_score),
      goals_(std::move(goals)),
      time_left_(time_limit) {}

DropCadence::Change Round::batchDropped() {
    ++drop_count_;
    // The count is raised first, so the fourth call passes 4 and triggers the switch.
    return DropCadence::afterDrop(drop_count_, time_over_);
}

std::vector<Run> Round::release(const std::vector<int>& kinds) {
    std::vector<Run> runs = ChainRules::cut(kinds);
    for (const Run& run : runs) addRunPoints(run.length());
    return runs;
}

void Round::addRunPoints(int run_length) { score_ = saturatingAdd(score_, ChainRules::pointsFor(run_length)); }

void Round::addTime() { time_left_ = LevelClock::addTime(time_left_, LevelClock::kAddTimeSeconds); }

Round::ClockTick Round::tickClock(bool low_time_unshown) {
    const LevelClock::Tick tick = LevelClock::tick(time_left_);
    time_left_ = tick.time_left;
    // Tests the lowered time: with a limit of 60, the tick from 7 to 6 is not due, the tick from 6
    // to 5 is.
    return ClockTick{tick.shown, LevelTips::lowTimeDue(time_left_, time_limit_, low_time_unshown)};
}

Round::BoxCheck Round::checkBox(bool crowded_unshown, int times_played) const {
    return BoxCheck{LevelTips::crowdedBoxDue(pieces_, crowded_unshown, level_index_),
                    LevelTips::busyBoxDue(pieces_, times_played, level_index_), LevelEnd::boxFull(pieces_)};
}

bool Round::met() const { return LevelEnd::met(goals_.allMet(), score_, target_score_); }

Verdict Round::judge(bool box_full) {
    const Verdict verdict = LevelEnd::judge(box_full, !box_full && met(), time_left_);
    // Set on a time loss only, so a fourth batch landing afterwards yields kStop instead of
    // kSteady.
    if (verdict == Verdict::kLostTimeUp) time_over_ = true;
    return verdict;
}

bool Round::end() {
    if (ended_) return false;
    ended_ = true;
    return true;
}

}  // namespace rules
