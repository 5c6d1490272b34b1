#include "frame_recording.h"

#include "engine/texture.h"

namespace engine {

void FrameRecording::clear() {
    commands.clear();
    quads.clear();
    vertices.clear();
    indices.clear();
    points.clear();
    outlines.clear();
    outline_points.clear();
    outline_transforms.clear();
}

void FrameRecording::releaseTextures() {
    // Released last: a texture going now hands its copies back with no frame kept.
    std::vector<Quad> dropped;
    dropped.swap(quads);
    clear();
    for (const Quad& quad : dropped) quad.texture->release();
    dropped.clear();
    dropped.swap(quads);  // keeps the capacity for the next frame
}

}  // namespace engine
