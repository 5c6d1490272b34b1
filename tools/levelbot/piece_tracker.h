#pragma once
// Follows the pieces from frame to frame to tell which have come to rest, as an eye
// does: a piece is resting once it has hardly moved for a few frames.
#include <unordered_map>
#include <vector>

#include "seen_piece.h"

namespace levelbot {

class PieceTracker {
public:
    static constexpr float kStillPerFrame = 1.0f;  // design units a frame: 60 a second, slow enough to follow
    static constexpr int kStillFrames = 6;
    static constexpr float kSamePiece = 40.f;  // a picture that jumps farther is a new piece

    // Call once a frame with what is seen; fills each piece's resting flag.
    void update(std::vector<SeenPiece>& pieces);

private:
    struct Track {
        float x, y;
        int still_frames;
    };
    std::unordered_map<const void*, Track> tracks_;
};

}  // namespace levelbot
