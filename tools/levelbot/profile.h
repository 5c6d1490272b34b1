#pragma once
// The player models the bot plays as. They differ in how they choose, not only in how
// fast they are:
//
//   novice   looks for short runs only (three or four), overlooks a kind's runs a
//            quarter of the time, reacts slowly and draws slowly.
//   casual   greedy: takes the best run it sees at once, an open goal's kind first,
//            looking a few pieces ahead.
//   expert   patient: while the box has room it waits for a run of five (the big
//            explosion) and takes a four (lightning) once the box fills; it takes
//            anything when the box is crowded, time is short or the run closes a goal.
//
// Every model waits a reaction time between chains, drawn afresh each time within
// ±jitter of its mean, from a random stream that follows the seed.
#include <optional>
#include <string>

#include "path_planner.h"

namespace levelbot {

enum class Strategy {
    kGreedy,   // the first good run, goal kinds first
    kPatient,  // long runs first, and waits for them while it can
};

// When a patient player stops waiting.
struct Patience {
    int wanted_length = 5;           // waits for a run this long...
    int four_from_pieces = 16;       // ...takes a four once the box holds this many
    int anything_from_pieces = 30;   // ...and any run from here on
    int anything_last_seconds = 15;  // ...or once the clock shows this little
};

struct Profile {
    std::string name;
    Strategy strategy = Strategy::kGreedy;
    float reaction_seconds = 0.5f;    // mean, from one release to the next look at the board
    float reaction_jitter = 0.3f;     // the reaction varies by up to this share of the mean
    float finger_speed = 400.f;       // design units a second, one touch move a frame
    PlannerRules planner;             // its max_length is how long a run the player looks for
    float look_again_seconds = 0.2f;  // when nothing is taken, the next look
    float miss_chance = 0.f;          // a kind's runs go unseen on a look this often
    Patience patience;                // for the patient strategy
    bool use_props = false;
};

// "novice", "casual" or "expert"; nothing for any other name.
std::optional<Profile> profileNamed(const std::string& name);
// The names, in the order above, for usage lines and sweeps.
const char* profileNames();

}  // namespace levelbot
