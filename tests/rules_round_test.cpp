// A level as the round plays it, without a screen: what each clock tick shows, which
// tips fall due and what it decides, and how chains, clears, drops and the end count.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "Rules/Round.h"

namespace {

using rules::GoalCounters;
using rules::Round;
using rules::Verdict;

// One tick as a letter: '.' goes on, 'B' box full, 'W' won, 'T' time up; then the tips
// due on it: 'l' low time, 'c' crowded box, 'b' busy box.
std::string tickText(const Round::ClockTick& tick, const Round::BoxCheck& box, Verdict verdict) {
    std::string text = std::to_string(tick.shown);
    switch (verdict) {
    case Verdict::kGoOn: text += '.'; break;
    case Verdict::kLostBoxFull: text += 'B'; break;
    case Verdict::kWon: text += 'W'; break;
    case Verdict::kLostTimeUp: text += 'T'; break;
    }
    if (tick.low_time_tip) text += 'l';
    if (box.crowded_tip) text += 'c';
    if (box.busy_tip) text += 'b';
    return text;
}

// The defaults make an undecided level: 60 seconds, a target of 100 that a score of 0 misses, and
// index 1, because index 0 is a chapter's first level, where the crowded tip stays away. An empty
// goal list leaves the score alone to decide.
struct Level {
    int level_index = 1;
    int limit = 60;
    int target = 100;
    std::vector<GoalCounters::Goal> goals;
};

// Ticks the round until it is decided or max_ticks have gone, with the hint flags as
// given (a tip that shows clears its flag, as the screen's store would); each tick as
// tickText writes it.
std::vector<std::string> play(Round& round, int max_ticks, bool low_time_unshown = false, bool crowded_unshown = false,
                              int times_played = 1) {
    // The flags are copies, so each call starts from its own arguments, while the round carries on
    // from the tick it reached. That is how one test can read "60." from one call and "59." from
    // the next.
    std::vector<std::string> ticks;
    while (!round.ended() && int(ticks.size()) < max_ticks) {
        // The order matters: the clock moves first, the box is then checked, and the verdict needs
        // both the new time and box.full.
        const Round::ClockTick tick = round.tickClock(low_time_unshown);
        const Round::BoxCheck box = round.checkBox(crowded_unshown, times_played);
        const Verdict verdict = round.judge(box.full);
        low_time_unshown = low_time_unshown && !tick.low_time_tip;
        crowded_unshown = crowded_unshown && !box.crowded_tip;
        // Busy tips belong to the second start, so moving the count on to 3 keeps the tip from
        // falling due again on later ticks, as if the screen had stored it.
        if (box.busy_tip) times_played = 3;
        // Judging only reports. Ending the round here is what makes ended() true and stops the
        // loop.
        if (verdict != Verdict::kGoOn) round.end();
        ticks.push_back(tickText(tick, box, verdict));
    }
    return ticks;
}

// Pieces go in one by one through piecePlaced, the same count that checkBox reads, so a row can
// start with a box as full as it likes.
Round roundOf(const Level& level, int pieces = 0) {
    Round round(level.level_index, level.limit, level.target, GoalCounters(level.goals));
    for (int i = 0; i < pieces; ++i) round.piecePlaced();
    return round;
}

TEST(Round, EachTickShowsTheClockOffersItsTipsAndJudgesInOrder) {
    struct Case {
        const char* what;
        Level level;
        int pieces;
        int score;
        bool low_time_unshown, crowded_unshown;
        int times_played;
        std::vector<std::string> ticks;
    };
    // A limit of 3 shows 3, 2, 1 and is lost on the tick that shows 1, because that tick leaves 0.
    // Two rows fix which verdict goes first: 45 pieces with everything met still give B, so a full
    // box beats a win, and a limit of 0 with nothing to reach gives W, so a win beats the time
    // running out.
    const std::vector<Case> cases = {
        {"the clock runs out", {1, 3, 100, {}}, 0, 0, false, false, 1, {"3.", "2.", "1T"}},
        {"the low-time tip on the last tick", {1, 3, 100, {}}, 0, 0, true, false, 1, {"3.", "2.", "1Tl"}},
        {"a limit of 0 is judged on its first tick", {1, 0, 100, {}}, 0, 0, false, false, 1, {"0T"}},
        {"a limit of 0 with nothing to reach wins", {1, 0, 0, {}}, 0, 0, false, false, 1, {"0W"}},
        {"met goals win at the first tick", {1, 60, 100, {{2, 0}}}, 0, 100, false, false, 1, {"60W"}},
        {"a score without its goals goes on", {1, 2, 100, {{2, 1}}}, 0, 500, false, false, 1, {"2.", "1T"}},
        {"45 pieces lose though all is met", {1, 60, 0, {}}, 45, 0, false, false, 1, {"60B"}},
        {"44 pieces do not", {1, 60, 0, {}}, 44, 0, false, false, 1, {"60W"}},
        {"26 pieces: the crowded tip, once", {1, 3, 100, {}}, 26, 0, false, true, 1, {"3.c", "2.", "1T"}},
        {"26 pieces on a chapter's first level", {0, 2, 100, {}}, 26, 0, false, true, 1, {"2.", "1T"}},
        {"11 pieces on the second start: the busy tip", {1, 2, 100, {}}, 11, 0, false, false, 2, {"2.b", "1T"}},
        {"26 pieces on the second start: both box tips", {1, 1, 100, {}}, 26, 0, false, true, 2, {"1Tcb"}},
        {"a tip and the win share a tick", {1, 60, 0, {}}, 26, 0, false, true, 1, {"60Wc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Round round = roundOf(c.level, c.pieces);
        round.setScore(c.score);
        // No row needs anywhere near 100 ticks, so the cap matters only if a round fails to
        // decide: it then gives a list that differs instead of looping for good.
        EXPECT_EQ(play(round, 100, c.low_time_unshown, c.crowded_unshown, c.times_played), c.ticks);
    }
}

TEST(Round, TheLowTimeTipFallsDueOnTheTickThatLeavesUnderATenth) {
    Round round = roundOf({1, 60, 100, {}});
    const std::vector<std::string> ticks = play(round, 60, true);
    ASSERT_EQ(ticks.size(), 60u);
    // Entry i shows 60 - i and leaves 59 - i. Entry 53 therefore leaves 6, exactly a tenth of 60,
    // and the rule asks for less than a tenth.
    EXPECT_EQ(ticks[53], "7.") << "6 left is not under 6";
    EXPECT_EQ(ticks[54], "6.l") << "5 left, 55 ticks after the start";
    EXPECT_EQ(ticks[55], "5.") << "once";
    EXPECT_EQ(ticks[59], "1T");
}

TEST(Round, AClearThatMeetsTheLastGoalWinsOnTheNextTick) {
    // Each goal is a kind and a count: three of kind 2 and one of kind 5. The target of 30 equals
    // what one run of three scores.
    Round round = roundOf({1, 60, 30, {{2, 3}, {5, 1}}});
    EXPECT_EQ(play(round, 1), (std::vector<std::string>{"60."}));
    // A chain of two cats (5) then three deer (2): the cats stay, the deer score and clear.
    const std::vector<rules::Run> runs = round.release({5, 5, 2, 2, 2});
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_FALSE(runs[0].clears());
    EXPECT_TRUE(runs[1].clears());
    EXPECT_EQ(round.score(), 30);
    // Scoring and goal counting are separate steps: release has already added the 30, and cleared
    // now counts the three deer. The 0 it returns is the place of the kind 2 goal in the level's
    // list.
    EXPECT_EQ(round.cleared(2, 3), (std::vector<int>{0}));
    EXPECT_FALSE(round.met()) << "the cat goal is open";
    EXPECT_EQ(play(round, 1), (std::vector<std::string>{"59."}));
    round.cleared(5, 1);
    EXPECT_TRUE(round.met());
    // Meeting the last goal decides nothing by itself; the verdict comes with the next tick, the
    // third, which shows 58. It leaves 57 of 60, well inside the range for three stars.
    EXPECT_EQ(play(round, 5), (std::vector<std::string>{"58W"}));
    EXPECT_EQ(round.stars(), 3);
}

TEST(Round, ChainsScoreRunByRunAndSaturate) {
    struct Case {
        std::vector<int> kinds;
        int score;
    };
    // A run of two scores nothing, so 1 1 2 2 2 gives only the 30 of its last three. Equal kinds
    // on either side of another stay separate runs: 1 1 1 2 1 1 1 is 30 + 30, not a run of six.
    const Case cases[] = {
        {{1, 1, 2, 2, 2}, 30}, {{1, 1, 1, 2, 1, 1, 1}, 60}, {{3, 3, 3, 3}, 80},
        {{4, 4, 4, 4, 4}, 200}, {{6, 6, 6, 6, 6, 6, 6}, 300}, {{1, 2, 1, 2}, 0}, {{}, 0},
    };
    for (const Case& c : cases) {
        Round round = roundOf({});
        round.release(c.kinds);
        EXPECT_EQ(round.score(), c.score) << testing::PrintToString(c.kinds);
    }
    Round full = roundOf({});
    // Only 10 points of room are left and the run is worth 30, so a plain int addition would
    // overflow. The score has to stop at INT_MAX.
    full.setScore(INT_MAX - 10);
    full.release({1, 1, 1});
    EXPECT_EQ(full.score(), INT_MAX);
}

TEST(Round, AddTimeIsShownOnTheTickItCallsAtOnce) {
    Round round = roundOf({1, 60, 100, {}});
    round.setTimeLeft(3);
    round.addTime();
    const Round::ClockTick tick = round.tickClock(false);
    // 3 seconds left and 10 added make 13. The tick shows that value before taking its own second,
    // which leaves 12.
    EXPECT_EQ(tick.shown, 13);
    EXPECT_EQ(round.timeLeft(), 12);
}

TEST(Round, StarsRateTheShareOfTheTimeLeft) {
    struct Case {
        int left, limit, stars;
    };
    // The rows sit on both sides of each step: 12 of 60, a fifth, earns the second star and 36 of
    // 60, three fifths, the third. With a limit of 0 there is no share to divide out, yet 0 left
    // still rates 3 and -1 left rates 1.
    const Case cases[] = {{11, 60, 1}, {12, 60, 2}, {35, 60, 2}, {36, 60, 3}, {0, 60, 1}, {-1, 0, 1}, {0, 0, 3}};
    for (const Case& c : cases) {
        Round round = roundOf({1, c.limit, 0, {}});
        round.setTimeLeft(c.left);
        EXPECT_EQ(round.stars(), c.stars) << c.left << " of " << c.limit;
    }
}

TEST(Round, TheStartTheDropsAndTheEndHappenOnce) {
    Round round = roundOf({});
    EXPECT_TRUE(round.mayStart());
    EXPECT_FALSE(round.timersMayRun()) << "not before the start";
    // Drawing is what starts the round: between the two pairs of checks nothing else is called.
    // The batches are numbered from 0.
    EXPECT_EQ(round.drawBatch(), 0);
    EXPECT_EQ(round.drawBatch(), 1);
    EXPECT_FALSE(round.mayStart());
    EXPECT_TRUE(round.timersMayRun());
    using Change = rules::DropCadence::Change;
    std::vector<Change> changes;
    for (int i = 0; i < 5; ++i) changes.push_back(round.batchDropped());
    // Only the fourth batch changes the cadence; the fifth is back to kKeep, so a caller acting on
    // kSteady does so once.
    EXPECT_EQ(changes, (std::vector<Change>{Change::kKeep, Change::kKeep, Change::kKeep, Change::kSteady, Change::kKeep}));
    // Only the first call returns true, so work tied to the end can hang on the result without
    // running twice.
    EXPECT_TRUE(round.end());
    EXPECT_FALSE(round.end());
    EXPECT_FALSE(round.timersMayRun());
    EXPECT_FALSE(round.mayStart());

    // The clock run out before the fourth batch: the drop tick stops there.
    Round late = roundOf({1, 1, 100, {}});
    EXPECT_EQ(play(late, 5), (std::vector<std::string>{"1T"}));
    EXPECT_TRUE(late.timeOver());
    for (int i = 0; i < 3; ++i) late.batchDropped();
    EXPECT_EQ(late.batchDropped(), Change::kStop);
}

TEST(Round, PiecesCountedInAndOutDecideTheBox) {
    // 46 is one above the limit of 45, which shows that full means 45 or more and not exactly 45.
    // One removal would still leave a full box, so it takes two to get to 44.
    Round round = roundOf({1, 60, 0, {}}, 46);
    EXPECT_TRUE(round.checkBox(false, 1).full);
    round.pieceRemoved();
    round.pieceRemoved();
    EXPECT_EQ(round.pieces(), 44);
    EXPECT_FALSE(round.checkBox(false, 1).full);
}

}  // namespace
