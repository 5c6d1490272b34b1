#pragma once
// An off-screen SDL frame handed to the helper thread to be rasterised there (see
// DeferredPicture). The helper draws with a software renderer of its own straight into
// the buffer to be written, with texture copies each made for the quads that draw its
// texture and dropped after them, so a picture never holds a second copy of every picture
// it shows, and nothing is kept from one picture to the next. The game thread's renderers
// are never touched.
#include "deferred_picture.h"
#include "sdl/frame_recording.h"

namespace engine {

class SdlDeferredFrame : public DeferredPicture {
public:
    // Takes the frame with its retained textures; their pixels are decoded already and
    // held until the picture goes (a GL device that uploaded them may want them gone).
    explicit SdlDeferredFrame(FrameRecording frame);
    ~SdlDeferredFrame() override;  // lets go of the pixels and the textures: game thread
    bool rasterise(PixelBuffer& into, std::string& problem) override;

private:
    FrameRecording frame_;
};

}  // namespace engine
