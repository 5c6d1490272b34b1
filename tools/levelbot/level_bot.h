#pragma once
// Plays one level to its end as a player of the given model would: looks at the
// board, waits for pieces to come to rest, draws the chain its strategy picks with a
// finger at finger speed, waits its reaction time, and so on until the level is won
// or lost. With props (the profile's, or a new player's first-start gift) it also
// presses prop buttons as a player would (a bomb when the box is nearly full, extra
// time in the last seconds, a reset when nothing can be linked for a while). A new
// player also pauses once and reads the tips as they come.
#include <cstdio>

#include "level_session.h"
#include "profile.h"
#include "run_result.h"

namespace levelbot {

// trace, when given, gets one line per look at the board and per chain drawn.
RunResult playLevel(const SessionSetup& setup, const Profile& profile, std::FILE* trace = nullptr);

}  // namespace levelbot
