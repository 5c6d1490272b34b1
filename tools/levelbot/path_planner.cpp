/*
 * Finds, kind by kind, the longest chain that can be drawn and returns the best of them. planChain
 * links the resting pieces of a kind that are within reach and have a clear stroke between them,
 * LongestRun searches that graph, and better ranks the result against the best kind so far. Nodes
 * in the search are places in the kind's own list and are turned back into board indices for the
 * Plan. Nothing is kept between calls.
 */
#include "path_planner.h"

#include <algorithm>
#include <cmath>

namespace levelbot {

namespace {

float distance(const SeenPiece& a, const SeenPiece& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Distance from point p to the segment a–b.
float distanceToStroke(const SeenPiece& p, const SeenPiece& a, const SeenPiece& b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // t is where p falls along the stroke, 0 at a and 1 at b. With a at (0,0), b at (100,0) and p
    // at (150,0) it is 1.5, clamped to 1, so the distance is the 50 to b, not 0 to the endless
    // line. Two centres on one spot would divide by zero, so t is 0 there.
    float t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// The longest simple path through the links, depth first, within the budget.
class LongestRun {
public:
    LongestRun(const std::vector<std::vector<size_t>>& links, size_t max_length, long budget)
        : links_(links), max_length_(max_length), budget_(budget), on_path_(links.size(), false) {}

    // best_ and the budget carry over from start to start, so a later start wins only with a
    // strictly longer path. An object serves one search, as the budget is not refilled.
    std::vector<size_t> from(const std::vector<size_t>& starts) {
        for (size_t start : starts) {
            if (best_.size() >= max_length_ || budget_ <= 0) break;
            extend(start);
        }
        return best_;
    }

private:
    void extend(size_t node) {
        --budget_;
        path_.push_back(node);
        on_path_[node] = true;
        if (path_.size() > best_.size()) best_ = path_;
        if (path_.size() < max_length_)
            for (size_t next : links_[node]) {
                if (on_path_[next]) continue;
                if (best_.size() >= max_length_ || budget_ <= 0) break;
                extend(next);
            }
        // Freed on the way back, so that another branch may pass through this node.
        on_path_[node] = false;
        path_.pop_back();
    }

    // Only a reference: the caller's links must outlive the search.
    const std::vector<std::vector<size_t>>& links_;
    size_t max_length_;
    long budget_;
    std::vector<bool> on_path_;
    std::vector<size_t> path_, best_;
};

struct Candidate {
    Plan plan;
    int goal_left = 0;
    float mean_y = 0;
};

// A run's effect, as a rank: 3 small explosions, 4 lightning, 5 and longer the big one.
size_t effectRank(const Plan& plan) { return std::min<size_t>(plan.length(), 5); }

// Whether a is the better chain to draw (the preference at the top of the header).
bool better(const Candidate& a, const Candidate& b, bool long_runs_first) {
    // Runs of 5 and 8 share rank 5, so between them the goal decides before the length does.
    if (long_runs_first && effectRank(a.plan) != effectRank(b.plan)) return effectRank(a.plan) > effectRank(b.plan);
    if (a.plan.for_goal != b.plan.for_goal) return a.plan.for_goal;
    if (a.plan.length() != b.plan.length()) return a.plan.length() > b.plan.length();
    if (a.goal_left != b.goal_left) return a.goal_left > b.goal_left;
    if (a.mean_y != b.mean_y) return a.mean_y < b.mean_y;
    return a.plan.kind < b.plan.kind;
}

}  // namespace

bool strokeIsClear(const std::vector<SeenPiece>& board, size_t a, size_t b, float clearance) {
    for (size_t k = 0; k < board.size(); ++k) {
        if (k == a || k == b) continue;
        if (distanceToStroke(board[k], board[a], board[b]) < clearance) return false;
    }
    return true;
}

Plan planChain(const std::vector<SeenPiece>& board, const std::vector<GoalLeft>& goals, const PlannerRules& rules) {
    constexpr size_t kShortestRun = 3;
    // This also keeps a negative max_length from turning into a huge size_t in the search below.
    if (rules.max_length < int(kShortestRun)) return {};
    bool any_goal_open = false;
    for (const GoalLeft& goal : goals) any_goal_open = any_goal_open || goal.left > 0;

    Candidate best;
    bool have_best = false;
    for (int kind = 1; kind <= 6; ++kind) {
        // The kind's resting pieces, lowest first, so that ties go to the bottom of the box.
        std::vector<size_t> members;
        for (size_t i = 0; i < board.size(); ++i)
            if (board[i].kind == kind && board[i].resting) members.push_back(i);
        if (members.size() < kShortestRun) continue;
        std::sort(members.begin(), members.end(), [&](size_t a, size_t b) { return board[a].y < board[b].y; });

        std::vector<std::vector<size_t>> links(members.size());
        for (size_t i = 0; i < members.size(); ++i)
            for (size_t j = i + 1; j < members.size(); ++j) {
                const size_t a = members[i], b = members[j];
                if (distance(board[a], board[b]) > rules.link_reach) continue;
                if (!strokeIsClear(board, a, b, rules.clearance)) continue;
                links[i].push_back(j);
                links[j].push_back(i);
            }
        std::vector<size_t> starts(members.size());
        for (size_t i = 0; i < starts.size(); ++i) starts[i] = i;
        // Each kind gets the whole search_budget. Once it is spent, the run is the longest found
        // so far, perhaps not the longest there is.
        const std::vector<size_t> run =
            LongestRun(links, size_t(rules.max_length), rules.search_budget).from(starts);
        if (run.size() < kShortestRun) continue;

        Candidate candidate;
        candidate.plan.kind = kind;
        for (size_t node : run) {
            candidate.plan.pieces.push_back(members[node]);
            candidate.mean_y += board[members[node]].y / float(run.size());
        }
        for (const GoalLeft& goal : goals)
            if (goal.kind == kind && goal.left > 0) candidate.goal_left += goal.left;
        candidate.plan.for_goal = any_goal_open && candidate.goal_left > 0;
        if (!have_best || better(candidate, best, rules.long_runs_first)) best = candidate, have_best = true;
    }
    return have_best ? best.plan : Plan{};
}

}  // namespace levelbot
