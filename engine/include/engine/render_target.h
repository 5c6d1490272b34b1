#pragma once
// Draws nodes off screen and saves the picture as a PNG file. Between begin() and end()
// every visit() draws into the target.
//
// Targets of one size share one off-screen renderer, kept for the life of the process
// with its copies of the textures, so a screenshot costs a frame's drawing and not a
// renderer's set-up. A target keeps the shared renderer until it is gone, or until it
// has saved its picture and a new target wants the renderer; a target made while the
// shared one is taken gets a renderer of its own. Saving hands the drawing to a helper
// thread, which rasterises it (off screen) and writes the file. On a GL context, whose
// pixels only the game thread can read, a target makes no renderer and keeps its frame
// as draw calls, the last one saved for each file; waitForSavedFiles() draws those with
// the shared renderer (made then, falling back to a software one when the context has no
// framebuffer to give), reads them back and hands them to the helper, then waits: it is
// for whoever reads the file next (the share board, the Java side's request, going to
// the background).
#include <memory>
#include <string>

#include "engine/ref.h"

namespace engine {

class DeferredPicture;
class RecordedFrame;
class Renderer;

class RenderTarget : public Ref {
public:
    // width and height in design units; the picture has that many pixels.
    static RenderTarget* create(int width, int height);
    ~RenderTarget() override;
    void begin();
    void end();
    // A bare name goes to the writable folder. The file is always a whole PNG: written
    // beside the name and renamed over it. False (one log line) when nothing was drawn.
    bool saveToFile(const std::string& fullPath);

    // Blocks until every file saved so far is on disk; logs those that failed.
    static void waitForSavedFiles();
    // Pictures kept as draw calls, not yet drawn (GL contexts).
    static int recordedFilesWaiting();
    // CPU seconds the helper that writes the files has used so far (benchmarks).
    static double helperCpuSeconds();
    // Drops the shared renderer: for a host whose renderer (and GL context) is going.
    static void releaseSharedRenderer();
    // While nothing will look at a picture (a bot playing headless), targets draw nothing
    // and save nothing, and saveToFile returns false without a log line.
    static void setPicturesUnseen(bool unseen);

private:
    friend struct Construction;
    RenderTarget() = default;
    void loseSharedRenderer();  // it cannot draw or save again
    Renderer* renderer_ = nullptr;
    // On a GL context: no renderer, only the frame kept as draw calls of this many pixels.
    bool records_ = false;
    int width_ = 0, height_ = 0;
    std::unique_ptr<Renderer> own_renderer_;  // when the shared one is busy
    std::shared_ptr<DeferredPicture> picture_;  // the drawing, handed to the helper
    std::shared_ptr<RecordedFrame> recording_;  // the drawing, kept as draw calls
    Renderer* previous_ = nullptr;
    bool drawing_ = false;
    bool drawn_ = false;
    bool saved_ = false;
};

}  // namespace engine
