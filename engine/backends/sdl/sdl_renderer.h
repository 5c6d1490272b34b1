#pragma once
// The one renderer over SDL_Renderer, for the window and off screen alike.
//
// Off screen, a frame is kept as a list of SDL draw calls and rasterised only when its
// pixels are read: a headless run draws every frame but looks at few of them, and SDL's
// software rotation is slow. The kept frame holds its textures, and their device copies
// are made only when it is rasterised: frames nobody reads copy no picture. Device
// textures released meanwhile are kept until the kept frame is drawn or dropped. The
// window draws at once.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

class SdlRenderer : public Renderer, public TextureDevice {
public:
    // Draws into a surface it owns; needs no display. ownedPixels: the surface's memory when
    // the surface was made over memory of our own (malloc'd), freed after the surface.
    static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* surface, void* ownedPixels = nullptr);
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
    void drawOutlines(const Vec2* points, int pointCount, const Outline* outlines, int outlineCount,
                      const AffineTransform& transform) override;
    bool readPixels(PixelBuffer& into) override;
    void releaseDeviceTexture(void* handle) override;

    void finishFrame() override { flush(); }

private:
    struct Command {
        enum class Kind : unsigned char { Clear, Quad, Triangles, FillRect, Lines, Outlines } kind;
        SDL_BlendMode blend;
        Color4B color;  // clear, fill or line colour
        SDL_FRect area;
        int first, count;            // quads_, vertices_ (triangles), points_ (lines) or outlines_
        int firstIndex, indexCount;  // indices_; outlines: outline_points_, outline_transforms_
    };
    // A textured quad as drawQuad was given it, in design units. The texture is retained
    // until the quad is drawn or dropped.
    struct Quad {
        Texture* texture;
        Vec2 corners[4];
        Rect source;
        Color4B color;
        float textureWidth, textureHeight;
        SDL_BlendMode blend;
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    void refreshOutputSize();
    SDL_FPoint toPixels(const Vec2& point) const;
    SDL_Texture* deviceCopy(Texture* texture);
    // corners in pixels; true when they form an upright rectangle, bottom edge first.
    static bool isUprightRect(const SDL_FPoint pixels[4]);
    void submit(const Command& command);
    void run(const Command& command);
    void flush();
    void discardPending();
    void drawOutlineBatch(const Command& command);
    void drawQuadNow(const Quad& quad);
    void renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off screen: the picture, owned
    void* surface_pixels_ = nullptr;  // its memory, when ours
    SDL_Window* window_ = nullptr;    // window mode: not owned
    // Window mode: frames are drawn here and copied to the window, so the last frame
    // can still be read after it was presented.
    SDL_Texture* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    // The design-to-pixel mapping of the frame being drawn.
    float design_height_ = 0.f, to_pixels_x_ = 1.f, to_pixels_y_ = 1.f;
    bool in_frame_ = false;
    bool deferred_ = false;
    bool software_ = false;  // SDL's own rasteriser, not a GPU
    bool opaque_frame_ = true;  // cleared with an opaque colour
    std::vector<Command> pending_;
    std::vector<Quad> quads_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_FPoint> points_;
    // Outlines as given: their points and one transform per call.
    std::vector<Outline> outlines_;
    std::vector<Vec2> outline_points_;
    std::vector<AffineTransform> outline_transforms_;
    std::vector<SDL_Texture*> retired_;  // released while a kept frame may draw them
    // Scratch for rasterising outlines, kept between frames.
    std::vector<SDL_FPoint> outline_pixels_;
    std::vector<SDL_Vertex> geometry_;
    std::vector<int> geometry_indices_;
};

}  // namespace engine
