#pragma once
// A piece as a player sees it on the level screen: its kind, whether it shows as a
// stone, where its centre is (design units) and whether it has come to rest.
namespace levelbot {

struct SeenPiece {
    int kind = 0;  // 1..6, also for a stone (its picture shows the kind)
    bool stone = false;
    float x = 0, y = 0;
    bool resting = false;
    const void* id = nullptr;  // the picture on screen, to follow the piece from frame to frame
};

}  // namespace levelbot
