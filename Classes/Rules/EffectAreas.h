#pragma once
// Which pieces an area effect reaches, judged from piece centres. Ordinary pieces
// reached are cleared; stones reached are turned back into ordinary pieces.
//
// - Big explosion: centres closer than 6 whole metres (200 pixels at 32 pixels per
//   metre, truncated) to the exploding piece.
// - Lightning: a band 480 pixels wide from x = 0 and 100 pixels high, centred on the
//   height of a randomly drawn piece; edges included.
// - Bomb prop: a square from (100·sx, 100·sy), 500·bs on each side; edges included.
namespace rules {

struct Point {
    float x = 0;
    float y = 0;
};

struct Area {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    bool contains(Point p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class EffectAreas {
public:
    static constexpr int kBigExplosionRadiusMetres = int(200 / 32);
    static constexpr float kLightningWidth = 480.f;
    static constexpr float kLightningHeight = 100.f;

    // Both points in metres; the float distance is truncated to whole metres.
    static bool withinWholeMetres(Point centre, Point piece, int radius_metres);
    // In screen pixels, around the struck height.
    static Area lightningBand(float struck_y);
    static Area bombArea(float scale_x, float scale_y, float button_scale);
};

}  // namespace rules
