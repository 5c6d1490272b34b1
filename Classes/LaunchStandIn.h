#pragma once
// Temporary: until the title screen and maps lead there, the launch goes straight to
// a level; its intro's OK starts it.
#include "engine/scene.h"

namespace launch_stand_in {

// The level screen of the first chapter at level index 1, with its intro.
engine::Scene* FirstLevelScene();

}  // namespace launch_stand_in
