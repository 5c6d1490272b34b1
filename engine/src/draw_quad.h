#pragma once
// Shared by the nodes that show a piece of a texture.
#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

// Draws source (texture pixels, origin top-left) over the node rectangle
// (x, y, w, h) in node coordinates.
inline void drawTexturePart(Renderer* renderer, Texture* texture, const Rect& source, const Rect& area,
                            const AffineTransform& t, const Color3B& tint, float opacity) {
    if (!texture || texture->isEmpty() || opacity <= 0.f || area.size.width <= 0.f || area.size.height <= 0.f)
        return;
    Vec2 corners[4] = {t.apply({area.minX(), area.minY()}), t.apply({area.maxX(), area.minY()}),
                       t.apply({area.maxX(), area.maxY()}), t.apply({area.minX(), area.maxY()})};
    Color4B color(tint.r, tint.g, tint.b, (unsigned char)(opacity * 255.f + 0.5f));
    renderer->drawQuad(texture, corners, source, color);
}

}  // namespace engine
