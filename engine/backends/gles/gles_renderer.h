#pragma once
// The renderer over OpenGL ES 2, on whatever context is current: the phone's GL surface
// (the shell made it current before calling the library), a desktop GL ES window, or
// an EGL pbuffer in tests. It never creates a context or a window and never swaps:
// presenting the frame is the owner of the surface's business.
//
// Draws are collected into batches (one per run of draws with the same texture, blend
// and primitive) and sent at endFrame or when the pixels are read. Render targets are
// framebuffer objects on the same context, sharing its textures. Alpha is straight, as
// in the software path: colour blended by source alpha, alpha accumulated over.
#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "gles/gles_device.h"

namespace engine {

class GlesRenderer : public Renderer {
public:
    // Draws into the framebuffer bound now, of width × height pixels. nullptr after
    // one log line when the shaders cannot be built.
    static std::unique_ptr<GlesRenderer> onCurrentContext(int width, int height);
    ~GlesRenderer() override;
    void contextLost() override;
    void releaseSpareMemory() override;

    Size pixelSize() const override { return Size(float(width_), float(height_)); }
    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) override;
    void drawSolidQuad(const Vec2 corners[4], const Color4B& color) override;
    void drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    // Sends the batches and waits for the GPU, so a benchmark times the whole frame.
    void finishFrame() override;
    bool readPixels(PixelBuffer& into) override;
    bool readsBackOnGameThread() const override { return true; }
    // A framebuffer object of this context; nullptr when the driver refuses one.
    std::unique_ptr<Renderer> createTarget(int width, int height) override;
    // Render targets made so far in this process, refused ones included (their memory is
    // cleared as they are made, a cost worth keeping out of busy frames).
    static long targetsMade();

    // A pending batch samples this texture.
    bool uses(GLuint texture) const;
    void flush();

    FrameCounts lastFrameCounts() const override { return last_counts_; }

private:
    struct Vertex {
        float x, y;  // pixels, origin top-left
        float u, v;
        unsigned char r, g, b, a;
    };
    struct Batch {
        GLenum mode;  // GL_TRIANGLES or GL_LINES
        GLuint texture;
        bool blend;
        int firstIndex, indexCount;
    };

    GlesRenderer(std::shared_ptr<GlesDevice> device, GLuint framebuffer, GLuint colorTexture, int width, int height);
    Vertex vertexAt(const Vec2& pixels, float u, float v, const Color4B& color) const;
    Vec2 toPixels(const Vec2& design) const;
    void add(GLenum mode, GLuint texture, bool blend, const Vertex* vertices, int vertexCount,
             const GLushort* indices, int indexCount);
    // A picture held in strips: a quad for each strip the source crosses.
    void drawStrips(const GlesDevice::Copy& copy, const Vec2 p[4], const Rect& source, const Color4B& color,
                    bool blend);
    void bindTarget();
    void useState();
    // Draws once, out of sight, with each state a frame draws with (pages and textures of
    // their own, smooth and sharp, blended or not, triangles and lines), so the driver
    // makes its shader variants for this framebuffer now. A software GPU compiles one in
    // some milliseconds, and a phone's may too, in whichever frame first needs it.
    void warmUp();

    std::shared_ptr<GlesDevice> device_;
    GLuint framebuffer_ = 0;
    GLuint color_texture_ = 0;  // owned, render targets only
    int width_ = 0, height_ = 0;
    bool opaque_frame_ = true;
    std::vector<Vertex> vertices_;
    std::vector<GLushort> indices_;
    std::vector<Batch> batches_;
    FrameCounts counts_, last_counts_;  // this frame's so far, and the last whole one's
};

}  // namespace engine
