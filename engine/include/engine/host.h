#pragma once
// What runs the game: the SDL window or an off-screen renderer, the view, the paths,
// the clock and the audio back end; it feeds frames and input to the director.
#include <memory>
#include <string>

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
    bool started_ = false;
    HostOptions options_;
    std::unique_ptr<Renderer> renderer_;
    struct Window;
    std::unique_ptr<Window> window_;
};

}  // namespace engine
