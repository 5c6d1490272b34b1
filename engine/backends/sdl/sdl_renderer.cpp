#include "sdl/sdl_renderer.h"

#include "sdl/png_file.h"


#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

constexpr float kEdgeTolerance = 0.01f;  // pixels

bool near(float a, float b) { return std::fabs(a - b) <= kEdgeTolerance; }
bool isWhole(float v) { return std::fabs(v - std::round(v)) <= 1e-3f; }

SDL_BlendMode blendFor(bool translucent) { return translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

// Off-screen renderers with a frame waiting to be rasterised. Never destroyed: device
// textures may be released during exit.
std::vector<SdlRenderer*>& deferringRenderers() {
    static auto* renderers = new std::vector<SdlRenderer*>();
    return *renderers;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        log("renderer: cannot draw off screen: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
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

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, SDL_Window* window)
    : renderer_(renderer), surface_(surface), window_(window), deferred_(surface != nullptr) {
    refreshOutputSize();
    design_height_ = float(height_);
    if (deferred_) deferringRenderers().push_back(this);
}

SdlRenderer::~SdlRenderer() {
    discardPending();
    auto& deferring = deferringRenderers();
    deferring.erase(std::remove(deferring.begin(), deferring.end(), this), deferring.end());
    // Device copies die with the SDL renderer, so the textures must forget them first.
    TextureCache::instance().dropDeviceTextures(this);
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void SdlRenderer::destroyDeviceTexture(void* texture) {
    auto* device = static_cast<SDL_Texture*>(texture);
    // A kept frame that still draws this texture is rasterised while it exists.
    for (SdlRenderer* renderer : deferringRenderers())
        if (renderer->uses(device)) renderer->flush();
    SDL_DestroyTexture(device);
}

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

Size SdlRenderer::pixelSize() const {
    if (window_ && !in_frame_) {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) return Size(float(w), float(h));
    }
    return Size(float(width_), float(height_));
}

SDL_FPoint SdlRenderer::toPixels(const Vec2& point) const {
    // Exact fit: each axis scaled on its own; design y grows upwards, pixel y downwards.
    return SDL_FPoint{point.x * to_pixels_x_, (design_height_ - point.y) * to_pixels_y_};
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    if (window_ && !in_frame_) {
        refreshOutputSize();
        if (SDL_RenderTargetSupported(renderer_)) {
            int fw = 0, fh = 0;
            if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &fw, &fh);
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
    Size design = designSize();
    design_height_ = design.height;
    to_pixels_x_ = float(width_) / design.width;
    to_pixels_y_ = float(height_) / design.height;
    // The clear covers every pixel, so a kept frame nobody read is not worth drawing.
    discardPending();
    in_frame_ = true;
    opaque_frame_ = clear.a == 255;
    Command command{};
    command.kind = Command::Kind::Clear;
    command.color = clear;
    submit(command);
}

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

SDL_Texture* SdlRenderer::deviceCopy(Texture* texture) {
    if (void* existing = texture->deviceTexture(this)) return static_cast<SDL_Texture*>(existing);
    // A view of the texture's bytes; SDL copies them into its own texture.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(texture->pixels()),
                                                           texture->width(), texture->height(), 32,
                                                           texture->width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* made = view ? SDL_CreateTextureFromSurface(renderer_, view) : nullptr;
    if (view) SDL_FreeSurface(view);
    if (!made) {
        log("renderer: cannot upload %s: %s", texture->name().empty() ? "a texture" : texture->name().c_str(),
            SDL_GetError());
        return nullptr;
    }
    // Smooth when scaled.
    SDL_SetTextureScaleMode(made, SDL_ScaleModeLinear);
    texture->setDeviceTexture(this, made, destroyDeviceTexture);
    return made;
}

bool SdlRenderer::isUprightRect(const SDL_FPoint p[4]) {
    return near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x) &&
           p[1].x > p[0].x && p[0].y > p[3].y;
}

void SdlRenderer::submit(const Command& command) {
    pending_.push_back(command);
    if (!deferred_) flush();
}

void SdlRenderer::run(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Clear:
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(renderer_);
            break;
        case Command::Kind::Copy:
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_RenderCopyF(renderer_, c.texture, &c.source, &c.area);
            break;
        case Command::Kind::Triangles:
            if (c.texture) {
                // The colour is in the vertices.
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
                SDL_SetTextureBlendMode(c.texture, c.blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            }
            if (SDL_RenderGeometry(renderer_, c.texture, &vertices_[c.first], c.count, &indices_[c.firstIndex],
                                   c.indexCount) != 0) {
                static bool logged = false;
                if (!logged) log("renderer: geometry not drawn: %s", SDL_GetError());
                logged = true;
            }
            break;
        case Command::Kind::FillRect:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.area);
            break;
        case Command::Kind::Lines:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderDrawLinesF(renderer_, &points_[c.first], c.count);
            break;
    }
}

void SdlRenderer::flush() {
    for (const Command& command : pending_) run(command);
    discardPending();
}

void SdlRenderer::discardPending() {
    pending_.clear();
    vertices_.clear();
    indices_.clear();
    points_.clear();
}

bool SdlRenderer::uses(const SDL_Texture* texture) const {
    for (const Command& command : pending_)
        if (command.texture == texture) return true;
    return false;
}

void SdlRenderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) {
    if (!texture || texture->isEmpty() || color.a == 0) return;
    SDL_Texture* device = deviceCopy(texture);
    if (!device) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    Command command{};
    command.texture = device;
    command.blend = blendFor(texture->hasAlpha() || color.a < 255);

    bool wholeSource = isWhole(source.origin.x) && isWhole(source.origin.y) && isWhole(source.size.width) &&
                       isWhole(source.size.height);
    if (wholeSource && isUprightRect(p)) {
        // Rounded edges: neighbouring quads meet without gaps or overlaps.
        float left = std::round(p[0].x), right = std::round(p[1].x);
        float top = std::round(p[3].y), bottom = std::round(p[0].y);
        if (right <= left || bottom <= top) return;
        command.kind = Command::Kind::Copy;
        command.color = color;
        command.source = SDL_Rect{int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                                  int(std::lround(source.size.width)), int(std::lround(source.size.height))};
        command.area = SDL_FRect{left, top, right - left, bottom - top};
        submit(command);
        return;
    }

    // Any affine shape: two textured triangles, the colour per vertex.
    float tw = float(texture->width()), th = float(texture->height());
    float u0 = source.minX() / tw, u1 = source.maxX() / tw;
    float vTop = source.minY() / th, vBottom = source.maxY() / th;
    SDL_Color c{color.r, color.g, color.b, color.a};
    command.kind = Command::Kind::Triangles;
    command.first = int(vertices_.size());
    command.count = 4;
    command.firstIndex = int(indices_.size());
    command.indexCount = 6;
    vertices_.push_back({p[0], c, {u0, vBottom}});
    vertices_.push_back({p[1], c, {u1, vBottom}});
    vertices_.push_back({p[2], c, {u1, vTop}});
    vertices_.push_back({p[3], c, {u0, vTop}});
    for (int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(index);
    submit(command);
}

void SdlRenderer::drawSolidQuad(const Vec2 corners[4], const Color4B& color) {
    if (color.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (!isUprightRect(p)) {
        drawSolidPolygon(corners, 4, color);
        return;
    }
    float left = std::round(p[0].x), right = std::round(p[1].x);
    float top = std::round(p[3].y), bottom = std::round(p[0].y);
    if (right <= left || bottom <= top) return;
    Command command{};
    command.kind = Command::Kind::FillRect;
    command.blend = blendFor(color.a < 255);
    command.color = color;
    command.area = SDL_FRect{left, top, right - left, bottom - top};
    submit(command);
}

void SdlRenderer::drawPolyline(const Vec2* points, int count, bool closed, const Color4B& color) {
    if (!points || count < 2 || color.a == 0) return;
    Command command{};
    command.kind = Command::Kind::Lines;
    command.blend = blendFor(color.a < 255);
    command.color = color;
    command.first = int(points_.size());
    for (int i = 0; i < count; ++i) points_.push_back(toPixels(points[i]));
    if (closed) points_.push_back(points_[command.first]);
    command.count = int(points_.size()) - command.first;
    submit(command);
}

void SdlRenderer::drawSolidPolygon(const Vec2* points, int count, const Color4B& color) {
    if (!points || count < 3 || color.a == 0) return;
    // A fan: the debug shapes are convex.
    SDL_Color c{color.r, color.g, color.b, color.a};
    Command command{};
    command.kind = Command::Kind::Triangles;
    command.blend = blendFor(color.a < 255);
    command.first = int(vertices_.size());
    command.count = count;
    command.firstIndex = int(indices_.size());
    for (int i = 0; i < count; ++i) vertices_.push_back(SDL_Vertex{toPixels(points[i]), c, {0.f, 0.f}});
    for (int i = 1; i + 1 < count; ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    command.indexCount = int(indices_.size()) - command.firstIndex;
    submit(command);
}

bool SdlRenderer::readPixels(SDL_Surface* into) {
    flush();
    bool switchTarget = frame_ && !in_frame_;
    if (switchTarget) SDL_SetRenderTarget(renderer_, frame_);
    int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, into->pixels, into->pitch);
    if (switchTarget) SDL_SetRenderTarget(renderer_, nullptr);
    if (result != 0) {
        log("renderer: cannot read the picture back: %s", SDL_GetError());
        return false;
    }
    if (opaque_frame_) {
        // Blending over an opaque frame can leave alpha a step short of 255.
        for (int y = 0; y < into->h; ++y) {
            Uint8* row = static_cast<Uint8*>(into->pixels) + size_t(y) * into->pitch;
            for (int x = 0; x < into->w; ++x) row[x * 4 + 3] = 255;
        }
    }
    return true;
}

bool SdlRenderer::savePNG(const std::string& fullPath) {
    if (fullPath.empty()) {
        log("screenshot: no file name");
        return false;
    }
    int w = width_, h = height_;
    if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        log("screenshot %s: %s", fullPath.c_str(), SDL_GetError());
        return false;
    }
    bool ok = readPixels(shot) &&
              replaceWithPng(fullPath, static_cast<const unsigned char*>(shot->pixels), shot->w, shot->h, shot->pitch);
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine
