#pragma once
// Upright rectangles are drawn on whole pixels, as the software path draws them, so
// the two back ends agree on every edge and tiled pictures meet without seams.
#include <cmath>

#include "engine/math.h"

namespace engine {

inline bool isWholeRect(const Rect& r) {
    auto whole = [](float v) { return std::fabs(v - std::round(v)) <= 1e-3f; };
    return whole(r.origin.x) && whole(r.origin.y) && whole(r.size.width) && whole(r.size.height);
}

// p: bottom-left, bottom-right, top-right, top-left in pixels (y down); true when they
// form an upright rectangle, bottom edge first.
inline bool isUprightPixelRect(const Vec2 p[4]) {
    auto near = [](float a, float b) { return std::fabs(a - b) <= 0.01f; };
    return near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x) &&
           p[1].x > p[0].x && p[0].y > p[3].y;
}

// Rounds an upright rectangle's edges; false when nothing is left of it.
inline bool snapToPixels(Vec2 p[4]) {
    float left = std::round(p[0].x), right = std::round(p[1].x);
    float top = std::round(p[3].y), bottom = std::round(p[0].y);
    if (right <= left || bottom <= top) return false;
    p[0] = Vec2(left, bottom);
    p[1] = Vec2(right, bottom);
    p[2] = Vec2(right, top);
    p[3] = Vec2(left, top);
    return true;
}

}  // namespace engine
