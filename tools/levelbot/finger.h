#pragma once
// A finger drawing one chain: down on the first piece, a move onto it, then one move a
// frame at finger speed from centre to centre (following the pieces if they shift),
// and up on the last one.
#include <optional>
#include <vector>

#include "engine/touch.h"
#include "seen_piece.h"

namespace levelbot {

struct FingerTouch {
    engine::TouchPhase phase;
    float x, y;
};

class Finger {
public:
    // targets: the pictures of the pieces to link, in order; step: units a frame.
    Finger(std::vector<const void*> targets, float step);

    // This frame's touch, given the board now; nothing once the finger has lifted.
    std::optional<FingerTouch> next(const std::vector<SeenPiece>& board);
    bool lifted() const { return lifted_; }

private:
    std::vector<const void*> targets_;
    float step_;
    size_t reached_ = 0;  // targets the finger has been on
    bool down_ = false, lifted_ = false;
    float x_ = 0, y_ = 0;
};

}  // namespace levelbot
