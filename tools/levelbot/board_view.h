#pragma once
// What a player reads off the level screen after a frame: the pieces in the box, the
// goal counters, the clock, the prop counts, the links drawn and, once the level is
// over, the result overlay's numbers. Read from the screen's own nodes, nothing else.
#include <optional>
#include <vector>

#include "seen_piece.h"

class GamePage;

namespace levelbot {

enum class Outcome { kPlaying, kWon, kLost };

struct BoardView {
    std::vector<SeenPiece> pieces;     // inside the box; resting is left false here
    std::vector<int> goal_counters;    // per goal, in goal order; 0 once it reads OK
    int clock_shown = 0;               // the number on the clock
    int score = 0, target_score = 0;   // the score label, "score/target"
    int prop_counts[3] = {0, 0, 0};    // bomb, add time, reset
    int links_drawn = 0;               // link marks between linked pieces
    bool tip_shown = false;            // a tip panel covers the board
    Outcome outcome = Outcome::kPlaying;
    int result_score = 0;              // from the result overlay
    int result_seconds_left = 0;
};

BoardView readBoard(const GamePage& page);

// Screen points of the level screen's buttons (design units).
struct ScreenPoint {
    float x = 0, y = 0;
};
ScreenPoint propButton(int prop_index);  // 0 bomb, 1 add time, 2 reset
ScreenPoint pauseButton();
// The pause overlay's continue, where it is on the screen; nothing while it is not up.
std::optional<ScreenPoint> pauseContinueButton(const GamePage& page);

}  // namespace levelbot
