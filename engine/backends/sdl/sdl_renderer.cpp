#include "sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

constexpr float kEdgeTolerance = 0.01f;  // pixels

bool near(float a, float b) { return std::fabs(a - b) <= kEdgeTolerance; }
// Halves away from zero, as std::lround, but inline: quads are rounded on every draw.
// Pixel and texture coordinates are far inside int's range.
int roundToInt(float v) { return int(v + (v < 0.f ? -0.5f : 0.5f)); }
float roundPixel(float v) { return float(roundToInt(v)); }
bool isWhole(float v) { return std::fabs(v - roundPixel(v)) <= 1e-3f; }

SDL_BlendMode blendFor(bool translucent) { return translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

// Debug outlines are one pixel wide.
constexpr float kHalfLineWidth = 0.5f;

}  // namespace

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
    std::unique_ptr<SdlRenderer> made(new SdlRenderer(renderer, surface, nullptr));
    made->surface_pixels_ = ownedPixels;
    return made;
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
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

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
    if (!pending_.empty()) retired_.push_back(device);
    else SDL_DestroyTexture(device);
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
    // A picture damaged past its header has just said so, and is empty from now on.
    const unsigned char* pixels = texture->pixels();
    if (!pixels) return nullptr;
    // A view of the texture's bytes; SDL copies them into its own texture.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(pixels),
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
    texture->setDeviceTexture(this, made);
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
        case Command::Kind::Quad:
            drawQuadNow(quads_[size_t(c.first)]);
            break;
        case Command::Kind::Triangles:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            renderGeometry(nullptr, &vertices_[size_t(c.first)], c.count, &indices_[size_t(c.firstIndex)],
                           c.indexCount);
            break;
        case Command::Kind::FillRect:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.area);
            break;
        case Command::Kind::Outlines:
            drawOutlineBatch(c);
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
    // SDL may batch the calls; the pixels are drawn now.
    if (!pending_.empty()) SDL_RenderFlush(renderer_);
    discardPending();
}

void SdlRenderer::discardPending() {
    pending_.clear();
    // Released last: a texture going now hands its copy back with no frame pending.
    std::vector<Quad> dropped;
    dropped.swap(quads_);
    vertices_.clear();
    indices_.clear();
    points_.clear();
    outlines_.clear();
    outline_points_.clear();
    outline_transforms_.clear();
    for (SDL_Texture* texture : retired_) SDL_DestroyTexture(texture);
    retired_.clear();
    for (const Quad& quad : dropped) quad.texture->release();
    dropped.clear();
    dropped.swap(quads_);  // keeps the capacity for the next frame
}

void SdlRenderer::drawQuad(Texture* texture, const Vec2 corners[4], const Rect& source, const Color4B& color) {
    if (!texture || texture->isEmpty() || color.a == 0) return;
    // Decoded now, as any shown picture is; a damaged one is empty from here on.
    if (!texture->pixels()) return;
    // Kept as given: the pixels and the device copy are worked out when the frame is
    // rasterised, which off screen is seldom.
    Quad quad;
    texture->retain();
    quad.texture = texture;
    for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
    quad.source = source;
    quad.color = color;
    quad.textureWidth = float(texture->width());
    quad.textureHeight = float(texture->height());
    quad.blend = blendFor(texture->hasAlpha() || color.a < 255);
    Command command{};
    command.kind = Command::Kind::Quad;
    command.first = int(quads_.size());
    quads_.push_back(quad);
    submit(command);
}

void SdlRenderer::drawQuadNow(const Quad& quad) {
    SDL_Texture* device = deviceCopy(quad.texture);
    if (!device) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(quad.corners[i]);
    const Rect& source = quad.source;
    const Color4B& color = quad.color;
    bool wholeSource = isWhole(source.origin.x) && isWhole(source.origin.y) && isWhole(source.size.width) &&
                       isWhole(source.size.height);
    if (wholeSource && isUprightRect(p)) {
        // Rounded edges: neighbouring quads meet without gaps or overlaps.
        float left = roundPixel(p[0].x), right = roundPixel(p[1].x);
        float top = roundPixel(p[3].y), bottom = roundPixel(p[0].y);
        if (right <= left || bottom <= top) return;
        SDL_Rect from{roundToInt(source.origin.x), roundToInt(source.origin.y), roundToInt(source.size.width),
                      roundToInt(source.size.height)};
        SDL_FRect to{left, top, right - left, bottom - top};
        SDL_SetTextureColorMod(device, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(device, color.a);
        SDL_SetTextureBlendMode(device, quad.blend);
        SDL_RenderCopyF(renderer_, device, &from, &to);
        return;
    }
    // Any affine shape: two textured triangles, the colour per vertex.
    float u0 = source.minX() / quad.textureWidth, u1 = source.maxX() / quad.textureWidth;
    float vTop = source.minY() / quad.textureHeight, vBottom = source.maxY() / quad.textureHeight;
    SDL_Color c{color.r, color.g, color.b, color.a};
    const SDL_Vertex vertices[4] = {
        {p[0], c, {u0, vBottom}}, {p[1], c, {u1, vBottom}}, {p[2], c, {u1, vTop}}, {p[3], c, {u0, vTop}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetTextureBlendMode(device, quad.blend);
    renderGeometry(device, vertices, 4, kIndices, 6);
}

void SdlRenderer::renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0) {
        static bool logged = false;
        if (!logged) log("renderer: geometry not drawn: %s", SDL_GetError());
        logged = true;
    }
}

void SdlRenderer::drawSolidQuad(const Vec2 corners[4], const Color4B& color) {
    if (color.a == 0) return;
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = toPixels(corners[i]);
    if (!isUprightRect(p)) {
        drawSolidPolygon(corners, 4, color);
        return;
    }
    float left = roundPixel(p[0].x), right = roundPixel(p[1].x);
    float top = roundPixel(p[3].y), bottom = roundPixel(p[0].y);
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

void SdlRenderer::drawOutlines(const Vec2* points, int pointCount, const Outline* outlines, int outlineCount,
                               const AffineTransform& transform) {
    if (!points || pointCount <= 0 || !outlines || outlineCount <= 0) return;
    // Kept as given, with their transform: the lines are only worked out when the frame
    // is rasterised, and a circle costs one record here, not a point per segment.
    Command command{};
    command.kind = Command::Kind::Outlines;
    command.first = int(outlines_.size());
    command.firstIndex = int(outline_points_.size());
    command.indexCount = int(outline_transforms_.size());
    outline_points_.insert(outline_points_.end(), points, points + pointCount);
    outline_transforms_.push_back(transform);
    for (int i = 0; i < outlineCount; ++i) {
        const Outline& outline = outlines[i];
        if (outline.count < 2 || outline.color.a == 0 || outline.first < 0 || outline.first + outline.count > pointCount)
            continue;
        outlines_.push_back(outline);
    }
    command.count = int(outlines_.size()) - command.first;
    if (command.count > 0) submit(command);
}

void SdlRenderer::drawOutlineBatch(const Command& command) {
    // On a GPU every segment is a one-pixel quad, lengthened by half a pixel at both ends
    // so corners close, all of them in one geometry call. SDL's software rasteriser draws
    // a line strip per outline faster than it fills that many thin triangles.
    geometry_.clear();
    geometry_indices_.clear();
    auto segment = [this](SDL_FPoint p, SDL_FPoint q, SDL_Color color) {
        float dx = q.x - p.x, dy = q.y - p.y;
        float length = std::sqrt(dx * dx + dy * dy);
        if (length <= 0.f) dx = 1.f, dy = 0.f, length = 1.f;
        float ux = dx / length * kHalfLineWidth, uy = dy / length * kHalfLineWidth;
        int base = int(geometry_.size());
        geometry_.push_back({{p.x - ux - uy, p.y - uy + ux}, color, {0, 0}});
        geometry_.push_back({{p.x - ux + uy, p.y - uy - ux}, color, {0, 0}});
        geometry_.push_back({{q.x + ux + uy, q.y + uy - ux}, color, {0, 0}});
        geometry_.push_back({{q.x + ux - uy, q.y + uy + ux}, color, {0, 0}});
        for (int index : {0, 1, 2, 0, 2, 3}) geometry_indices_.push_back(base + index);
    };
    bool translucent = false;
    const AffineTransform& t = outline_transforms_[size_t(command.indexCount)];
    const Vec2* points = &outline_points_[size_t(command.firstIndex)];
    std::vector<SDL_FPoint>& mapped = outline_pixels_;
    for (int i = command.first; i < command.first + command.count; ++i) {
        const Outline& outline = outlines_[size_t(i)];
        SDL_Color color{outline.color.r, outline.color.g, outline.color.b, outline.color.a};
        translucent = translucent || color.a < 255;
        mapped.clear();
        for (int k = 0; k < outline.count; ++k)
            mapped.push_back(toPixels(t.apply(outline.place(points[outline.first + k]))));
        if (software_) {
            if (outline.closed) mapped.push_back(mapped.front());
            SDL_SetRenderDrawBlendMode(renderer_, blendFor(color.a < 255));
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderDrawLinesF(renderer_, mapped.data(), int(mapped.size()));
            continue;
        }
        for (int k = 0; k + 1 < outline.count; ++k) segment(mapped[size_t(k)], mapped[size_t(k) + 1], color);
        if (outline.closed && outline.count > 2) segment(mapped.back(), mapped.front(), color);
    }
    if (geometry_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, blendFor(translucent));
    renderGeometry(nullptr, geometry_.data(), int(geometry_.size()), geometry_indices_.data(),
                   int(geometry_indices_.size()));
}

bool SdlRenderer::readPixels(PixelBuffer& into) {
    int w = width_, h = height_;
    if (frame_) SDL_QueryTexture(frame_, nullptr, nullptr, &w, &h);
    into.width = w;
    into.height = h;
    into.rgba.resize(size_t(w) * size_t(h) * 4);
    into.opaque = opaque_frame_;
    flush();
    bool switchTarget = frame_ && !in_frame_;
    if (switchTarget) SDL_SetRenderTarget(renderer_, frame_);
    int result = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, into.rgba.data(), w * 4);
    if (switchTarget) SDL_SetRenderTarget(renderer_, nullptr);
    if (result != 0) {
        log("renderer: cannot read the picture back: %s", SDL_GetError());
        return false;
    }
    if (opaque_frame_) {
        // Blending over an opaque frame can leave alpha a step short of 255.
        for (size_t i = 3; i < into.rgba.size(); i += 4) into.rgba[i] = 255;
    }
    return true;
}

}  // namespace engine
