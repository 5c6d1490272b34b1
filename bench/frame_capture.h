#pragma once
// What a frame draws, captured through the renderer interface so that a bare SDL program
// can draw the same picture: sprites as textured rectangles (turned and mirrored as
// needed) and the debug outlines as polylines, in the pixels of a 640 × 960 screen.
#include <SDL.h>

#include <vector>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace budget {

struct CapturedSprite {
    engine::Texture* texture;  // kept alive by the scene
    SDL_Rect source;
    SDL_FRect area;  // unturned, centred where the sprite is
    double degrees;  // clockwise, as SDL turns
    bool mirrored;
    engine::Color4B color;
};

struct CapturedLine {
    std::vector<SDL_FPoint> points;
    engine::Color4B color;
};

class FrameCapture : public engine::Renderer {
public:
    engine::Size pixelSize() const override { return engine::Size(640, 960); }
    void beginFrame(const engine::Color4B&) override {}
    void endFrame() override {}
    void drawQuad(engine::Texture* texture, const engine::Vec2 corners[4], const engine::Rect& source,
                  const engine::Color4B& color) override;
    void drawSolidQuad(const engine::Vec2[4], const engine::Color4B&) override {}
    void drawPolyline(const engine::Vec2* points, int count, bool closed, const engine::Color4B& color) override;
    void drawSolidPolygon(const engine::Vec2*, int, const engine::Color4B&) override {}

    std::vector<CapturedSprite> sprites;
    std::vector<CapturedLine> lines;
};

// Draws the capture with plain SDL calls into renderer: one copy per sprite, one line
// strip per outline. The textures are uploaded once, the first time.
class BareSdlDraw {
public:
    BareSdlDraw(SDL_Renderer* renderer, const FrameCapture& capture);
    ~BareSdlDraw();
    void draw();

private:
    SDL_Renderer* renderer_;
    const FrameCapture& capture_;
    std::vector<SDL_Texture*> textures_;  // one per captured sprite
    std::vector<SDL_Texture*> owned_;
};

}  // namespace budget
