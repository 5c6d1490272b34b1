#include "engine/view.h"

namespace engine {

View& View::instance() {
    static View view;
    return view;
}

Vec2 View::pixelToDesign(const Vec2& pixel) const {
    // Pixels grow downwards, design units upwards.
    return Vec2(pixel.x / scaleX(), design_.height - pixel.y / scaleY());
}

}  // namespace engine
