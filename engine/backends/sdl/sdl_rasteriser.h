#pragma once
// Draws a FrameRecording with an SDL renderer: the one place where kept frames become
// pixels, for the screen's renderer and for screenshots on the helper thread alike, so
// both give the same pixels. It logs nothing (it may run off the game thread): the first
// problem is kept for its owner to report.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_recording.h"

namespace engine {

class SdlRasteriser {
public:
    // The renderer's copy of a texture; nullptr leaves its quads out.
    using CopyOf = std::function<SDL_Texture*(Texture*)>;

    // software: SDL's own rasteriser, which draws line strips faster than thin triangles.
    SdlRasteriser(SDL_Renderer* renderer, bool software) : renderer_(renderer), software_(software) {}

    void draw(const FrameRecording& frame, const CopyOf& copyOf);
    // The first problem since the last call; empty when there was none.
    std::string takeProblem();

    // A device copy of the texture's pixels, sampled as the texture asks; nullptr with the
    // reason in problem.
    static SDL_Texture* upload(SDL_Renderer* renderer, const Texture& texture, std::string& problem);
    // The renderer's current target read back as RGBA rows, top to bottom; an opaque
    // frame's alpha set to 255. False with the reason in problem.
    static bool readBack(SDL_Renderer* renderer, int width, int height, bool opaque, PixelBuffer& into,
                         std::string& problem);
    // An opaque frame drawn into pixels: alpha set to 255 throughout.
    static void makeOpaque(PixelBuffer& pixels);

private:
    void run(const FrameRecording& frame, const FrameRecording::Command& command, const CopyOf& copyOf);
    void drawQuad(const FrameRecording& frame, const FrameRecording::Quad& quad, SDL_Texture* device);
    void drawOutlines(const FrameRecording& frame, const FrameRecording::Command& command);
    void renderGeometry(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                        int indexCount);
    void note(const std::string& problem);

    SDL_Renderer* renderer_;
    bool software_;
    std::string problem_;
    // Scratch for outlines, kept between frames.
    std::vector<SDL_FPoint> outline_pixels_;
    std::vector<SDL_Vertex> geometry_;
    std::vector<int> geometry_indices_;
};

}  // namespace engine
