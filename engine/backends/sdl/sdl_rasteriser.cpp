/*
 * Replays a recorded frame on an SDL renderer, one command after another in recorded order, so
 * later draws land on top of earlier ones. Colour and blend mode are state that SDL keeps between
 * calls, so each command sets what it needs before drawing. Quads obtain their SDL texture from
 * the caller's callback, for which upload can make one, while outlines and plain triangles need
 * none. A failed geometry call does not stop the frame; its reason waits until takeProblem
 * collects it. Finished pixels leave through readBack, or lie in the caller's own buffer already
 * and need only makeOpaque.
 */
#include "sdl/sdl_rasteriser.h"

#include <cmath>

#include "engine/texture.h"

namespace engine {

namespace {

using pixel_grid::isUprightRect;
using pixel_grid::isWhole;
using pixel_grid::roundPixel;
using pixel_grid::roundToInt;

SDL_BlendMode blendFor(bool translucent) { return translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE; }

// Debug outlines are one pixel wide.
constexpr float kHalfLineWidth = 0.5f;

}  // namespace

void SdlRasteriser::draw(const FrameRecording& frame, const CopyOf& copyOf) {
    for (const FrameRecording::Command& command : frame.commands) run(frame, command, copyOf);
}

// Swapping empties the stored text, so the next frame starts with no problem noted.
std::string SdlRasteriser::takeProblem() {
    std::string problem;
    problem.swap(problem_);
    return problem;
}

// Keeps the first problem only; later ones are dropped until takeProblem is called.
void SdlRasteriser::note(const std::string& problem) {
    if (problem_.empty()) problem_ = problem;
}

void SdlRasteriser::run(const FrameRecording& frame, const FrameRecording::Command& c, const CopyOf& copyOf) {
    using Kind = FrameRecording::Command::Kind;
    switch (c.kind) {
        case Kind::Clear:
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderClear(renderer_);
            break;
        case Kind::Quad: {
            const FrameRecording::Quad& quad = frame.quads[size_t(c.first)];
            // The callback runs exactly once per Quad command, even if the quad then draws
            // nothing. PictureCanvas numbers quads by these calls to know when a copy can go, so
            // an extra or skipped call would upset its count.
            if (SDL_Texture* device = copyOf(quad.texture)) drawQuad(frame, quad, device);
            break;
        }
        case Kind::Triangles:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            // Indices count from the command's own first vertex, not from the start of the frame's
            // list: with first at 8, index 0 means vertices[8].
            renderGeometry(nullptr, &frame.vertices[size_t(c.first)], c.count, &frame.indices[size_t(c.firstIndex)],
                           c.indexCount);
            break;
        case Kind::FillRect:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.area);
            break;
        case Kind::Outlines:
            drawOutlines(frame, c);
            break;
        case Kind::Lines:
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderDrawLinesF(renderer_, &frame.points[size_t(c.first)], c.count);
            break;
    }
}

// Upright quads with a whole-texel source take the rectangle copy; rotated, skewed or mirrored
// ones, and fractional sources, which SDL's integer source rectangle cannot express, go through
// triangles. Corners run bottom left, bottom right, top right, top left.
void SdlRasteriser::drawQuad(const FrameRecording& frame, const FrameRecording::Quad& quad, SDL_Texture* device) {
    SDL_FPoint p[4];
    for (int i = 0; i < 4; ++i) p[i] = frame.toPixels(quad.corners[i]);
    const Rect& source = quad.source;
    const Color4B& color = quad.color;
    bool wholeSource = isWhole(source.origin.x) && isWhole(source.origin.y) && isWhole(source.size.width) &&
                       isWhole(source.size.height);
    if (wholeSource && isUprightRect(p)) {
        // Rounded edges: neighbouring quads meet without gaps or overlaps.
        float left = roundPixel(p[0].x), right = roundPixel(p[1].x);
        float top = roundPixel(p[3].y), bottom = roundPixel(p[0].y);
        // A sliver can round away: edges at 10.1 and 10.4 both become 10, and nothing is drawn.
        if (right <= left || bottom <= top) return;
        SDL_Rect from{roundToInt(source.origin.x), roundToInt(source.origin.y), roundToInt(source.size.width),
                      roundToInt(source.size.height)};
        // The width comes from the rounded edges. Edges at 10.4 and 20.6 become 10 and 21, so 11
        // pixels; rounding the width of 10.2 to 10 would leave a gap before a neighbour that
        // starts at 20.6.
        SDL_FRect to{left, top, right - left, bottom - top};
        SDL_SetTextureColorMod(device, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(device, color.a);
        SDL_SetTextureBlendMode(device, quad.blend);
        SDL_RenderCopyF(renderer_, device, &from, &to);
        return;
    }
    // Any affine shape: two textured triangles, the colour per vertex.
    float u0 = source.minX() / quad.textureWidth, u1 = source.maxX() / quad.textureWidth;
    // Source rows count downwards from the texture's top, so the bottom corners take maxY. Rows 16
    // to 48 of a texture 64 high give vTop 0.25 and vBottom 0.75.
    float vTop = source.minY() / quad.textureHeight, vBottom = source.maxY() / quad.textureHeight;
    SDL_Color c{color.r, color.g, color.b, color.a};
    const SDL_Vertex vertices[4] = {
        {p[0], c, {u0, vBottom}}, {p[1], c, {u1, vBottom}}, {p[2], c, {u1, vTop}}, {p[3], c, {u0, vTop}}};
    static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
    // The vertices carry the tint here, so modulation left on the texture by an earlier upright
    // quad is reset to neutral.
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
    SDL_SetTextureBlendMode(device, quad.blend);
    renderGeometry(device, vertices, 4, kIndices, 6);
}

void SdlRasteriser::renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
    if (SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount) != 0)
        note(std::string("geometry not drawn: ") + SDL_GetError());
}

void SdlRasteriser::drawOutlines(const FrameRecording& frame, const FrameRecording::Command& command) {
    // On a GPU every segment is a one-pixel quad, lengthened by half a pixel at both ends
    // so corners close, all of them in one geometry call. SDL's software rasteriser draws
    // a line strip per outline faster than it fills that many thin triangles.
    geometry_.clear();
    geometry_indices_.clear();
    auto segment = [this](SDL_FPoint p, SDL_FPoint q, SDL_Color color) {
        float dx = q.x - p.x, dy = q.y - p.y;
        float length = std::sqrt(dx * dx + dy * dy);
        // A segment of no length gets a made-up direction, which avoids dividing by zero and
        // yields a one-pixel square: a point at (5, 5) covers 4.5 to 5.5 on both axes.
        if (length <= 0.f) dx = 1.f, dy = 0.f, length = 1.f;
        // Half a pixel along the segment; (-uy, ux) is the same step sideways. A line from (10, 5)
        // to (20, 5) thus fills x 9.5 to 20.5 and y 4.5 to 5.5.
        float ux = dx / length * kHalfLineWidth, uy = dy / length * kHalfLineWidth;
        int base = int(geometry_.size());
        geometry_.push_back({{p.x - ux - uy, p.y - uy + ux}, color, {0, 0}});
        geometry_.push_back({{p.x - ux + uy, p.y - uy - ux}, color, {0, 0}});
        geometry_.push_back({{q.x + ux + uy, q.y + uy - ux}, color, {0, 0}});
        geometry_.push_back({{q.x + ux - uy, q.y + uy + ux}, color, {0, 0}});
        for (int index : {0, 1, 2, 0, 2, 3}) geometry_indices_.push_back(base + index);
    };
    bool translucent = false;
    // For outlines indexCount is no count but the position of the call's transform, and firstIndex
    // is where the call's points begin. Each outline's own first is relative to that start.
    const AffineTransform& t = frame.outline_transforms[size_t(command.indexCount)];
    const Vec2* points = &frame.outline_points[size_t(command.firstIndex)];
    std::vector<SDL_FPoint>& mapped = outline_pixels_;
    for (int i = command.first; i < command.first + command.count; ++i) {
        const Outline& outline = frame.outlines[size_t(i)];
        SDL_Color color{outline.color.r, outline.color.g, outline.color.b, outline.color.a};
        // The batch has a single blend mode, so one translucent outline turns blending on for all
        // of them; opaque colours look the same either way.
        translucent = translucent || color.a < 255;
        mapped.clear();
        for (int k = 0; k < outline.count; ++k)
            mapped.push_back(frame.toPixels(t.apply(outline.place(points[outline.first + k]))));
        // Drawn at once with a blend mode per outline, leaving geometry_ empty, so the batch below
        // is skipped.
        if (software_) {
            if (outline.closed) mapped.push_back(mapped.front());
            SDL_SetRenderDrawBlendMode(renderer_, blendFor(color.a < 255));
            SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
            SDL_RenderDrawLinesF(renderer_, mapped.data(), int(mapped.size()));
            continue;
        }
        for (int k = 0; k + 1 < outline.count; ++k) segment(mapped[size_t(k)], mapped[size_t(k) + 1], color);
        // With two points the closing segment would retrace the first one and blend a translucent
        // colour twice. Three points give 0-1, 1-2 and then 2-0.
        if (outline.closed && outline.count > 2) segment(mapped.back(), mapped.front(), color);
    }
    if (geometry_.empty()) return;
    SDL_SetRenderDrawBlendMode(renderer_, blendFor(translucent));
    renderGeometry(nullptr, geometry_.data(), int(geometry_.size()), geometry_indices_.data(),
                   int(geometry_indices_.size()));
}

// The texture must be decoded, with tightly packed RGBA rows. The caller owns the result and
// destroys it before the renderer goes; on failure it gets nullptr and the reason in problem.
SDL_Texture* SdlRasteriser::upload(SDL_Renderer* renderer, const Texture& texture, std::string& problem) {
    // A view of the bytes; SDL copies them into its own texture.
    const int width = texture.width(), height = texture.height();
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(texture.pixels()), width,
                                                           height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Texture* made = view ? SDL_CreateTextureFromSurface(renderer, view) : nullptr;
    if (view) SDL_FreeSurface(view);
    if (!made) {
        problem = SDL_GetError();
        return nullptr;
    }
    const bool nearest = texture.sampling() == Texture::Sampling::Nearest;
    SDL_SetTextureScaleMode(made, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return made;
}

bool SdlRasteriser::readBack(SDL_Renderer* renderer, int width, int height, bool opaque, PixelBuffer& into,
                             std::string& problem) {
    into.width = width;
    into.height = height;
    into.rgba.resize(size_t(width) * size_t(height) * 4);
    into.opaque = opaque;
    // Reading back first runs the draws SDL has queued. The null rectangle asks for the whole
    // drawing area, so width and height must match it for the buffer to be large enough.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, into.rgba.data(), width * 4) != 0) {
        problem = SDL_GetError();
        return false;
    }
    if (opaque) makeOpaque(into);
    return true;
}

// Alpha is the fourth byte of each pixel, so two pixels have bytes 3 and 7 set and their colours
// left alone.
void SdlRasteriser::makeOpaque(PixelBuffer& pixels) {
    // Blending over an opaque frame can leave alpha a step short of 255.
    for (size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
}

}  // namespace engine
