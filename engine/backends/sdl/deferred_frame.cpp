#include "sdl/deferred_frame.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/texture.h"
#include "sdl/sdl_rasteriser.h"

namespace engine {

namespace {

// One picture's canvas on the helper thread: a software renderer drawing straight into
// the buffer that is then written, and texture copies of its own. A copy is made for the
// first quad that draws its texture and goes after the last one, so a picture holds copies
// only of the textures it is in the middle of (a screen's backgrounds come and go one by
// one), never of every picture it shows at once. Copies are keyed by the texture's serial.
class PictureCanvas {
public:
    ~PictureCanvas() {
        dropCopies();
        rasteriser_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    // into: sized for the picture, and drawn into until the canvas goes.
    bool open(int width, int height, bool opaque, PixelBuffer& into, std::string& problem) {
        if (width <= 0 || height <= 0) {
            problem = "no picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
            return false;
        }
        into.width = width;
        into.height = height;
        into.opaque = opaque;
        into.rgba.assign(size_t(width) * size_t(height) * 4, 0);
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(into.rgba.data(), width, height, 32, width * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) {
            problem = SDL_GetError();
            return false;
        }
        rasteriser_ = std::make_unique<SdlRasteriser>(renderer_, true);
        return true;
    }

    void draw(const FrameRecording& frame, PixelBuffer& into, std::string& problem) {
        // The rasteriser asks for a copy once for each quad, in the order of the commands.
        int quads = 0;
        for (const FrameRecording::Command& command : frame.commands)
            if (command.kind == FrameRecording::Command::Kind::Quad)
                last_quad_[frame.quads[size_t(command.first)].texture->serial()] = quads++;
        std::string upload_problem;
        rasteriser_->draw(frame, [&](Texture* texture) { return copyOf(texture, upload_problem); });
        SDL_RenderFlush(renderer_);
        dropCopies();
        if (into.opaque) SdlRasteriser::makeOpaque(into);
        // A picture with a texture or shape missing is still worth sharing; the reason is
        // reported all the same.
        std::string drawn = rasteriser_->takeProblem();
        if (!upload_problem.empty()) problem = "cannot upload a texture: " + upload_problem;
        else if (!drawn.empty()) problem = drawn;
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

    SDL_Surface* surface_ = nullptr;  // over the buffer being drawn
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRasteriser> rasteriser_;
    std::unordered_map<std::uint64_t, SDL_Texture*> copies_;
    std::unordered_map<std::uint64_t, int> last_quad_;  // by texture: its last quad's number
    int quad_ = 0;                                      // the quad being drawn
    std::optional<std::uint64_t> done_with_;            // a copy to drop before the next quad
};

}  // namespace

SdlDeferredFrame::SdlDeferredFrame(FrameRecording frame) : frame_(std::move(frame)) {
    for (const FrameRecording::Quad& quad : frame_.quads) quad.texture->holdPixels();
}

SdlDeferredFrame::~SdlDeferredFrame() {
    for (const FrameRecording::Quad& quad : frame_.quads) quad.texture->letPixelsGo();
    frame_.releaseTextures();
}

bool SdlDeferredFrame::rasterise(PixelBuffer& into, std::string& problem) {
    PictureCanvas canvas;
    if (!canvas.open(frame_.width, frame_.height, frame_.opaque, into, problem)) return false;
    canvas.draw(frame_, into, problem);
    return true;
}

}  // namespace engine
