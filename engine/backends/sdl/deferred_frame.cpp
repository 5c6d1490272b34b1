#include "sdl/deferred_frame.h"

#include <cstdint>
#include <cstdlib>
#include <unordered_map>

#include "engine/texture.h"
#include "sdl/sdl_rasteriser.h"

namespace engine {

namespace {

// The helper thread's picture, renderer and texture copies. Copies are keyed by the
// texture's serial, never reused, so a texture made where a gone one was is never drawn
// with the old one's copy; those no picture drew last time are dropped.
class HelperCanvas {
public:
    ~HelperCanvas() { close(); }

    bool fit(int width, int height, std::string& problem) {
        if (renderer_ && width == width_ && height == height_) return true;
        close();
        // Over calloc'd memory: only the rows drawn are ever touched.
        size_t pitch = size_t(width) * 4;
        pixels_ = width > 0 && height > 0 ? std::calloc(size_t(height), pitch) : nullptr;
        surface_ = pixels_ ? SDL_CreateRGBSurfaceWithFormatFrom(pixels_, width, height, 32, int(pitch),
                                                                SDL_PIXELFORMAT_RGBA32)
                           : nullptr;
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            problem = pixels_ ? SDL_GetError() : "out of memory";
            close();
            return false;
        }
        width_ = width;
        height_ = height;
        rasteriser_ = std::make_unique<SdlRasteriser>(renderer_, true);
        return true;
    }

    bool draw(const FrameRecording& frame, PixelBuffer& into, std::string& problem) {
        ++picture_;
        std::string upload_problem;
        rasteriser_->draw(frame, [&](Texture* texture) { return copyOf(texture, upload_problem); });
        SDL_RenderFlush(renderer_);
        dropUnused();
        if (!SdlRasteriser::readBack(renderer_, width_, height_, frame.opaque, into, problem)) return false;
        // A picture with a texture or shape missing is still worth sharing; the reason is
        // reported all the same.
        std::string drawn = rasteriser_->takeProblem();
        if (!upload_problem.empty()) problem = "cannot upload a texture: " + upload_problem;
        else if (!drawn.empty()) problem = drawn;
        return true;
    }

private:
    struct Copy {
        SDL_Texture* texture;
        unsigned picture;  // the last picture that drew it
    };

    SDL_Texture* copyOf(Texture* texture, std::string& problem) {
        auto found = copies_.find(texture->serial());
        if (found != copies_.end()) {
            found->second.picture = picture_;
            return found->second.texture;
        }
        // Decoded on the game thread before the picture was handed over; never here.
        if (!texture->isDecoded() || texture->isEmpty()) return nullptr;
        SDL_Texture* made = SdlRasteriser::upload(renderer_, *texture, problem);
        if (made) copies_.emplace(texture->serial(), Copy{made, picture_});
        return made;
    }

    void dropUnused() {
        for (auto it = copies_.begin(); it != copies_.end();) {
            if (it->second.picture == picture_) {
                ++it;
                continue;
            }
            SDL_DestroyTexture(it->second.texture);
            it = copies_.erase(it);
        }
    }

    void close() {
        for (auto& [serial, copy] : copies_) SDL_DestroyTexture(copy.texture);
        copies_.clear();
        rasteriser_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        std::free(pixels_);
        renderer_ = nullptr;
        surface_ = nullptr;
        pixels_ = nullptr;
        width_ = height_ = 0;
    }

    void* pixels_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasteriser> rasteriser_;
    int width_ = 0, height_ = 0;
    unsigned picture_ = 0;
    std::unordered_map<std::uint64_t, Copy> copies_;
};

}  // namespace

SdlDeferredFrame::~SdlDeferredFrame() { frame_.releaseTextures(); }

bool SdlDeferredFrame::rasterise(PixelBuffer& into, std::string& problem) {
    // Only the helper thread rasterises, so the canvas is that thread's alone.
    thread_local HelperCanvas canvas;
    if (!canvas.fit(frame_.width, frame_.height, problem)) return false;
    return canvas.draw(frame_, into, problem);
}

}  // namespace engine
