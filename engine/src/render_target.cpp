#include "engine/render_target.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/renderer.h"

namespace engine {

RenderTarget* RenderTarget::create(int width, int height) {
    auto* target = createAutoreleased<RenderTarget>();
    // One design unit per pixel of the picture.
    target->renderer_ = createOffscreenRenderer(std::max(width, 1), std::max(height, 1));
    if (target->renderer_) target->renderer_->setDesignSize(Size(float(std::max(width, 1)), float(std::max(height, 1))));
    return target;
}

RenderTarget::~RenderTarget() {
    if (drawing_) end();
}

void RenderTarget::begin() {
    if (drawing_ || !renderer_) return;
    Director& director = Director::instance();
    previous_ = director.renderer();
    director.setRenderer(renderer_.get());
    renderer_->beginFrame(Color4B(0, 0, 0, 0));
    drawing_ = true;
}

void RenderTarget::end() {
    if (!drawing_) return;
    renderer_->endFrame();
    Director::instance().setRenderer(previous_);
    previous_ = nullptr;
    drawing_ = false;
}

bool RenderTarget::saveToFile(const std::string& fullPath) {
    if (!renderer_) {
        log("render target: nothing to save to %s", fullPath.c_str());
        return false;
    }
    // A bare name goes to the writable folder.
    std::string path = fullPath;
    if (!path.empty() && path.front() != '/') path = FileUtils::instance().writablePath() + path;
    return renderer_->savePNG(path);
}

}  // namespace engine
