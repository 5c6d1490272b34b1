#pragma once
// The one renderer over SDL_Renderer, for the window and off screen alike.
//
// Off screen, a frame is kept as a list of SDL draw calls and rasterised only when its
// pixels are read (savePNG), or when a texture it uses is about to go away: a
// headless run draws every frame but looks at few of them, and SDL's software
// rotation is slow. The window draws at once.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Draws into a surface it owns; needs no display.
    static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* surface);
    // Draws into the window and presents at endFrame. nullptr when no renderer opens.
    static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
    ~SdlRenderer() override;

    Size pixelSize() const override;
    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) override;
    void drawSolidQuad(const Vec2 corners[4], const Color4B& color) override;
    void drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) override;
    void drawSolidPolygon(const Vec2* points, int count, const Color4B& color) override;
    bool savePNG(const std::string& fullPath) override;

    void finishFrame() override { flush(); }

private:
    struct Command {
        enum class Kind : unsigned char { Clear, Copy, Triangles, FillRect, Lines } kind;
        SDL_BlendMode blend;
        Color4B color;  // clear, fill or line colour; a copy's modulation
        SDL_Texture* texture;
        SDL_Rect source;
        SDL_FRect area;
        int first, count;            // vertices_ (triangles) or points_ (lines)
        int firstIndex, indexCount;  // indices_
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    static void destroyDeviceTexture(void* texture);
    void refreshOutputSize();
    SDL_FPoint toPixels(const Vec2& point) const;
    SDL_Texture* deviceCopy(Texture* texture);
    // corners in pixels; true when they form an upright rectangle, bottom edge first.
    static bool isUprightRect(const SDL_FPoint pixels[4]);
    void submit(const Command& command);
    void run(const Command& command);
    void flush();
    void discardPending();
    bool uses(const SDL_Texture* texture) const;
    bool readPixels(SDL_Surface* into);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off screen: the picture, owned
    SDL_Window* window_ = nullptr;    // window mode: not owned
    // Window mode: frames are drawn here and copied to the window, so the last frame
    // can still be read after it was presented.
    SDL_Texture* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    // The design-to-pixel mapping of the frame being drawn.
    float design_height_ = 0.f, to_pixels_x_ = 1.f, to_pixels_y_ = 1.f;
    bool in_frame_ = false;
    bool deferred_ = false;
    bool opaque_frame_ = true;  // cleared with an opaque colour
    std::vector<Command> pending_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> points_;
};

}  // namespace engine
