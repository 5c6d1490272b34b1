/*
 * Turns a list of pieces into touches, at most one for each call of next(). Targets are looked up
 * by id in the board passed in, so the finger follows pieces that shift and lifts early when its
 * next one is gone.
 */
#include "finger.h"

#include <cmath>

namespace levelbot {

namespace {

const SeenPiece* find(const std::vector<SeenPiece>& board, const void* id) {
    for (const SeenPiece& piece : board)
        if (piece.id == id) return &piece;
    return nullptr;
}

}  // namespace

Finger::Finger(std::vector<const void*> targets, float step) : targets_(std::move(targets)), step_(step) {}

std::optional<FingerTouch> Finger::next(const std::vector<SeenPiece>& board) {
    if (lifted_) return std::nullopt;
    const SeenPiece* target = reached_ < targets_.size() ? find(board, targets_[reached_]) : nullptr;
    if (!down_) {
        // Gone before the finger came down: it ends without any touch.
        if (!target) {
            lifted_ = true;
            return std::nullopt;
        }
        down_ = true;
        x_ = target->x, y_ = target->y;
        return FingerTouch{engine::TouchPhase::Began, x_, y_};
    }
    if (!target) {
        // The chain is drawn, or a piece of it has gone: lift where the finger is.
        lifted_ = true;
        return FingerTouch{engine::TouchPhase::Ended, x_, y_};
    }
    const float dx = target->x - x_, dy = target->y - y_;
    const float left = std::hypot(dx, dy);
    // With a step of 10, a gap of 25 takes moves of 10, 10 and 5. A zero gap lands here too,
    // avoiding a division by zero.
    if (left <= step_) {
        x_ = target->x, y_ = target->y;
        ++reached_;
    } else {
        x_ += dx / left * step_, y_ += dy / left * step_;
    }
    return FingerTouch{engine::TouchPhase::Moved, x_, y_};
}

}  // namespace levelbot
