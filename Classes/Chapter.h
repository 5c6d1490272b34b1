#pragma once
// One chapter's progress: availability, the highest open level, the best stars per
// level and the level picked to play next.
#include "engine/ref.h"

class ChapterManager;

class Chapter : public engine::Ref {
public:
    static constexpr int kLevelCount = 20;
    static constexpr int kLastLevel = kLevelCount - 1;
    static constexpr int kMaxStars = 3;

    Chapter() = default;
    ~Chapter() override;

    int id() const { return id_; }
    bool is_unlock() const { return is_unlock_; }
    int current_barrier() const { return current_barrier_; }
    int Current_level() const { return current_level_; }
    void set_level(int level) { current_level_ = level; }
    // 0 for a level outside 0..19 (logged).
    int GetStarNum(int level) const;

private:
    friend class ChapterManager;

    bool is_unlock_ = false;
    int id_ = 0;
    int current_barrier_ = 0;
    int current_level_ = 0;
    int stars_[kLevelCount] = {};
};
