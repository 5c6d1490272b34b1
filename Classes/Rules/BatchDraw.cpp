/*
 * Draws batches in two passes over one random source, stones first and kinds second, from settings
 * fixed at construction.
 */
#include "Rules/BatchDraw.h"

#include <algorithm>

namespace rules {

BatchDraw::BatchDraw(int stone_interval, int stone_count, std::vector<int> goal_kinds)
    : stone_interval_(stone_interval),
      stone_count_(std::clamp(stone_count, 0, kSlots)),
      goal_kinds_(std::move(goal_kinds)) {}

bool BatchDraw::isStoneBatch(int batch_index) const {
    // The zero test must come first, since a remainder by zero is undefined. Interval 0 gives no
    // stone batches; interval 3 gives 0, 3, 6.
    return stone_interval_ != 0 && batch_index % stone_interval_ == 0;
}

BatchDraw::Batch BatchDraw::draw(int batch_index, const RandomSource& random) const {
    Batch batch;
    if (isStoneBatch(batch_index)) {
        int marked = 0;
        do {
            batch[size_t(pickIndex(kSlots, random))].stone = true;
            // Recounts because a slot drawn twice is still one stone. The clamp to six lets the
            // loop end.
            marked = int(std::count_if(batch.begin(), batch.end(), [](const BatchSlot& s) { return s.stone; }));
        } while (marked < stone_count_);
    }
    const int goals = int(goal_kinds_.size());
    for (int i = 0; i < kSlots; ++i)
        batch[size_t(i)].kind = i < goals ? goal_kinds_[size_t(pickIndex(goals, random))] : pickIndex(kKinds, random) + 1;
    return batch;
}

int BatchDraw::otherKind(int kind, const RandomSource& random) {
    int drawn;
    do {
        drawn = pickIndex(kKinds, random) + 1;
    } while (drawn == kind);
    return drawn;
}

}  // namespace rules
