#pragma once
#include "engine/node.h"
#include "engine/sprite.h"

namespace engine {

// Shows part of a picture: the midpoint is where the bar grows from, the change rate
// says which axes grow (1) or stay whole (0).
class ProgressBar : public Node {
public:
    static ProgressBar* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setMidpoint(const Vec2& midpoint) { midpoint_ = midpoint; }
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate) { rate_ = rate; }
    const Vec2& getBarChangeRate() const { return rate_; }
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform, float opacity) override;

private:
    RefPtr<Sprite> sprite_;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.f, 1.f};
    float percent_ = 0.f;
};

}  // namespace engine
