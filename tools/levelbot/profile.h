#pragma once
// How a kind of player plays: how long they take to see the board after a chain, how
// fast the finger draws, how far ahead they plan, and whether they use props.
#include <optional>
#include <string>

#include "path_planner.h"

namespace levelbot {

struct Profile {
    std::string name;
    float reaction_seconds = 0.5f;  // from one release to the next look at the board
    float finger_speed = 400.f;     // design units a second, one touch move a frame
    PlannerRules planner;           // its max_length is the planning depth
    float look_again_seconds = 0.2f;  // when nothing can be drawn, the next look
    bool use_props = false;
};

// "casual" or "skilled"; nothing for any other name.
std::optional<Profile> profileNamed(const std::string& name);

}  // namespace levelbot
