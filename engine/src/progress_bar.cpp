/*
 * Draws the part of a sprite's texture that a percentage uncovers. The sprite given at creation
 * supplies the texture, colour and content size; draw cuts the same fraction out of the node's
 * area and out of the texture, so the picture is revealed rather than squeezed.
 */
#include "engine/progress_bar.h"

#include <algorithm>

#include "draw_quad.h"

namespace engine {

ProgressBar* ProgressBar::create(Sprite* sprite) {
    return createAutoreleased<ProgressBar>(&ProgressBar::initWithSprite, sprite);
}

// A null sprite is accepted: the size stays empty and draw does nothing.
bool ProgressBar::initWithSprite(Sprite* sprite) {
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(sprite ? sprite->getContentSize() : Size());
    return true;
}

void ProgressBar::setPercentage(float percent) { percent_ = std::clamp(percent, 0.f, 100.f); }

void ProgressBar::draw(Renderer* renderer, const AffineTransform& transform, float opacity) {
    if (!sprite_ || percent_ <= 0.f) return;
    float f = percent_ / 100.f;
    // The shown fraction on each axis grows away from the midpoint.
    float fx = rate_.x > 0.f ? f : 1.f;
    float fy = rate_.y > 0.f ? f : 1.f;
    // At 25 percent with midpoint x 0.5, fx is 0.25 and x0 is 0.5 * 0.75 = 0.375, so the strip
    // from 0.375 to 0.625 shows.
    float x0 = midpoint_.x * (1.f - fx), y0 = midpoint_.y * (1.f - fy);
    const Size& s = getContentSize();
    const Rect& src = sprite_->getTextureRect();
    Rect area(x0 * s.width, y0 * s.height, fx * s.width, fy * s.height);
    // Texture rows run top-down while node y runs bottom-up.
    Rect part(src.minX() + x0 * src.size.width, src.minY() + (1.f - y0 - fy) * src.size.height,
              fx * src.size.width, fy * src.size.height);
    drawTexturePart(renderer, sprite_->getTexture(), part, area, transform, sprite_->getColor(), opacity);
}

}  // namespace engine
