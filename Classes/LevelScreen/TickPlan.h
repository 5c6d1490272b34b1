#pragma once
// Puts a level tick's plan (rules::ResumableTick) on the node's scheduler.
#include <algorithm>
#include <string>

#include "Rules/ResumableTick.h"
#include "engine/node.h"

namespace level_screen {

// The scheduler counts the runs after the first; a plan counts them all (0: no end).
inline unsigned repeatsOf(const rules::ResumableTick::Plan& plan) {
    return plan.runs <= 0 ? engine::kRepeatForever : unsigned(plan.runs - 1);
}

// The scheduler runs a timer without delay one interval after it is scheduled; a wait
// that is due already runs on the next frame.
inline float delayOf(const rules::ResumableTick::Plan& plan) {
    if (plan.first_in >= plan.interval) return 0.f;
    return std::max(plan.first_in, 1e-4f);
}

inline void scheduleTick(engine::Node& node, const std::string& key, engine::Node::Callback callback,
                         const rules::ResumableTick::Plan& plan) {
    node.schedule(key, std::move(callback), plan.interval, repeatsOf(plan), delayOf(plan));
}

}  // namespace level_screen
