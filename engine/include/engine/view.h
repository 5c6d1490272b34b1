#pragma once
// The frame in pixels and the design resolution stretched onto it (exact fit: each
// axis scaled on its own, nothing cropped). The game's launch sets the design
// resolution; until then a design unit is a pixel.
#include "engine/math.h"

namespace engine {

class View {
public:
    static View& instance();
    void setFrameSize(float width, float height) { frame_ = Size(width, height); }
    const Size& frameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height) { design_ = Size(width, height); }
    const Size& designResolutionSize() const { return design_.width > 0 && design_.height > 0 ? design_ : frame_; }
    float scaleX() const { return scale(frame_.width, designResolutionSize().width); }
    float scaleY() const { return scale(frame_.height, designResolutionSize().height); }
    // A pixel of the frame (origin top-left) to design units (origin bottom-left).
    Vec2 pixelToDesign(const Vec2& pixel) const;

private:
    static float scale(float frame, float design) { return frame > 0 && design > 0 ? frame / design : 1.f; }
    Size frame_;
    Size design_;
};

}  // namespace engine
