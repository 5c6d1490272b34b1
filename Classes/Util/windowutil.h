#pragma once
// Screen metrics in design units; every screen lays itself out with these.
#include "engine/math.h"

namespace util {

class WindowUtil {
public:
    static void DoInit();

    static engine::Size base_size;
    static float width;
    static float height;
    static float scale_x;
    static float scale_y;
    static float button_scale;
};

}  // namespace util
