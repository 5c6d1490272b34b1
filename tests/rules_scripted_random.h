#pragma once
// A random source for tests: the listed draws in order, then the same list again.
#include <memory>
#include <vector>

#include "Rules/RandomSource.h"

inline rules::RandomSource scriptedRandom(std::vector<long> draws) {
    auto next = std::make_shared<size_t>(0);
    return [draws = std::move(draws), next] { return draws[(*next)++ % draws.size()]; };
}

// Counts how many draws a source has given.
struct CountingRandom {
    rules::RandomSource inner;
    std::shared_ptr<int> count = std::make_shared<int>(0);
    rules::RandomSource source() const {
        return [inner = inner, count = count] { return ++*count, inner(); };
    }
};
