/*
 * Holds the player models as a table and turns the row of a given name into a Profile; fields
 * without a column, such as patience and use_props, keep their defaults.
 */
#include "profile.h"

namespace levelbot {

namespace {

struct Row {
    const char* name;
    Strategy strategy;
    float reaction_seconds, reaction_jitter, finger_speed;
    int longest_run_looked_for;
    float look_again_seconds, miss_chance;
};

// The jitter is a share of the mean: the novice's 1.4 s with 0.4 spans 0.84 to 1.96 s.
const Row kProfiles[] = {
    {"novice", Strategy::kGreedy, 1.4f, 0.4f, 220.f, 4, 0.6f, 0.25f},
    {"casual", Strategy::kGreedy, 0.9f, 0.3f, 300.f, 6, 0.4f, 0.f},
    {"expert", Strategy::kPatient, 0.5f, 0.3f, 450.f, 12, 0.2f, 0.f},
};

}  // namespace

std::optional<Profile> profileNamed(const std::string& name) {
    for (const Row& row : kProfiles) {
        if (name != row.name) continue;
        Profile profile;
        profile.name = name;
        profile.strategy = row.strategy;
        profile.reaction_seconds = row.reaction_seconds;
        profile.reaction_jitter = row.reaction_jitter;
        profile.finger_speed = row.finger_speed;
        profile.planner.max_length = row.longest_run_looked_for;
        profile.planner.long_runs_first = row.strategy == Strategy::kPatient;
        profile.look_again_seconds = row.look_again_seconds;
        profile.miss_chance = row.miss_chance;
        return profile;
    }
    return std::nullopt;
}

// Written out by hand, so a new row in kProfiles needs its name added here too.
const char* profileNames() { return "novice|casual|expert"; }

}  // namespace levelbot
