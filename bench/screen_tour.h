#pragma once
// Scripted ways through the screens for the frame-time and memory benchmarks, drawn with
// OpenGL ES on the context current on this thread; every frame and touch goes past
// watch when one is given.
#include "level_session.h"
#include "profile.h"

namespace budget {

// A fresh start: launch, title, world map and its shop (a purchase asked and declined),
// chapter 1's map and its shop, and the tutorial. False when a step did not get there.
bool menuTour(levelbot::SessionWatch* watch);
// A level paused, continued, paused again and quit to the title screen.
bool pauseTour(levelbot::SessionWatch& watch);

// A bot run of a level, reached through its chapter map as players reach it.
levelbot::SessionSetup levelSetup(levelbot::SessionWatch* watch, int chapter, int level, long seed);
// The player the sweeps play as: the bot's expert, props on.
levelbot::Profile botProfile();

}  // namespace budget
