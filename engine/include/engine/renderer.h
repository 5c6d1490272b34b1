#pragma once
// Draws textured and solid quads and lines in design units (origin bottom-left); the
// back end maps design units to its pixels. The director sets the design size from the
// view before each frame; unset, a design unit is a pixel.
#include <memory>
#include <string>

#include "engine/math.h"

namespace engine {

class Texture;
class Renderer;

// An off-screen software renderer of the given pixel size.
std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height);

// OpenGL ES 2 on the context current on this thread (a GL surface's renderer thread),
// drawing into its bound framebuffer of width × height pixels; it never makes a context
// or swaps. nullptr after one log line when the context cannot run it.
std::unique_ptr<Renderer> createCurrentContextRenderer(int width, int height);
// An EGL context is current on this thread.
bool hasCurrentGlContext();

class Renderer {
public:
    virtual ~Renderer() = default;

    void setDesignSize(const Size& size) { design_size_ = size; }
    Size designSize() const {
        return design_size_.width > 0 && design_size_.height > 0 ? design_size_ : pixelSize();
    }
    virtual Size pixelSize() const = 0;

    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;

    // corners: bottom-left, bottom-right, top-right, top-left, in design units;
    // source: pixels of the texture, origin at its top left. color tints and fades.
    virtual void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) = 0;
    virtual void drawSolidQuad(const Vec2 corners[4], const Color4B& color) = 0;
    virtual void drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) = 0;
    virtual void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) = 0;

    // Off-screen frames are rasterised only when read; this draws the last one now
    // (benchmarks measure the drawing with it).
    virtual void finishFrame() {}

    // The pixels of the last frame as a PNG file.
    virtual bool savePNG(const std::string& fullPath) = 0;

    // An off-screen renderer for render targets that can draw what this one draws
    // (the same GL context); nullptr when it cannot make one.
    virtual std::unique_ptr<Renderer> createTarget(int width, int height) {
        return createOffscreenRenderer(width, height);
    }

protected:
    Size design_size_;
};

}  // namespace engine
