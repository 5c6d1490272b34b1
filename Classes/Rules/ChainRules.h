#pragma once
// How a finger's chain is linked and what its release earns.
//
// Pieces link when their centres are at most 120 pixels (times the button scale)
// apart, whatever their kinds. On release the chain is cut into runs of consecutive
// pieces of equal kind. Runs of one or two earn nothing and stay; a run of three or
// more earns points by its length and clears its pieces (a stone in it is turned
// back into an ordinary piece instead), and sets off its effect:
//
//   length  points  effect
//   3       30      a small explosion on each piece
//   4       80      one lightning strike across a band of the box
//   5       200     one big explosion around the run's middle piece
//   6+      300     as for 5
#include <vector>

namespace rules {

enum class RunEffect {
    kNone,
    kSmallExplosions,
    kLightning,
    kBigExplosion,
};

// A run of equal pieces: chain positions first to last, inclusive.
struct Run {
    int first = 0;
    int last = 0;
    int points = 0;
    RunEffect effect = RunEffect::kNone;

    int length() const { return last - first + 1; }
    bool clears() const { return effect != RunEffect::kNone; }
    // The piece the big explosion centres on.
    int middle() const { return (first + last) / 2; }
};

class ChainRules {
public:
    static constexpr double kLinkDistancePixels = 120.0;

    // Whether a piece whose centre is (dx, dy) metres from the chain's last piece may
    // join it, compared in double precision at the given pixels per metre.
    static bool canLink(double dx, double dy, double button_scale, double pixels_per_metre);

    // The runs of a chain given by the kinds of its pieces, in chain order.
    static std::vector<Run> cut(const std::vector<int>& kinds);
    static int pointsFor(int run_length);
    static RunEffect effectFor(int run_length);
    // Sum of the runs' points, saturating at the largest int.
    static int points(const std::vector<Run>& runs);
};

}  // namespace rules
