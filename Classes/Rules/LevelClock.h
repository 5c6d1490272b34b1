#pragma once
// The level clock, one tick a second. A tick shows the seconds left and then takes
// one off, so the label reads the full limit for the first two seconds and 1 on the
// tick at which the clock reaches 0. Nothing a label shows is ever negative.
#include "Rules/Saturating.h"

namespace rules {

class LevelClock {
public:
    static constexpr float kTickSeconds = 1.0f;
    static constexpr int kAddTimeSeconds = 10;  // the add-time prop

    struct Tick {
        int shown;      // what the clock label shows on this tick
        int time_left;  // the seconds left after it
    };

    static Tick tick(int time_left) { return Tick{shownCount(time_left), saturatingSub(time_left, 1)}; }
    static int addTime(int time_left, int seconds) { return saturatingAdd(time_left, seconds); }
    static bool ranOut(int time_left) { return time_left <= 0; }
};

}  // namespace rules
