// Off screen: SDL's software renderer over a surface of our own. Needs neither a
// display nor SDL's video subsystem, so tests, the scenario driver and the JVM-hosted
// library all draw this way.
#include <SDL.h>

#include "engine/log.h"
#include "sdl/sdl_renderer.h"

namespace engine {

std::unique_ptr<Renderer> createOffscreenRenderer(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("renderer: no off-screen picture of %d x %d pixels", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("renderer: no off-screen picture of %d x %d pixels: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return SdlRenderer::forSurface(surface);
}

}  // namespace engine
