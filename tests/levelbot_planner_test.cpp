// The bot's chain planner on hand-placed boards: what it links, what it keeps clear of,
// and which chain it prefers.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "path_planner.h"

namespace {

using levelbot::GoalLeft;
using levelbot::Plan;
using levelbot::PlannerRules;
using levelbot::SeenPiece;

constexpr int kPander = 1, kDeer = 2;
constexpr float kPieceRadius = 37.121f;  // a piece the finger enters is linked
constexpr float kLinkDistance = 120.f;   // the game's reach from one linked piece to the next

SeenPiece piece(int kind, float x, float y, bool resting = true, bool stone = false) {
    SeenPiece p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.resting = resting;
    p.stone = stone;
    return p;
}

float distanceToSegment(const SeenPiece& p, const SeenPiece& a, const SeenPiece& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
    const float t = length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.f, 1.f) : 0.f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// What the game would make of the stroke: every piece a finger from centre to centre
// enters is linked, so the plan must enter none but its own, each within reach.
void expectDrawable(const std::vector<SeenPiece>& board, const Plan& plan) {
    std::set<size_t> members(plan.pieces.begin(), plan.pieces.end());
    ASSERT_EQ(members.size(), plan.pieces.size()) << "a piece planned twice";
    for (size_t i = 0; i < plan.pieces.size(); ++i) {
        const SeenPiece& p = board[plan.pieces[i]];
        EXPECT_EQ(p.kind, plan.kind);
        EXPECT_TRUE(p.resting);
        if (i == 0) continue;
        const SeenPiece& before = board[plan.pieces[i - 1]];
        EXPECT_LE(std::hypot(p.x - before.x, p.y - before.y), kLinkDistance);
        for (size_t k = 0; k < board.size(); ++k) {
            if (members.count(k)) continue;
            EXPECT_GT(distanceToSegment(board[k], before, p), kPieceRadius) << "the stroke " << i << " crosses piece " << k;
        }
    }
}

TEST(LevelBotPlanner, RoutesAroundAPieceInTheWayAndNeverLinksMovingOnes) {
    // Two pandas side by side with a falling deer between them: the stroke goes over the
    // third panda instead. A fourth panda is still falling and is not taken.
    const std::vector<SeenPiece> board = {
        piece(kPander, 100, 100), piece(kPander, 200, 100), piece(kPander, 150, 180),
        piece(kDeer, 150, 100, false), piece(kPander, 250, 170, false),
    };
    const Plan plan = levelbot::planChain(board, {}, PlannerRules());
    ASSERT_EQ(plan.length(), 3u);
    EXPECT_EQ(board[plan.pieces[1]].y, 180);  // the detour is the middle of the chain
    expectDrawable(board, plan);
}

TEST(LevelBotPlanner, FindsTheLongRunThroughATangle) {
    // Seven pandas in a zigzag among deer: the only way through all of them is the zigzag
    // itself; the deer make a run of three elsewhere.
    std::vector<SeenPiece> board;
    for (int i = 0; i < 7; ++i) board.push_back(piece(kPander, 100 + 75.f * float(i), i % 2 ? 165.f : 90.f));
    for (int i = 0; i < 3; ++i) board.push_back(piece(kDeer, 100 + 75.f * float(i), 330));
    const Plan plan = levelbot::planChain(board, {}, PlannerRules());
    EXPECT_EQ(plan.kind, kPander);
    EXPECT_EQ(plan.length(), 7u);
    expectDrawable(board, plan);

    PlannerRules shallow;
    shallow.max_length = 4;  // a player who plans four ahead draws four
    EXPECT_EQ(levelbot::planChain(board, {}, shallow).length(), 4u);
}

TEST(LevelBotPlanner, PrefersAnOpenGoalThenTheLongerRun) {
    // Five pandas in a row and three deer in a row (stones count: the run turns them back).
    std::vector<SeenPiece> board;
    for (int i = 0; i < 5; ++i) board.push_back(piece(kPander, 100 + 75.f * float(i), 100));
    for (int i = 0; i < 3; ++i) board.push_back(piece(kDeer, 100 + 75.f * float(i), 300, true, i == 1));
    struct Case {
        std::vector<GoalLeft> goals;
        int kind;
        size_t length;
    } cases[] = {
        {{}, kPander, 5},                             // no goals: the score, the longer run
        {{{kDeer, 4}}, kDeer, 3},                     // the open goal comes first
        {{{kDeer, 0}, {kPander, 0}}, kPander, 5},     // every goal met: the score again
        {{{kDeer, 2}, {kPander, 1}}, kPander, 5},     // two open goals: the longer run of them
        {{{4, 9}}, kPander, 5},                       // a goal of a kind not on the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "expecting kind " << c.kind);
        const Plan plan = levelbot::planChain(board, c.goals, PlannerRules());
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.length(), c.length);
        expectDrawable(board, plan);
    }
}

TEST(LevelBotPlanner, APatientPlayerPutsTheEffectBeforeTheGoal) {
    // Five pandas, four deer and three chickens in rows; the goal asks for chickens.
    constexpr int kChicken = 6;
    std::vector<SeenPiece> board;
    for (int i = 0; i < 5; ++i) board.push_back(piece(kPander, 100 + 75.f * float(i), 100));
    for (int i = 0; i < 4; ++i) board.push_back(piece(kDeer, 100 + 75.f * float(i), 300));
    for (int i = 0; i < 3; ++i) board.push_back(piece(kChicken, 100 + 75.f * float(i), 500));
    PlannerRules patient;
    patient.long_runs_first = true;
    struct Case {
        std::vector<GoalLeft> goals;
        int greedy_kind, patient_kind;
    } cases[] = {
        {{{kChicken, 6}}, kChicken, kPander},       // the big explosion before the goal's three
        {{{kChicken, 6}, {kDeer, 2}}, kDeer, kPander},
        {{{kPander, 0}, {kDeer, 2}}, kDeer, kPander},  // a met goal's kind still makes the explosion
    };
    for (const Case& c : cases) {
        EXPECT_EQ(levelbot::planChain(board, c.goals, PlannerRules()).kind, c.greedy_kind);
        const Plan plan = levelbot::planChain(board, c.goals, patient);
        EXPECT_EQ(plan.kind, c.patient_kind);
        expectDrawable(board, plan);
    }
    // Without a five, the four (lightning) before the goal's three.
    board.erase(board.begin(), board.begin() + 5);
    EXPECT_EQ(levelbot::planChain(board, {{kChicken, 6}}, patient).kind, kDeer);
    EXPECT_EQ(levelbot::planChain(board, {{kChicken, 6}}, PlannerRules()).kind, kChicken);
}

TEST(LevelBotPlanner, PlansNothingWithoutARunOfThree) {
    const std::vector<SeenPiece> board = {
        piece(kPander, 100, 100), piece(kPander, 175, 100), piece(kDeer, 250, 100),
        piece(kPander, 400, 100),  // out of reach of the other two
    };
    EXPECT_TRUE(levelbot::planChain(board, {}, PlannerRules()).empty());
    EXPECT_TRUE(levelbot::planChain({}, {{kPander, 3}}, PlannerRules()).empty());
}

TEST(LevelBotPlanner, EveryPlanOnCrowdedRandomBoardsCanBeDrawnAsPlanned) {
    // Boxes as crowded as a level gets: a loose pile of 38 resting pieces, and six more
    // falling anywhere over it (overlapping the pile, as falling ones do).
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-12, 12), x(80, 560), y(80, 650);
    int planned = 0;
    for (int round = 0; round < 200; ++round) {
        std::vector<SeenPiece> board;
        for (int i = 0; i < 38; ++i)
            board.push_back(piece(1 + int(random() % 6), 90 + 76.f * float(i % 7) + jitter(random),
                                  90 + 70.f * float(i / 7) + jitter(random)));
        for (int i = 0; i < 6; ++i) board.push_back(piece(1 + int(random() % 6), x(random), y(random), false));
        const Plan plan = levelbot::planChain(board, {{kDeer, 5}}, PlannerRules());
        if (plan.empty()) continue;
        ++planned;
        SCOPED_TRACE(testing::Message() << "round " << round);
        EXPECT_GE(plan.length(), 3u);
        expectDrawable(board, plan);
    }
    EXPECT_GT(planned, 100);  // the check above ran on real plans
}

}  // namespace
