#pragma once
// The one renderer over SDL_Renderer, for the window and off screen alike.
//
// Off screen, a frame is kept as a list of SDL draw calls and rasterised only when its
// pixels are read: a headless run draws every frame but looks at few of them, and SDL's
// software rotation is slow. The kept frame holds its textures, and their device copies
// are made only when it is rasterised: frames nobody reads copy no picture. Device
// textures released meanwhile are kept until the kept frame is drawn or dropped. A
// screenshot's kept frame is handed whole to the helper thread (takeFrame). The window
// draws at once.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/texture.h"
#include "sdl/frame_recording.h"
#include "sdl/sdl_rasteriser.h"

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
    // Off screen, between frames: the kept frame, to be rasterised on the helper thread.
    // This renderer is left without it (its pixels stay those of the frame before).
    std::unique_ptr<DeferredPicture> takeFrame() override;
    // Render targets draw in software off screen, as this renderer does.
    std::unique_ptr<Renderer> createTarget(int width, int height) override;

private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window);
    void refreshOutputSize();
    SDL_FPoint toPixels(const Vec2& point) const { return kept_.toPixels(point); }
    SDL_Texture* deviceCopy(Texture* texture);
    void submit(const FrameRecording::Command& command);
    void flush();
    void discardPending();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // off screen: the picture, owned
    void* surface_pixels_ = nullptr;  // its memory, when ours
    SDL_Window* window_ = nullptr;    // window mode: not owned
    // Window mode: frames are drawn here and copied to the window, so the last frame
    // can still be read after it was presented.
    SDL_Texture* frame_ = nullptr;
    int width_ = 0, height_ = 0;
    bool in_frame_ = false;
    bool deferred_ = false;
    FrameRecording kept_;  // the frame being drawn, or kept undrawn
    SdlRasteriser rasteriser_;
    std::vector<SDL_Texture*> retired_;  // released while a kept frame may draw them
};

}  // namespace engine
