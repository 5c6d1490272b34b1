#pragma once
// One level from its start to its one result, without a screen: the score, the clock,
// the goals, the batches drawn and dropped, the pieces in the box, and the end.
//
// The level screen asks the round and applies what it answers: it draws the nodes,
// writes the store, shows the tips and opens the overlays. A clock tick goes, in this
// order:
//   1. tickClock   the label shows the seconds before the tick; one second goes;
//                  the low-time tip may be due
//   2. checkBox    the two box tips may be due; the box is full past 44 pieces
//   3. judge       full box loses, goals and score met wins, no time left loses
// After end() nothing is judged again: every later tick is ignored.
#include <vector>

#include "Rules/ChainRules.h"
#include "Rules/DropCadence.h"
#include "Rules/GoalCounters.h"
#include "Rules/LevelEnd.h"

namespace rules {

class Round {
public:
    struct ClockTick {
        int shown;          // what the clock label shows on this tick
        bool low_time_tip;  // the low-time tip is due
    };
    struct BoxCheck {
        bool crowded_tip;  // the reset prop's tip is due
        bool busy_tip;     // the bomb prop's tip is due
        bool full;         // the level is lost on this tick
    };

    Round() = default;
    Round(int level_index, int time_limit, int target_score, GoalCounters goals);

    // Batches and drops. The index of the batch to draw next, counting it as drawn.
    int drawBatch() { return batch_count_++; }
    // A batch has fallen: what becomes of the drop tick.
    DropCadence::Change batchDropped();
    void piecePlaced() { ++pieces_; }
    void pieceRemoved() { --pieces_; }

    // The start happens once, before any batch is drawn; the timers run only between
    // the start and the end.
    bool mayStart() const { return !ended_ && batch_count_ == 0; }
    bool timersMayRun() const { return !ended_ && batch_count_ != 0; }

    // Chains and props.
    // Cuts a released chain (the kinds of its pieces, in order) into runs and scores them.
    std::vector<Run> release(const std::vector<int>& kinds);
    void addRunPoints(int run_length);
    // Counts n cleared pieces of kind against the goals; the goals it counted.
    std::vector<int> cleared(int kind, int n) { return goals_.clear(kind, n); }
    void addTime();

    // The clock tick, in the order above.
    ClockTick tickClock(bool low_time_unshown);
    BoxCheck checkBox(bool crowded_unshown, int times_played) const;
    Verdict judge(bool box_full);
    // Every goal met and the target score reached.
    bool met() const;

    // Marks the round as ended; false when it had ended already.
    bool end();
    // A win's rating by the share of the time left.
    int stars() const { return LevelEnd::stars(time_left_, time_limit_); }

    int levelIndex() const { return level_index_; }
    int score() const { return score_; }
    int targetScore() const { return target_score_; }
    int timeLeft() const { return time_left_; }
    int timeLimit() const { return time_limit_; }
    int dropCount() const { return drop_count_; }
    int batchCount() const { return batch_count_; }
    int pieces() const { return pieces_; }
    bool timeOver() const { return time_over_; }
    bool ended() const { return ended_; }
    const GoalCounters& goals() const { return goals_; }

    // For tests and tools that set up a round part-way through.
    void setScore(int score) { score_ = score; }
    void setTimeLeft(int seconds) { time_left_ = seconds; }
    void setTimeOver() { time_over_ = true; }

private:
    int level_index_ = 0;
    int time_limit_ = 0;
    int target_score_ = 0;
    GoalCounters goals_;

    int score_ = 0;
    int time_left_ = 0;
    int drop_count_ = 0;
    int batch_count_ = 0;
    int pieces_ = 0;
    bool time_over_ = false;
    bool ended_ = false;
};

}  // namespace rules
