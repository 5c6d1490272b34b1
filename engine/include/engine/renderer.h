#pragma once
// Draws textured and solid quads and lines in design units (origin bottom-left); the
// back end maps design units to its pixels. The director sets the design size from the
// view before each frame; unset, a design unit is a pixel.
//
// A back end keeps its own copy of each texture it draws (see TextureDevice in
// engine/texture.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Texture;
class Renderer;
class DeferredPicture;

// Makes a renderer of width × height pixels; nullptr when it cannot.
using RendererFactory = std::unique_ptr<Renderer> (*)(int width, int height);

// The off-screen renderer for render targets when the screen's renderer cannot make one
// (or nothing draws on screen). The host sets it from its back ends; unset, such a target
// has no renderer and saves nothing.
void setOffscreenTargetFactory(RendererFactory factory);
std::unique_ptr<Renderer> createOffscreenTarget(int width, int height);

// One outline of drawOutlines: count points from first, each turned and scaled by axis
// (as a complex number: (x, y) becomes (ax·x − ay·y, ay·x + ax·y)) and moved by offset,
// joined in order, and back to the first when closed. Outlines may share points: every
// circle can be the one unit circle, turned, scaled and moved.
struct Outline {
    int first = 0;
    int count = 0;
    bool closed = false;
    Color4B color;
    Vec2 offset;
    Vec2 axis{1.f, 0.f};

    Vec2 place(const Vec2& p) const {
        return Vec2(offset.x + axis.x * p.x - axis.y * p.y, offset.y + axis.y * p.x + axis.x * p.y);
    }
};

// A picture read back from a renderer: RGBA bytes, rows top to bottom, no padding.
struct PixelBuffer {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    bool opaque = false;  // every alpha is 255
};

class Renderer {
public:
    // Render targets this renderer made go with it (see RenderTarget).
    virtual ~Renderer();

    void setDesignSize(const Size& size) { design_size_ = size; }
    Size designSize() const { return design_size_.width > 0 && design_size_.height > 0 ? design_size_ : pixelSize(); }
    virtual Size pixelSize() const = 0;

    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;

    // corners: bottom-left, bottom-right, top-right, top-left, in design units;
    // source: pixels of the texture, origin at its top left. color tints and fades.
    virtual void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) = 0;
    virtual void drawSolidQuad(const Vec2 corners[4], const Color4B& color) = 0;
    virtual void drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) = 0;
    virtual void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) = 0;
    // Many one-pixel outlines in one call (debug drawing); transform maps the outlines'
    // points to design units. The arrays are read during the call only. This default
    // draws them one polyline at a time.
    virtual void drawOutlines(const Vec2* points, int pointCount, const Outline* outlines, int outlineCount,
                              const AffineTransform& transform);

    // Off-screen frames are rasterised only when read; this draws the last one now
    // (benchmarks measure the drawing with it).
    virtual void finishFrame() {}

    // The pixels of the last frame. False (after one log line) when they cannot be read;
    // renderers that keep no pixels (recorders in tests) have none to give.
    virtual bool readPixels(PixelBuffer& into);
    // The last frame, undrawn, for the screenshot helper thread to rasterise; the renderer
    // is left without it. nullptr when this renderer cannot hand a frame over (it draws
    // at once, or on a GL context): then readPixels.
    virtual std::unique_ptr<DeferredPicture> takeFrame();
    // The last frame written now as a whole PNG file; false after one log line.
    bool savePNG(const std::string& fullPath);

    // What the last frame sent to the GPU (benchmarks and tests count them); nothing for
    // renderers without one.
    struct FrameCounts {
        int drawCalls = 0;
        int textureBinds = 0;
    };
    virtual FrameCounts lastFrameCounts() const { return FrameCounts(); }

    // Its pixels can only be read on this thread (a GL context): render targets then keep
    // their frames as draw calls and draw them when the file is about to be read.
    virtual bool readsBackOnGameThread() const { return false; }

    // An off-screen renderer for render targets that can draw what this one draws
    // (the same GL context); nullptr when it cannot make one.
    virtual std::unique_ptr<Renderer> createTarget(int width, int height) {
        return createOffscreenTarget(width, height);
    }

    // The GL context this renderer (and its render targets) drew on is gone, and every
    // object made on it with it: from now on nothing is deleted, since the same names may
    // already be another context's. Software renderers have nothing to forget.
    virtual void contextLost() {}
    // Memory pressure: lets go of what it keeps only to be quicker later.
    virtual void releaseSpareMemory() {}

protected:
    Size design_size_;
};

}  // namespace engine
