#pragma once
// What runs the game: a window or an off-screen renderer, the view, the paths, the clock
// and the audio back end; it feeds frames and input to the director.
//
// The core names no back end. Whoever links them (the desktop host, the JNI library, the
// tests) hands the host its back ends with setBackends() before start(); a back end a
// build lacks is left empty, and start() does without it or fails with one log line.
#include <memory>
#include <string>

#include "engine/frame_pacer.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "engine/touch.h"

namespace engine {

class AudioBackend;
class Host;

struct HostOptions {
    std::string assetsDir;  // asset root: a folder, or a zip such as an APK
    std::string dataDir;    // writable folder
    int width = 0;          // frame size in pixels
    int height = 0;
    bool window = false;    // a desktop window; otherwise off screen
    bool glesWindow = false;  // the window draws with OpenGL ES 2 instead of its own renderer
    // Off screen: draw with OpenGL ES on the context current at start (the phone's GL
    // surface) instead of in software.
    bool currentGlContext = false;
    bool audio = false;     // play sound; otherwise the record only
    bool fixedClock = false;
    double clockStart = 0.0;
    // Nothing will ever look at a picture (a bot playing headless): the director draws no
    // frame, no picture is decoded ahead, and screenshots are neither drawn nor written.
    // The game plays as ever.
    bool picturesUnseen = false;
};

// A desktop window with its own event loop.
class HostWindow {
public:
    virtual ~HostWindow() = default;
    // Handles events and runs the host's frames until the window closes or the director
    // ends. Returns the exit status.
    virtual int run(Host& host) = 0;
};

struct HostBackends {
    // Software drawing off screen; also the render targets' fallback.
    RendererFactory offscreenRenderer = nullptr;
    // OpenGL ES on the context current on this thread, and whether one is.
    RendererFactory currentContextRenderer = nullptr;
    bool (*hasCurrentContext)() = nullptr;
    // That context as a handle to compare (a surface made again may bring a new one).
    const void* (*currentContext)() = nullptr;
    // Sound; nullptr from it when no device can be opened.
    std::unique_ptr<AudioBackend> (*audio)() = nullptr;
    // A window and the renderer that draws in it; nullptr (after one log line) when no
    // window can be opened.
    std::unique_ptr<HostWindow> (*window)(const HostOptions& options, std::unique_ptr<Renderer>& renderer) = nullptr;
};

class Host {
public:
    static Host& instance();

    void setBackends(const HostBackends& backends);
    const HostBackends& backends() const { return backends_; }
    // A GL context is current on this thread and a back end can draw on it.
    bool hasCurrentGlContext() const;

    // The renderer, the view, the paths and the clock. One log line and false when it
    // cannot start.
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

    // Window mode: the window's event loop (see HostWindow::run). Returns the exit status.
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
    HostBackends backends_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<HostWindow> window_;
};

}  // namespace engine
