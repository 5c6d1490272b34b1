#pragma once
// Where the rules get their random numbers: a callable returning a non-negative
// long, as lrand48 does. The game passes systemRandom(), so a level seeded with
// srand48 draws the same pieces every time; tests and the level bot pass their own.
#include <cstdlib>
#include <functional>

namespace rules {

using RandomSource = std::function<long()>;

// The process's lrand48 stream.
inline RandomSource systemRandom() {
    return [] { return lrand48(); };
}

// One draw: an index in [0, count). count must be positive.
inline int pickIndex(int count, const RandomSource& random) { return int(random() % count); }

}  // namespace rules
