#pragma once
// What runs the game: the SDL window or an off-screen renderer, the view, the paths,
// the clock and the audio back end; it feeds frames and input to the director.
#include <memory>
#include <string>

#include "engine/frame_pacer.h"
#include "engine/math.h"
#include "engine/touch.h"

namespace engine {

class Renderer;

struct HostOptions {
    std::string assetsDir;  // asset root: a folder, or a zip such as an APK
    std::string dataDir;    // writable folder
    int width = 0;          // frame size in pixels
    int height = 0;
    bool window = false;    // an SDL window; otherwise off screen
    bool glesWindow = false;  // the window draws with OpenGL ES 2 instead of an SDL renderer
    // Off screen: draw with OpenGL ES on the context current at start (the phone's GL
    // surface) instead of in software.
    bool currentGlContext = false;
    bool audio = false;     // SDL_mixer; otherwise the record only
    bool fixedClock = false;
    double clockStart = 0.0;
};

class Host {
public:
    static Host& instance();

    // SDL, the renderer and the view. One log line and false when it cannot start.
    bool start(const HostOptions& options);
    bool isStarted() const { return started_; }
    const HostOptions& options() const { return options_; }

    // One frame of the frame interval: the fixed clock advances, the director runs.
    void frame();
    // The shell's frame at now (monotonic seconds): as many whole frames as the time since
    // the previous call holds (see FramePacer), drawn once; none due still draws. With a
    // fixed clock (tests) there is no wall time to measure: one frame, as frame().
    void frameAt(double now);

    // The shell's surface made again while the game runs (off screen only): on a new GL
    // context the device is built again (the old one died with its objects, nothing of
    // it is deleted) and textures are uploaded again from their pixels when next drawn;
    // a new size resizes the view, whose design resolution stays as the launch set it.
    // The same context and size change nothing. False after one log line for an empty size.
    bool remakeSurface(int width, int height);

    void touch(TouchPhase phase, int id, const Vec2& designPoint);
    void touchPixels(TouchPhase phase, int id, float x, float y);  // origin top-left
    void backKey();
    void enterBackground();
    void enterForeground();

    // Window mode: handles events and runs frames until the window closes or the
    // director ends. Returns the exit status.
    int runWindowLoop();

    Renderer* renderer() const { return renderer_.get(); }
    bool saveScreenshot(const std::string& fullPath);

    void shutdown();
    ~Host();

private:
    Host() = default;
    void advance(int frames);
    bool makeSurfaceRenderer();
    bool started_ = false;
    FramePacer pacer_;
    const void* gl_context_ = nullptr;  // the context the renderer draws on, if any
    HostOptions options_;
    std::unique_ptr<Renderer> renderer_;
    struct Window;
    std::unique_ptr<Window> window_;
};

}  // namespace engine
