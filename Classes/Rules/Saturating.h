#pragma once
// Integer steps that stop at the ends of int instead of wrapping: counters read from
// data files or the store can sit at any value.
#include <algorithm>
#include <limits>

namespace rules {

inline int clampToInt(long long value) {
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
inline int saturatingAdd(int a, int b) { return clampToInt((long long)a + b); }
inline int saturatingSub(int a, int b) { return clampToInt((long long)a - b); }
// A count as a label shows it: never below 0.
inline int shownCount(int value) { return value < 0 ? 0 : value; }

}  // namespace rules
