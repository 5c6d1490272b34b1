/*
 * Computes the reach of area effects in plain float geometry.
 */
#include "Rules/EffectAreas.h"

#include <cmath>

namespace rules {

bool EffectAreas::withinWholeMetres(Point centre, Point piece, int radius_metres) {
    const float dx = piece.x - centre.x, dy = piece.y - centre.y;
    // With radius 6, a distance of 5.9 truncates to 5 and is inside; 6.0 is outside.
    return int(std::sqrt(dx * dx + dy * dy)) < radius_metres;
}

Area EffectAreas::lightningBand(float struck_y) {
    // Struck at 300, the band covers 250 to 350.
    return Area{0.f, struck_y - kLightningHeight / 2, kLightningWidth, kLightningHeight};
}

Area EffectAreas::bombArea(float scale_x, float scale_y, float button_scale) {
    return Area{100 * scale_x, 100 * scale_y, 500 * button_scale, 500 * button_scale};
}

}  // namespace rules
