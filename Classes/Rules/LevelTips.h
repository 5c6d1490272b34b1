#pragma once
// The three one-time tips, each shown at most once per install (by the stored hint
// flags), each adding five to the count of one prop. Tested on every clock tick:
//   low time     after the tick, fewer seconds left than a tenth of the limit
//   crowded box  more than 25 pieces, on any level but a chapter's first
//   busy box     more than 10 pieces on the second start of the app, same levels
// A tip stops the timers and the chains for 5 s, slides away in 0.5 s and restarts
// the timers.
#include "Rules/Props.h"

namespace rules {

enum class Tip {
    kLowTime,
    kCrowdedBox,
    kBusyBox,
};

struct TipContent {
    int prop_index;          // 0 bomb, 1 add time, 2 reset
    const char* prop_image;  // shown on the panel
    const char* text_tag;    // localised string
};

class LevelTips {
public:
    static constexpr int kGrantedProps = 5;
    static constexpr int kCrowdedPieces = 25;
    static constexpr int kBusyPieces = 10;
    static constexpr int kBusyOnStart = 2;   // the play count on which the busy tip may show
    static constexpr int kBusyShownMark = 3;  // stored once it has shown
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kSlideSeconds = 0.5f;

    static bool lowTimeDue(int time_left, int time_limit, bool not_shown_yet) {
        return not_shown_yet && double(time_left) < double(time_limit) / 10;
    }
    static bool crowdedBoxDue(int pieces, bool not_shown_yet, int level_index) {
        return pieces > kCrowdedPieces && not_shown_yet && level_index != 0;
    }
    static bool busyBoxDue(int pieces, int times_played, int level_index) {
        return pieces > kBusyPieces && times_played == kBusyOnStart && level_index != 0;
    }
    static TipContent content(Tip tip) {
        switch (tip) {
        case Tip::kLowTime: return {kAddTimeProp, Props::of(kAddTimeProp).image, "13"};
        case Tip::kCrowdedBox: return {kResetProp, Props::of(kResetProp).image, "14"};
        case Tip::kBusyBox: break;
        }
        return {kBombProp, Props::of(kBombProp).image, "15"};
    }
};

}  // namespace rules
