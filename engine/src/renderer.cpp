/*
 * Default behaviour for renderers, built on functions that subclasses override. Outlines become
 * drawPolyline calls, and savePNG reads the pixels back and writes the file before it returns. The
 * default readPixels and takeFrame supply nothing, so a renderer that overrides neither cannot
 * save a picture.
 */
#include "engine/renderer.h"

#include "deferred_picture.h"
#include "engine/log.h"
#include "png_writer.h"
#include "target_renderers.h"

namespace engine {

void Renderer::drawOutlines(const Vec2* points, int pointCount, const Outline* outlines, int outlineCount,
                            const AffineTransform& transform) {
    std::vector<Vec2> mapped;
    for (int i = 0; i < outlineCount; ++i) {
        const Outline& outline = outlines[i];
        // An outline that leaves the point array is skipped and the others are still drawn: with
        // 10 points, first 8 and count 3 would end at 11.
        if (outline.first < 0 || outline.count < 0 || outline.first + outline.count > pointCount) continue;
        mapped.clear();
        for (int k = 0; k < outline.count; ++k)
            mapped.push_back(transform.apply(outline.place(points[outline.first + k])));
        drawPolyline(mapped.data(), int(mapped.size()), outline.closed, outline.color);
    }
}

namespace {
RendererFactory& offscreenTargetFactory() {
    // Until a factory is set, createOffscreenTarget returns nullptr, which callers have to expect.
    static RendererFactory factory = nullptr;
    return factory;
}
}  // namespace

void setOffscreenTargetFactory(RendererFactory factory) { offscreenTargetFactory() = factory; }

std::unique_ptr<Renderer> createOffscreenTarget(int width, int height) {
    RendererFactory factory = offscreenTargetFactory();
    return factory ? factory(width, height) : nullptr;
}

// The shared off-screen renderer goes too if this one made it. Only the address is compared, as
// the derived part is already destroyed.
Renderer::~Renderer() { forgetTargetRenderersOf(this); }

bool Renderer::readPixels(PixelBuffer&) {
    log("renderer: this renderer keeps no pixels");
    return false;
}

std::unique_ptr<DeferredPicture> Renderer::takeFrame() { return nullptr; }

bool Renderer::savePNG(const std::string& fullPath) {
    PixelBuffer pixels;
    std::string error;
    if (!readPixels(pixels)) error = "the picture cannot be read";
    else if (writePngAtomically(fullPath, pixels, error)) return true;
    log("screenshot %s: %s", fullPath.c_str(), error.c_str());
    return false;
}

}  // namespace engine
