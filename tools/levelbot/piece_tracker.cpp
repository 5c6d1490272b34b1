#include "piece_tracker.h"

#include <cmath>

namespace levelbot {

void PieceTracker::update(std::vector<SeenPiece>& pieces) {
    std::unordered_map<const void*, Track> next;
    next.reserve(pieces.size());
    for (SeenPiece& piece : pieces) {
        Track track{piece.x, piece.y, 0};
        auto known = tracks_.find(piece.id);
        if (known != tracks_.end()) {
            const float moved = std::hypot(piece.x - known->second.x, piece.y - known->second.y);
            // A freed picture's address can come back for a new piece somewhere else.
            if (moved < kSamePiece) track.still_frames = moved < kStillPerFrame ? known->second.still_frames + 1 : 0;
        }
        piece.resting = track.still_frames >= kStillFrames;
        next[piece.id] = track;
    }
    tracks_.swap(next);
}

}  // namespace levelbot
