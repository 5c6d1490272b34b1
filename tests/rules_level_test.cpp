// The level's clock, drop cadence, tips, goals and end, as plain rules.
#include <gtest/gtest.h>

#include <climits>

#include "Rules/DropCadence.h"
#include "Rules/GoalCounters.h"
#include "Rules/LevelClock.h"
#include "Rules/LevelEnd.h"
#include "Rules/LevelTips.h"

namespace {

using namespace rules;

TEST(LevelClock, TheLabelShowsTheSecondsBeforeEachTickTakesOneOff) {
    std::vector<int> shown;
    int left = 3;
    // The clock has run out at 0, so a limit of 3 takes three ticks and the label never reaches 0
    // within this loop.
    while (!LevelClock::ranOut(left)) {
        const LevelClock::Tick tick = LevelClock::tick(left);
        shown.push_back(tick.shown);
        left = tick.time_left;
    }
    EXPECT_EQ(shown, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(left, 0);
    // A limit of 0 shows 0 and runs out at once; past 0 the label stays at 0.
    EXPECT_EQ(LevelClock::tick(0).shown, 0);
    // The time left does go below 0 although the label does not, so code that reads it must expect
    // -1.
    EXPECT_EQ(LevelClock::tick(0).time_left, -1);
    EXPECT_EQ(LevelClock::tick(-1).shown, 0);
    // Three seconds plus the add-time prop: 13 shown, 12 left.
    const LevelClock::Tick added = LevelClock::tick(LevelClock::addTime(3, LevelClock::kAddTimeSeconds));
    EXPECT_EQ(added.shown, 13);
    EXPECT_EQ(added.time_left, 12);
}

TEST(LevelClock, ExtremeClocksSaturate) {
    // The sum stops at the largest int instead of wrapping; likewise the next line's tick cannot
    // go below INT_MIN, where subtracting one would overflow.
    EXPECT_EQ(LevelClock::addTime(INT_MAX - 5, 10), INT_MAX);
    EXPECT_EQ(LevelClock::tick(INT_MIN).time_left, INT_MIN);
    EXPECT_EQ(LevelClock::tick(INT_MIN).shown, 0);
    EXPECT_EQ(LevelClock::tick(INT_MAX).shown, INT_MAX);
}

TEST(DropCadence, TheFourthBatchSwitchesToTheSteadyCadenceUnlessTheClockRanOut) {
    struct Case {
        int drops;
        bool time_over;
        DropCadence::Change change;
    };
    // Only the fourth drop changes anything, and the clock decides whether it brings the steady
    // cadence or a stop. Any other count keeps the current cadence, even the ninth with the time
    // over.
    const Case cases[] = {
        {1, false, DropCadence::Change::kKeep},  {3, false, DropCadence::Change::kKeep},
        {4, false, DropCadence::Change::kSteady}, {4, true, DropCadence::Change::kStop},
        {5, false, DropCadence::Change::kKeep},  {9, true, DropCadence::Change::kKeep},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DropCadence::afterDrop(c.drops, c.time_over), c.change) << c.drops << " drops";
    // The starting interval and the drop delay together make up 3.6 s.
    EXPECT_FLOAT_EQ(DropCadence::kAtStart.interval + DropCadence::kDropDelaySeconds, 3.6f);
}

TEST(LevelTips, EachTipHasItsCondition) {
    // Low time: after the tick, under a tenth of the limit.
    EXPECT_FALSE(LevelTips::lowTimeDue(6, 60, true));
    // A tenth of 60 is 6 and the comparison is strict, so 6 seconds left is still too many and 5
    // is the first to count.
    EXPECT_TRUE(LevelTips::lowTimeDue(5, 60, true));
    EXPECT_FALSE(LevelTips::lowTimeDue(5, 60, false)) << "shown once";
    EXPECT_FALSE(LevelTips::lowTimeDue(3, 25, true));
    EXPECT_TRUE(LevelTips::lowTimeDue(2, 25, true)) << "compared with 2.5, not 2";
    EXPECT_TRUE(LevelTips::lowTimeDue(-1, 0, true)) << "a limit of 0 shows it on its only tick";

    struct Box {
        int pieces;
        bool flag;
        int times_played, level;
        bool crowded, busy;
    };
    // The crowded tip needs more than 25 pieces and its flag set; the busy tip needs more than 10
    // pieces and exactly the second start. Neither comes on level 0. The last row meets both
    // conditions, so one tip being due does not rule out the other.
    const Box boxes[] = {
        {26, true, 1, 1, true, false},  {26, true, 1, 0, false, false}, {25, true, 1, 1, false, false},
        {26, false, 1, 1, false, false}, {11, true, 2, 1, false, true},  {10, true, 2, 1, false, false},
        {11, true, 3, 1, false, false},  {11, true, 2, 0, false, false}, {30, true, 2, 4, true, true},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << b.pieces << " pieces, start " << b.times_played << ", level " << b.level);
        EXPECT_EQ(LevelTips::crowdedBoxDue(b.pieces, b.flag, b.level), b.crowded);
        EXPECT_EQ(LevelTips::busyBoxDue(b.pieces, b.times_played, b.level), b.busy);
    }
    // Ties each tip to the index of its prop, so a change in the order of the props has to be
    // matched here.
    EXPECT_EQ(LevelTips::content(Tip::kLowTime).prop_index, 1);
    EXPECT_EQ(LevelTips::content(Tip::kCrowdedBox).prop_index, 2);
    EXPECT_EQ(LevelTips::content(Tip::kBusyBox).prop_index, 0);
}

TEST(LevelEnd, AFullBoxLosesFirstThenGoalsWinThenTheClockLoses) {
    struct Case {
        int pieces;
        bool met;
        int time_left;
        Verdict verdict;
    };
    // The box is full at 45 pieces, and that loses even with the goals met. Met goals in turn beat
    // a clock at 0, so a win on the last second counts.
    const Case cases[] = {
        {45, true, 30, Verdict::kLostBoxFull}, {44, true, 30, Verdict::kWon},
        {44, false, 30, Verdict::kGoOn},       {10, false, 0, Verdict::kLostTimeUp},
        {10, true, 0, Verdict::kWon},          {10, false, -1, Verdict::kLostTimeUp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelEnd::judge(LevelEnd::boxFull(c.pieces), c.met, c.time_left), c.verdict)
            << c.pieces << " pieces, met " << c.met << ", " << c.time_left << " s left";
    // Both parts are needed: the flag must be set and the first number must reach the second, with
    // equality enough. A large surplus, as in 500 against 170, does not make up for a flag that is
    // not set.
    EXPECT_TRUE(LevelEnd::met(true, 170, 170));
    EXPECT_FALSE(LevelEnd::met(true, 169, 170));
    EXPECT_FALSE(LevelEnd::met(false, 500, 170));
}

TEST(LevelEnd, StarsFollowTheShareOfTimeLeft) {
    struct Case {
        int left, limit, stars;
    };
    // The steps are at a fifth and three fifths of the limit, as the win overlay's own test
    // expects of WinLayer::StarCount; the two tables must agree.
    const Case cases[] = {{11, 60, 1}, {12, 60, 2}, {35, 60, 2}, {36, 60, 3}, {0, 60, 1}, {60, 60, 3}, {0, 0, 3}};
    for (const Case& c : cases) EXPECT_EQ(LevelEnd::stars(c.left, c.limit), c.stars) << c.left << " of " << c.limit;
}

TEST(GoalCounters, PiecesCountDownTheGoalsOfTheirKindToZero) {
    // Each pair is a kind and the number wanted. Two goals may share a kind, and a cleared piece
    // then counts for both.
    GoalCounters goals({{4, 2}, {2, 1}, {4, 1}, {0, 3}});
    // The result lists the positions of the goals with that kind, here 0 and 2, not the kinds or
    // the counts.
    EXPECT_EQ(goals.clear(4, 1), (std::vector<int>{0, 2}));
    EXPECT_EQ(goals.left(0), 1);
    EXPECT_EQ(goals.left(2), 0);
    // Goal 2 stood at 0 already and is still reported, so being listed does not mean that a count
    // changed.
    EXPECT_EQ(goals.clear(4, 5), (std::vector<int>{0, 2}));
    EXPECT_EQ(goals.left(0), 0) << "never below 0";
    EXPECT_TRUE(goals.clear(0, 1).empty()) << "a goal of no animal kind never counts";
    goals.clear(2, 1);
    // The first three goals are now at 0, but the one of kind 0 still wants 3 and nothing can
    // lower it.
    EXPECT_FALSE(goals.allMet());
    // A goal that wants nothing is met from the start, and so is an empty list.
    EXPECT_TRUE(GoalCounters({{1, 0}}).allMet());
    EXPECT_TRUE(GoalCounters().allMet());
}

TEST(GoalCounters, ExtremeCountsNeitherWrapNorAskForLess) {
    // Negative requests are taken as 0, so they are met at once and cannot hold up the level.
    GoalCounters goals({{3, INT_MIN}, {3, INT_MAX}, {5, -4}});
    EXPECT_EQ(goals.left(0), 0);
    EXPECT_EQ(goals.left(2), 0);
    goals.clear(3, 1);
    EXPECT_EQ(goals.left(0), 0);
    EXPECT_EQ(goals.left(1), INT_MAX - 1);
    // INT_MAX - 1 are left and one more than that is cleared, so the count stops at 0 rather than
    // at -1.
    goals.clear(3, INT_MAX);
    EXPECT_EQ(goals.left(1), 0);
}

}  // namespace
