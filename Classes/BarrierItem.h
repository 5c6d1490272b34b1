#pragma once
// One level button of the chapter map: the level's number, a lock over it while the
// level is closed, and the stars earned hanging below it in a shallow arc. It takes no
// touches itself; the chapter map tests its area.
#include "engine/layer.h"
#include "engine/text_ahead.h"

class BarrierItem : public engine::Layer {
public:
    struct BarrierInfo {
        bool unlock = false;
        int level = 0;     // 0 to 19
        int star_num = 0;  // 0 to 3
        BarrierInfo() = default;
        BarrierInfo(bool unlock_, int level_, int star_num_) : unlock(unlock_), level(level_), star_num(star_num_) {}
    };

    static BarrierItem* create(const BarrierInfo& info);
    // The number on level's button (level 0 to 19).
    static engine::LabelText NumberText(int level);
    virtual bool init(const BarrierInfo& info);

    bool is_unlock() const { return info_.unlock; }
    const BarrierInfo& info() const { return info_; }
    // Inside the button's area, in its parent's coordinates.
    bool ContainsPoint(const engine::Vec2& point) const;

private:
    using engine::Layer::init;
    BarrierInfo info_;
};
