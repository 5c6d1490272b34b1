/*
 * Answers rating lookups, with a range check that keeps the index inside the array.
 */
#include "Chapter.h"

#include "engine/log.h"

Chapter::~Chapter() = default;

int Chapter::GetStarNum(int level) const {
    if (level < 0 || level >= kLevelCount) {
        engine::log("Chapter %d: no level %d", id_, level);
        return 0;
    }
    return stars_[level];
}
