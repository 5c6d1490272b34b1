#pragma once
// How the next batch of six pieces is chosen.
//
// A stone batch (every stone_interval-th batch, the first included) first draws
// stone slots until stone_count distinct slots are marked (at least one, at most
// six). Then every slot gets one draw: the first slots, one per goal, take the kind
// of a uniformly drawn goal, the rest a uniform kind 1..6. The order of the draws is
// fixed, so a seeded source gives the same batches every time.
#include <array>
#include <vector>

#include "Rules/RandomSource.h"

namespace rules {

struct BatchSlot {
    int kind = 1;  // 1..6
    bool stone = false;
};

class BatchDraw {
public:
    static constexpr int kSlots = 6;
    static constexpr int kKinds = 6;
    using Batch = std::array<BatchSlot, kSlots>;

    // goal_kinds: the kind number (1..6) of each goal, in goal order.
    BatchDraw(int stone_interval, int stone_count, std::vector<int> goal_kinds);

    // The batch with the given 0-based index.
    Batch draw(int batch_index, const RandomSource& random) const;
    bool isStoneBatch(int batch_index) const;
    // The stone count a stone batch aims for: the level's count clamped into 0..6.
    int stoneCount() const { return stone_count_; }
    static bool stoneCountInRange(int stone_count) { return stone_count >= 0 && stone_count <= kSlots; }

    // A kind 1..6 other than kind, redrawing until it differs.
    static int otherKind(int kind, const RandomSource& random);

private:
    int stone_interval_;
    int stone_count_;
    std::vector<int> goal_kinds_;
};

}  // namespace rules
