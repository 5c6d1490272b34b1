/*
 * Turns the draw calls of one frame into two lists, textured rectangles and outlines, and replays
 * them with bare SDL calls. The capture half works out each sprite's box, turn and mirroring from
 * its four corners, since SDL takes those instead of free corners. The replay half uploads
 * textures on construction and then walks both lists by index in draw(), so the capture must
 * outlive it and keep its sprite list unchanged.
 */
#include "frame_capture.h"

#include <cmath>
#include <map>

namespace budget {

namespace {
// Design y grows upwards from the bottom, SDL's y downwards from the top: (100, 900) becomes (100,
// 60).
SDL_FPoint pixel(const engine::Vec2& design) { return SDL_FPoint{design.x, 960.f - design.y}; }
}  // namespace

void FrameCapture::drawQuad(engine::Texture* texture, const engine::Vec2 corners[4], const engine::Rect& source,
                            const engine::Color4B& color) {
    // A sprite that would leave no pixels is dropped here, so the replay has no entry for it.
    if (!texture || texture->isEmpty() || color.a == 0) return;
    SDL_FPoint bl = pixel(corners[0]), br = pixel(corners[1]), tr = pixel(corners[2]), tl = pixel(corners[3]);
    float width = std::hypot(br.x - bl.x, br.y - bl.y), height = std::hypot(tl.x - bl.x, tl.y - bl.y);
    // The midpoint of a diagonal stays put under turning and mirroring, so it can centre the
    // unturned box.
    float cx = (bl.x + tr.x) / 2, cy = (bl.y + tr.y) / 2;
    // Upright and unmirrored, bottom-left to bottom-right points right and bottom-left to
    // top-left points up (negative y in pixels).
    float cross = (br.x - bl.x) * (tl.y - bl.y) - (br.y - bl.y) * (tl.x - bl.x);
    CapturedSprite sprite;
    sprite.texture = texture;
    sprite.source =
        SDL_Rect{int(source.origin.x), int(source.origin.y), int(source.size.width), int(source.size.height)};
    sprite.area = SDL_FRect{cx - width / 2, cy - height / 2, width, height};
    // An upright 64 × 64 sprite gives 64 * -64, below zero; swapping left and right makes it
    // positive. A sprite without area gives 0 and counts as unmirrored.
    sprite.mirrored = cross > 0;
    float dx = br.x - bl.x, dy = br.y - bl.y;
    // A mirrored sprite's bottom edge runs right to left, which would read as a half turn.
    // Reversing it leaves the turn that remains after SDL's horizontal flip: (-64, 0) gives 0
    // degrees. An upside-down flip also lands here and comes out as a horizontal flip plus a half
    // turn.
    if (sprite.mirrored) dx = -dx, dy = -dy;
    sprite.degrees = std::atan2(dy, dx) * 180.0 / M_PI;
    sprite.color = color;
    sprites.push_back(sprite);
}

void FrameCapture::drawPolyline(const engine::Vec2* points, int count, bool closed, const engine::Color4B& color) {
    CapturedLine line;
    for (int i = 0; i < count; ++i) line.points.push_back(pixel(points[i]));
    // SDL draws an open strip, so a closed outline repeats its first point: a triangle is stored
    // as 4 points. Two points already make the whole line.
    if (closed && count > 2) line.points.push_back(line.points.front());
    line.color = color;
    lines.push_back(std::move(line));
}

BareSdlDraw::BareSdlDraw(SDL_Renderer* renderer, const FrameCapture& capture) : renderer_(renderer), capture_(capture) {
    std::map<engine::Texture*, SDL_Texture*> uploaded;
    for (const CapturedSprite& sprite : capture.sprites) {
        // A new key starts as null, which marks a texture not yet uploaded; sprites that share a
        // texture share the upload.
        SDL_Texture*& device = uploaded[sprite.texture];
        if (!device) {
            engine::Texture* t = sprite.texture;
            SDL_Surface* view =
                SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(t->pixels()), t->width(), t->height(), 32,
                                                   t->width() * 4, SDL_PIXELFORMAT_RGBA32);
            device = SDL_CreateTextureFromSurface(renderer, view);
            // The surface merely borrows the engine's pixels and the SDL texture has its own copy,
            // so freeing it here harms neither.
            SDL_FreeSurface(view);
            SDL_SetTextureBlendMode(device, t->hasAlpha() ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(device, SDL_ScaleModeLinear);
            owned_.push_back(device);
        }
        textures_.push_back(device);
    }
}

BareSdlDraw::~BareSdlDraw() {
    // textures_ may hold one handle several times, so the destroying goes through owned_. It has
    // to happen before the renderer is destroyed, as SDL frees a renderer's textures with it.
    for (SDL_Texture* texture : owned_) SDL_DestroyTexture(texture);
}

void BareSdlDraw::draw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    for (size_t i = 0; i < capture_.sprites.size(); ++i) {
        const CapturedSprite& s = capture_.sprites[i];
        // Tint and alpha stick to the texture, which several sprites may share, so they are set
        // again before each copy.
        SDL_SetTextureColorMod(textures_[i], s.color.r, s.color.g, s.color.b);
        SDL_SetTextureAlphaMod(textures_[i], s.color.a);
        if (s.degrees == 0.0 && !s.mirrored) SDL_RenderCopyF(renderer_, textures_[i], &s.source, &s.area);
        else
            SDL_RenderCopyExF(renderer_, textures_[i], &s.source, &s.area, s.degrees, nullptr,
                              s.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
    // Outlines come after the sprites and so lie on top, whatever order the frame drew them in.
    for (const CapturedLine& line : capture_.lines) {
        SDL_SetRenderDrawBlendMode(renderer_, line.color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, line.color.r, line.color.g, line.color.b, line.color.a);
        SDL_RenderDrawLinesF(renderer_, line.points.data(), int(line.points.size()));
    }
    SDL_RenderFlush(renderer_);  // SDL may batch the calls: the pixels are drawn here
}

}  // namespace budget
