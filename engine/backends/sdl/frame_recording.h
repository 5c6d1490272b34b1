#pragma once
// A frame as a renderer was given it, kept to be rasterised later: off screen only when
// its pixels are read, a share screenshot on the helper thread. Lines, fills and
// polygons are kept in pixels; quads and outlines in design units with the mapping, and
// worked out when rasterised.
//
// Ownership: each quad's texture is retained by whoever owns the recording, who calls
// releaseTextures() on the game thread. A recording being rasterised is only read.
#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/math.h"
#include "engine/renderer.h"

namespace engine {

class Texture;

// Pixel rounding, the same when a frame is recorded and when it is rasterised.
namespace pixel_grid {
// Halves away from zero, as std::lround, but inline: quads are rounded on every draw.
// Pixel and texture coordinates are far inside int's range.
inline int roundToInt(float v) { return int(v + (v < 0.f ? -0.5f : 0.5f)); }
inline float roundPixel(float v) { return float(roundToInt(v)); }
inline bool isWhole(float v) { return std::fabs(v - roundPixel(v)) <= 1e-3f; }
// corners in pixels; true when they form an upright rectangle, bottom edge first.
inline bool isUprightRect(const SDL_FPoint p[4]) {
    constexpr float kEdgeTolerance = 0.01f;  // pixels
    auto near = [](float a, float b) { return std::fabs(a - b) <= kEdgeTolerance; };
    return near(p[0].y, p[1].y) && near(p[2].y, p[3].y) && near(p[0].x, p[3].x) && near(p[1].x, p[2].x) &&
           p[1].x > p[0].x && p[0].y > p[3].y;
}
}  // namespace pixel_grid

struct FrameRecording {
    struct Command {
        enum class Kind : unsigned char { Clear, Quad, Triangles, FillRect, Lines, Outlines } kind;
        SDL_BlendMode blend;
        Color4B color;  // clear, fill or line colour
        SDL_FRect area;
        int first, count;            // quads (one), vertices (triangles), points (lines) or outlines
        int firstIndex, indexCount;  // indices; outlines: outline_points, outline_transforms
    };
    // A textured quad as drawQuad was given it, in design units.
    struct Quad {
        Texture* texture;
        Vec2 corners[4];
        Rect source;
        Color4B color;
        float textureWidth, textureHeight;
        SDL_BlendMode blend;
    };

    std::vector<Command> commands;
    std::vector<Quad> quads;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_FPoint> points;
    // Outlines as given: their points and one transform per call.
    std::vector<Outline> outlines;
    std::vector<Vec2> outline_points;
    std::vector<AffineTransform> outline_transforms;

    // The picture it was drawn for, and the design-to-pixel mapping of the frame.
    int width = 0, height = 0;
    float design_height = 0.f, to_pixels_x = 1.f, to_pixels_y = 1.f;
    bool opaque = true;  // cleared with an opaque colour

    SDL_FPoint toPixels(const Vec2& point) const {
        // Exact fit: each axis scaled on its own; design y grows upwards, pixel y downwards.
        return SDL_FPoint{point.x * to_pixels_x, (design_height - point.y) * to_pixels_y};
    }
    bool empty() const { return commands.empty(); }
    // Forgets every draw, keeping the memory; the textures must be released first.
    void clear();
    // Releases the quads' textures and forgets every draw (game thread).
    void releaseTextures();
};

}  // namespace engine
