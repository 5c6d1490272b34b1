#include "profile.h"

namespace levelbot {

namespace {

struct Row {
    const char* name;
    float reaction_seconds, finger_speed;
    int planning_depth;
    float look_again_seconds;
};

// casual: sees a short run, takes a while to spot it, draws calmly.
// skilled: scans the whole box for the longest run and moves on at once.
const Row kProfiles[] = {
    {"casual", 0.9f, 300.f, 4, 0.4f},
    {"skilled", 0.45f, 450.f, 12, 0.2f},
};

}  // namespace

std::optional<Profile> profileNamed(const std::string& name) {
    for (const Row& row : kProfiles) {
        if (name != row.name) continue;
        Profile profile;
        profile.name = name;
        profile.reaction_seconds = row.reaction_seconds;
        profile.finger_speed = row.finger_speed;
        profile.planner.max_length = row.planning_depth;
        profile.look_again_seconds = row.look_again_seconds;
        return profile;
    }
    return std::nullopt;
}

}  // namespace levelbot
