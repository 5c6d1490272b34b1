#pragma once
// A frame kept as its draw calls, to be drawn later by another renderer: a share
// screenshot on a GL context is recorded at its screenshot point (a walk of the scene,
// no drawing) and drawn and read back only when someone is about to read the file.
//
// The recording holds its textures, so they stay the same pictures until it is drawn.
// Game thread only.
#include <vector>

#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class RecordedFrame : public Renderer {
public:
    RecordedFrame(int width, int height) : width_(width), height_(height) {}

    Size pixelSize() const override { return Size(float(width_), float(height_)); }
    void beginFrame(const Color4B& clear) override;
    void endFrame() override {}
    void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) override;
    void drawSolidQuad(const Vec2 corners[4], const Color4B& color) override;
    void drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    // Nothing to read: the frame is drawn by replay.
    bool readPixels(PixelBuffer&) override { return false; }
    // A target made while a frame is recorded is recorded too.
    bool readsBackOnGameThread() const override { return true; }
    std::unique_ptr<Renderer> createTarget(int, int) override { return nullptr; }

    // Draws the kept frame into target, in the design units it was recorded in.
    void replay(Renderer& target) const;

private:
    enum class Kind { Quad, SolidQuad, Polyline, SolidPolygon };
    struct Draw {
        Kind kind;
        RefPtr<Texture> texture;  // quads only
        Rect source;
        Color4B color;
        bool closed = false;
        int first = 0, count = 0;  // points_
    };
    void add(Kind kind, const Vec2* points, int count, const Color4B& color);

    int width_, height_;
    Color4B clear_;
    std::vector<Draw> draws_;
    std::vector<Vec2> points_;
};

}  // namespace engine
