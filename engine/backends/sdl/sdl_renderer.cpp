/*
 * Turns the engine's draw calls into commands in one FrameRecording, kept_, and replays them
 * through SdlRasteriser. The draw methods drop what cannot show, append their data to the
 * recording and call submit, which for a window flushes at once and off screen leaves the command
 * waiting. Off screen, pixels appear only when readPixels or finishFrame calls flush, or the whole
 * recording leaves through takeFrame. flush, a new beginFrame and the destructor end in
 * discardPending, which lets go of the recording's textures and destroys the device textures
 * parked in retired_.
 */
#include "sdl/sdl_renderer.h"

#include <cstdlib>
#include <string>

#include "engine/log.h"
#include "engine/texture.h"
#include "sdl/deferred_frame.h"

namespace engine {

namespace {

using pixel_grid::isUprightRect;
using pixel_grid::roundPixel;

SDL_BlendMode blendFor(bool translucent) { return translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

// A failed query counts as not software, so the rasteriser then takes its path for accelerated
// renderers.
bool isSoftware(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

// Takes ownership of both arguments whatever happens: each early return frees what it was given,
// so the caller must not free either after a failure. ownedPixels may be null, since free accepts
// that.
std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* surface, void* ownedPixels) {
    if (!surface) {
        std::free(ownedPixels);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("renderer: cannot draw off screen: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        std::free(ownedPixels);
        return nullptr;
    }
    // From here the destructor does the freeing, so the pixels must be handed over before anything
    // else can fail.
    std::unique_ptr<SdlRenderer> made(new SdlRenderer(renderer, surface, nullptr));
    made->surface_pixels_ = ownedPixels;
    return made;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
    // Tries the best renderer first: accelerated with vsync, accelerated without, then software.
    // Without vsync, presenting does not wait for the display, and the pace of the frames rests
    // with the caller's loop.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("renderer: cannot draw into the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        log("renderer: %s%s", info.name, (info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : "");
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr, window));
}

// Having a surface is what makes a renderer deferred; a window renderer is given a null one. Until
// the first beginFrame the design height equals the pixel height, so the recording has a usable
// size even before any frame.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer),
      surface_(surface),
      window_(window),
      deferred_(surface != nullptr),
      rasteriser_(renderer, isSoftware(renderer)) {
    refreshOutputSize();
    kept_.width = width_;
    kept_.height = height_;
    kept_.design_height = float(height_);
}

// The order matters. Emptying the recording first means a device texture released from here on is
// destroyed at once and not parked in retired_, which nothing would empty again. The SDL renderer
// goes before the surface it draws into, and the surface before the memory under it.
SdlRenderer::~SdlRenderer() {
    discardPending();
    // Device copies die with the SDL renderer, so the textures must forget them first.
    TextureCache::instance().dropDeviceTextures(this);
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    std::free(surface_pixels_);
}

void SdlRenderer::releaseDeviceTexture(void* handle) {
    auto* device = static_cast<SDL_Texture*>(handle);
    // A kept frame may still draw it: it goes when that frame is drawn or dropped.
    if (!kept_.empty()) retired_.push_back(device);
    else SDL_DestroyTexture(device);
}

// A failed query or a zero size, as a minimised window may give, leaves the last good size in
// place.
void SdlRenderer::refreshOutputSize() {
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

// Between frames a window is asked afresh, so a resize is seen before the next beginFrame. Inside
// a frame the size stays the one the frame began with, because its mapping and target were made
// for it.
Size SdlRenderer::pixelSize() const {
    if (window_ && !in_frame_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) return Size(float(w), float(h));
    }
    return Size(float(width_), float(height_));
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    if (window_ && !in_frame_) {
        refreshOutputSize();
        if (SDL_RenderTargetSupported(renderer_)) {
            int fw = 0, fh = 0;
            if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh);
            // The target is rebuilt only when the output size has changed. Making it can fail;
            // frame_ is then null and the frame is drawn straight into the window.
            if (!frame_ || fw != width_ || fh != height_) {
                if (frame_) SDL_DestroyTexture(frame_);
                frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
            }
            if (frame_ && SDL_SetRenderTarget(renderer_, frame_) != 0) {
                SDL_DestroyTexture(frame_);
                frame_ = nullptr;
            }
        }
    }
    // The clear covers every pixel, so a kept frame nobody read is not worth drawing.
    discardPending();
    // Set before the Clear is submitted, because toPixels uses this mapping for the draws that
    // follow. With 960 pixels across a design width of 320, to_pixels_x is 3, so a point 10 units
    // along lands 30 pixels along.
    Size design = designSize();
    kept_.width = width_;
    kept_.height = height_;
    kept_.design_height = design.height;
    kept_.to_pixels_x = float(width_) / design.width;
    kept_.to_pixels_y = float(height_) / design.height;
    kept_.opaque = clear.a == 255;
    in_frame_ = true;
    FrameRecording::Command command{};
    command.kind = FrameRecording::Command::Kind::Clear;
    command.color = clear;
    submit(command);
}

// Off screen this only closes the frame, after which takeFrame may hand it over. For a window the
// target goes back to the window first, or the copy would read and write the same texture.
// Blending is off so that the frame's own alpha cannot mix it with what the window held.
void SdlRenderer::endFrame() {
    if (!in_frame_) return;
    in_frame_ = false;
    if (!window_) return;
    if (frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    }
    SDL_RenderPresent(renderer_);
}

// Gives the texture's copy for this renderer, making it on first use. A failure stores nothing, so
// a later draw of the same texture tries the upload again.
SDL_Texture* SdlRenderer::deviceCopy(Texture* texture) {
    if (void* existing = texture->deviceTexture(this)) return static_cast<SDL_Texture*>(existing);
    // A picture damaged past its header has just said so, and is empty from now on.
    const unsigned char* pixels = texture->pixels();
    if (!pixels) return nullptr;
    std::string problem;
    SDL_Texture* made = SdlRasteriser::upload(renderer_, *texture, problem);
    if (!made) {
        log("renderer: cannot upload %s: %s", texture->name().empty() ? "a texture" : texture->name().c_str(),
            problem.c_str());
        return nullptr;
    }
    texture->setDeviceTexture(this, made);
    return made;
}

// The command's data must already be in the recording's arrays: for a window this call draws it
// before returning.
void SdlRenderer::submit(const FrameRecording::Command& command) {
    kept_.commands.push_back(command);
    if (!deferred_) flush();
}

void SdlRenderer::flush() {
    if (kept_.empty()) return;
    rasteriser_.draw(kept_, [this](Texture* texture) { return deviceCopy(texture); });
    // SDL may batch the calls; the pixels are drawn now.
    SDL_RenderFlush(renderer_);
    std::string problem = rasteriser_.takeProblem();
    // Shared by all renderers in the process, so one problem is logged in all and a fault repeated
    // on each frame cannot flood the log. The problem is still taken each time, which leaves the
    // rasteriser ready to note the next.
    static bool logged = false;
    if (!problem.empty() && !logged) log("renderer: %s", problem.c_str());
    logged = logged || !problem.empty();
    discardPending();
}

// Must run only once the recording is drawn or given up: the retired textures may be the very ones
// its quads would use.
void SdlRenderer::discardPending() {
    kept_.releaseTextures();
    for (SDL_Texture* texture : retired_) SDL_DestroyTexture(texture);
    retired_.clear();
}

// Gives nullptr for a window, inside a frame or when nothing is kept, so a half-drawn frame cannot
// leave. A frame already flushed has nothing left to take either.
std::unique_ptr<DeferredPicture> SdlRenderer::takeFrame() {
    if (!deferred_ || in_frame_ || kept_.empty()) return nullptr;
    auto picture = std::make_unique<SdlDeferredFrame>(std::move(kept_));
    kept_.clear();  // moved from: its draws are the picture's now, its mapping stays
    // The picture draws its own copies: those kept back for it can go.
    for (SDL_Texture* texture : retired_) SDL_DestroyTexture(texture);
    retired_.clear();
    return picture;
}

void SdlRenderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) {
    if (!texture || texture->isEmpty() || color.a == 0) return;
    // Decoded now, as any shown picture is; a damaged one is empty from here on.
    if (!texture->pixels()) return;
    // Kept as given: the pixels and the device copy are worked out when the frame is
    // rasterised, which off screen is seldom.
    FrameRecording::Quad quad;
    // The recording's own reference, so the caller may release the texture before the frame is
    // drawn. releaseTextures gives it back, or the picture takes it over in takeFrame.
    texture->retain();
    quad.texture = texture;
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
    quad.source = source;
    quad.color = color;
    quad.textureWidth = float(texture->width());
    quad.textureHeight = float(texture->height());
    // A texture without alpha still needs blending when the tint is translucent: a tint alpha of
    // 128 must let the background through.
    quad.blend = blendFor(texture->hasAlpha() || color.a < 255);
    FrameRecording::Command command{};
    command.kind = FrameRecording::Command::Kind::Quad;
    command.first = int(kept_.quads.size());
    kept_.quads.push_back(quad);
    submit(command);
}

// An upright rectangle becomes one fill on whole pixels; anything rotated or skewed goes to
// drawSolidPolygon as two triangles.
void SdlRenderer::drawSolidQuad(const Vec2 corners[4], const Color4B& color) {
    if (color.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (!isUprightRect(p)) {
        drawSolidPolygon(corners, 4, color);
        return;
    }
    // Corners run from bottom left to bottom right, with top left last, and pixel y grows
    // downwards, so the top edge comes from corner 3. Edges are rounded, not the size: neighbours
    // sharing an edge round it alike and leave no gap. A rectangle that rounds to no width or
    // height is dropped.
    float left = roundPixel(p[0].x), right = roundPixel(p[1].x);
    float top = roundPixel(p[3].y), bottom = roundPixel(p[0].y);
    if (right <= left || bottom <= top) return;
    FrameRecording::Command command{};
    command.kind = FrameRecording::Command::Kind::FillRect;
    command.blend = blendFor(color.a < 255);
    command.color = color;
    command.area = SDL_FRect{left, top, right - left, bottom - top};
    submit(command);
}

void SdlRenderer::drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) {
    if (!points || count < 2 || color.a == 0) return;
    FrameRecording::Command command{};
    command.kind = FrameRecording::Command::Kind::Lines;
    command.blend = blendFor(color.a < 255);
    command.color = color;
    command.first = int(kept_.points.size());
    for (int i = 0; i < count; ++i) kept_.points.push_back(toPixels(points[i]));
    // Closing repeats the first point, so a closed square is stored as five points and the
    // command's count is 5, not the caller's 4.
    if (closed) kept_.points.push_back(kept_.points[command.first]);
    command.count = int(kept_.points.size()) - command.first;
    submit(command);
}

void SdlRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    if (!points || count < 3 || color.a == 0) return;
    // A fan: the debug shapes are convex.
    SDL_Color c{color.r, color.g, color.b, color.a};
    FrameRecording::Command command{};
    command.kind = FrameRecording::Command::Kind::Triangles;
    command.blend = blendFor(color.a < 255);
    command.first = int(kept_.vertices.size());
    command.count = count;
    command.firstIndex = int(kept_.indices.size());
    for (int i = 0; i < count; ++i) kept_.vertices.push_back(SDL_Vertex{toPixels(points[i]), c, {0.f, 0.f}});
    // Indices count from this command's first vertex, not from the start of the array. Four points
    // give the triangles 0 1 2 and 0 2 3, so indexCount is 6. A concave shape would be filled
    // outside its edge.
    for (int i = 1; i + 1 < count; ++i) {
        kept_.indices.push_back(0);
        kept_.indices.push_back(i);
        kept_.indices.push_back(i + 1);
    }
    command.indexCount = int(kept_.indices.size()) - command.firstIndex;
    submit(command);
}

void SdlRenderer::drawOutlines(const Vec2* points, int pointCount, const Outline* outlines, int outlineCount,
                               const AffineTransform& transform) {
    if (!points || pointCount <= 0 || !outlines || outlineCount <= 0) return;
    // Kept as given, with their transform: the lines are only worked out when the frame
    // is rasterised, and a circle costs one record here, not a point per segment.
    FrameRecording::Command command{};
    // Two fields have another meaning here: firstIndex is where this call's points start, and
    // indexCount is the position of its transform, not a number of indices. Each outline's own
    // first still counts from the start of the caller's points.
    command.kind = FrameRecording::Command::Kind::Outlines;
    command.first = int(kept_.outlines.size());
    command.firstIndex = int(kept_.outline_points.size());
    command.indexCount = int(kept_.outline_transforms.size());
    kept_.outline_points.insert(kept_.outline_points.end(), points, points + pointCount);
    kept_.outline_transforms.push_back(transform);
    for (int i = 0; i < outlineCount; ++i) {
        const Outline& outline = outlines[i];
        // Skips outlines with nothing to draw or with a range outside the points, so the
        // rasteriser does not meet them. With 10 points, first 8 and count 3 would reach 11 and is
        // skipped.
        if (outline.count < 2 || outline.color.a == 0 || outline.first < 0 || outline.first + outline.count > pointCount)
            continue;
        kept_.outlines.push_back(outline);
    }
    command.count = int(kept_.outlines.size()) - command.first;
    if (command.count > 0) submit(command);
}

// Works inside a frame and after it. Pending commands are flushed first, since the pixels must
// include them. After endFrame the window is the target again, so frame_ is selected for the read
// and the window put back, even when the read fails.
bool SdlRenderer::readPixels(PixelBuffer& into) {
    int w = width_, h = height_;
    if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h);
    flush();
    bool switchTarget = frame_ && !in_frame_;
    if (switchTarget) SDL_SetRenderTarget(renderer_, frame_);
    std::string problem;
    bool read = SdlRasteriser::readBack(renderer_, w, h, kept_.opaque, into, problem);
    if (switchTarget) SDL_SetRenderTarget(renderer_, nullptr);
    if (!read) log("renderer: cannot read the picture back: %s", problem.c_str());
    return read;
}

}  // namespace engine
