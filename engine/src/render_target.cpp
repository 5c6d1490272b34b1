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
    // One design unit per pixel of the picture. Drawn the way the screen is drawn (a GL
    // renderer's target is a framebuffer of its context), in software otherwise.
    int w = std::max(width, 1), h = std::max(height, 1);
    if (Renderer* screen = Director::instance().renderer()) target->renderer_ = screen->createTarget(w, h);
    if (!target->renderer_) target->renderer_ = createOffscreenRenderer(w, h);
    if (target->renderer_) target->renderer_->setDesignSize(Size(float(w), float(h)));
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
