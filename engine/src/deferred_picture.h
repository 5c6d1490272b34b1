#pragma once
// A picture drawn on the game thread and rasterised later on the helper thread that
// writes share screenshots, so that a screenshot costs the game thread only its drawing.
//
// Threads: rasterise() runs on the helper and reads only what the picture holds; the
// picture is made and destroyed on the game thread (it may hold engine objects).
#include <string>

#include "engine/renderer.h"

namespace engine {

class DeferredPicture {
public:
    virtual ~DeferredPicture() = default;
    // The pixels, or false with the reason in problem. Helper thread.
    virtual bool rasterise(PixelBuffer& into, std::string& problem) = 0;
};

}  // namespace engine
