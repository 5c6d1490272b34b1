#pragma once
// The frame in pixels and the design resolution stretched onto it (exact fit: each
// axis scaled on its own, nothing cropped).
#include "engine/math.h"

namespace engine {

class View {
public:
    static View& shared();
    void setFrameSize(float width, float height) { frame_ = Size(width, height); }
    const Size& frameSize() const { return frame_; }
    void setDesignResolutionSize(float width, float height) { design_ = Size(width, height); }
    const Size& designResolutionSize() const { return design_; }
    float scaleX() const { return frame_.width > 0 ? frame_.width / design_.width : 1.f; }
    float scaleY() const { return frame_.height > 0 ? frame_.height / design_.height : 1.f; }
    // A pixel of the frame (origin top-left) to design units (origin bottom-left).
    Vec2 pixelToDesign(const Vec2& pixel) const;

private:
    Size frame_{640.f, 960.f};
    Size design_{640.f, 960.f};
};

}  // namespace engine
