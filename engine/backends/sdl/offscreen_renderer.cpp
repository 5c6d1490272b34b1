// Off screen: SDL's software renderer over a surface of our own. Needs neither a
// display nor SDL's video subsystem, so tests, the scenario driver and the JVM-hosted
// library all draw this way.
#include <SDL.h>

#include <cstdlib>

#include "engine/log.h"
#include "sdl/sdl_backend.h"
#include "sdl/sdl_renderer.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("renderer: no off-screen picture of %d x %d pixels", width, height);
        return nullptr;
    }
    // Over calloc'd memory: fresh pages come zeroed from the system and cost nothing until
    // a frame is rasterised into them (SDL would write zeros over every byte at once, and a
    // headless screen is seldom rasterised).
    size_t pitch = size_t(width) * 4;
    void* pixels = std::calloc(size_t(height), pitch);
    SDL_Surface* surface = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, int(pitch),
                                                                        SDL_PIXELFORMAT_RGBA32)
                                  : nullptr;
    if (!surface) {
        log("renderer: no off-screen picture of %d x %d pixels: %s", width, height,
            pixels ? SDL_GetError() : "out of memory");
        std::free(pixels);
        return nullptr;
    }
    return SdlRenderer::forSurface(surface, pixels);
}

std::unique_ptr<Renderer> SdlRenderer::createTarget(int width, int height) {
    return createOffscreenRenderer(width, height);
}

void addSdlBackends(HostBackends& backends) {
    backends.offscreenRenderer = createOffscreenRenderer;
    backends.audio = createMixerAudioBackend;
    backends.window = openSdlWindow;
}

}  // namespace engine
