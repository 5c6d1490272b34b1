#pragma once
// Temporary: until the title screen, maps and level intro exist, the launch goes
// straight to a level and starts it as the intro's OK button would.
#include "engine/scene.h"

namespace launch_stand_in {

// The level screen of the first chapter at level index 1, started on its first frame.
engine::Scene* FirstLevelScene();

}  // namespace launch_stand_in
