#pragma once
// Chooses the next chain to draw from what is on the board.
//
// A finger links every piece it crosses, so a planned chain is a run of pieces of one
// kind, each within reach of the one before, such that the straight stroke from centre
// to centre crosses no other piece (stones of the kind count: the run turns them back).
// Only resting pieces are linked; every piece, resting or not, is kept clear of.
//
// Preference, in this order:
//   1. a kind whose goal is still open (its counter does not read OK), while any is;
//   2. the longest run (four strikes lightning, five or more a big explosion);
//   3. otherwise the run that scores most, which is again the longest;
//   ties: more of the goal still to clear, then the lower run, then the kind number.
// With long_runs_first the effect comes before the goal: a run of five or more, then
// a four, then a three, each an open goal's kind first.
// Runs shorter than three score nothing and are never planned.
#include <cstddef>
#include <vector>

#include "seen_piece.h"

namespace levelbot {

struct PlannerRules {
    float link_reach = 112.f;  // centre to centre; the game links up to 120, pieces shift a little
    float clearance = 41.f;    // the stroke stays this far from every other centre (a piece's radius is 37.1)
    int max_length = 12;       // planning depth: the longest run looked for
    long search_budget = 20000;  // steps of the search per decision
    bool long_runs_first = false;  // the effect before the goal (a patient player)
};

struct GoalLeft {
    int kind = 0;  // 1..6
    int left = 0;  // 0 once the counter reads OK
};

struct Plan {
    std::vector<size_t> pieces;  // indices into the board, in drawing order
    int kind = 0;
    bool for_goal = false;
    size_t length() const { return pieces.size(); }
    bool empty() const { return pieces.empty(); }
};

// The chain to draw next; empty when no run of three can be drawn.
Plan planChain(const std::vector<SeenPiece>& board, const std::vector<GoalLeft>& goals, const PlannerRules& rules);

// Whether the stroke from a to b stays clear of every piece but the two (indices).
bool strokeIsClear(const std::vector<SeenPiece>& board, size_t a, size_t b, float clearance);

}  // namespace levelbot
