#include "sdl/deferred_frame.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "engine/texture.h"
#include "sdl/sdl_rasteriser.h"

namespace engine {

namespace {

// The helper thread's picture, renderer and texture copies. A copy is made for the first
// quad that draws its texture and goes after the last one, so a picture holds copies only
// of the textures it is in the middle of (a screen's backgrounds come and go one by one),
// never of every picture it shows at once. Copies are keyed by the texture's serial.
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
        // The rasteriser asks for a copy once for each quad, in the order of the commands.
        last_quad_.clear();
        int quads = 0;
        for (const FrameRecording::Command& command : frame.commands)
            if (command.kind == FrameRecording::Command::Kind::Quad)
                last_quad_[frame.quads[size_t(command.first)].texture->serial()] = quads++;
        quad_ = 0;
        std::string upload_problem;
        rasteriser_->draw(frame, [&](Texture* texture) { return copyOf(texture, upload_problem); });
        SDL_RenderFlush(renderer_);
        dropCopies();
        if (!SdlRasteriser::readBack(renderer_, width_, height_, frame.opaque, into, problem)) return false;
        // A picture with a texture or shape missing is still worth sharing; the reason is
        // reported all the same.
        std::string drawn = rasteriser_->takeProblem();
        if (!upload_problem.empty()) problem = "cannot upload a texture: " + upload_problem;
        else if (!drawn.empty()) problem = drawn;
        return true;
    }

private:
    SDL_Texture* copyOf(Texture* texture, std::string& problem) {
        // The previous quad was its copy's last: SDL draws what it queued with the copy
        // before the copy goes.
        if (done_with_) dropCopy(*done_with_);
        done_with_.reset();
        const int quad = quad_++;
        const std::uint64_t serial = texture->serial();
        SDL_Texture* copy = nullptr;
        auto found = copies_.find(serial);
        if (found != copies_.end()) {
            copy = found->second;
        } else if (texture->isDecoded() && !texture->isEmpty()) {
            // Decoded on the game thread before the picture was handed over; never here.
            copy = SdlRasteriser::upload(renderer_, *texture, problem);
            if (copy) copies_.emplace(serial, copy);
        }
        if (copy && last_quad_[serial] == quad) done_with_ = serial;
        return copy;
    }

    void dropCopy(std::uint64_t serial) {
        auto found = copies_.find(serial);
        if (found == copies_.end()) return;
        SDL_DestroyTexture(found->second);
        copies_.erase(found);
    }

    void dropCopies() {
        for (auto& [serial, copy] : copies_) SDL_DestroyTexture(copy);
        copies_.clear();
        done_with_.reset();
    }

public:
    void close() {
        dropCopies();
        rasteriser_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
        std::free(pixels_);
        renderer_ = nullptr;
        surface_ = nullptr;
        pixels_ = nullptr;
        width_ = height_ = 0;
    }

private:
    void* pixels_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasteriser> rasteriser_;
    int width_ = 0, height_ = 0;
    std::unordered_map<std::uint64_t, SDL_Texture*> copies_;
    std::unordered_map<std::uint64_t, int> last_quad_;  // by texture: its last quad's number
    int quad_ = 0;                                      // the quad being drawn
    std::optional<std::uint64_t> done_with_;            // a copy to drop before the next quad
};

// Only the helper thread rasterises, so the canvas is that thread's alone.
HelperCanvas& helperCanvas() {
    thread_local HelperCanvas canvas;
    return canvas;
}

}  // namespace

SdlDeferredFrame::SdlDeferredFrame(FrameRecording frame) : frame_(std::move(frame)) {
    for (const FrameRecording::Quad& quad : frame_.quads) quad.texture->holdPixels();
}

SdlDeferredFrame::~SdlDeferredFrame() {
    for (const FrameRecording::Quad& quad : frame_.quads) quad.texture->letPixelsGo();
    frame_.releaseTextures();
}

bool SdlDeferredFrame::rasterise(PixelBuffer& into, std::string& problem) {
    HelperCanvas& canvas = helperCanvas();
    if (!canvas.fit(frame_.width, frame_.height, problem)) return false;
    return canvas.draw(frame_, into, problem);
}

void SdlDeferredFrame::helperIdle() { helperCanvas().close(); }

}  // namespace engine
