#include "engine/host.h"

#include "engine/application.h"
#include "engine/audio_engine.h"
#include "engine/clock.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/memory_pressure.h"
#include "engine/render_target.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "engine/user_store.h"
#include "engine/view.h"

namespace engine {

Host& Host::instance() {
    static Host host;
    return host;
}

void Host::setBackends(const HostBackends& backends) {
    backends_ = backends;
    setOffscreenTargetFactory(backends.offscreenRenderer);
}

bool Host::hasCurrentGlContext() const {
    return backends_.hasCurrentContext && backends_.currentContextRenderer && backends_.hasCurrentContext();
}

Host::~Host() {
    // Process exit: other singletons may already be gone, so only our own objects are
    // released, the renderer before its window.
    renderer_.reset();
    window_.reset();
}

bool Host::start(const HostOptions& options) {
    if (started_) shutdown();
    if (options.width <= 0 || options.height <= 0) {
        log("host: cannot start with a frame of %d x %d pixels", options.width, options.height);
        return false;
    }
    options_ = options;
    keepHeapCompact();
    TextureCache::instance().setDecodingAhead(!options.picturesUnseen);
    RenderTarget::setPicturesUnseen(options.picturesUnseen);

    FileUtils& files = FileUtils::instance();
    if (!options.assetsDir.empty()) files.setAssetLocation(options.assetsDir);
    if (!options.dataDir.empty()) files.setWritablePath(options.dataDir);

    Clock& clock = Clock::instance();
    if (options.fixedClock) clock.useFixedStart(options.clockStart);
    else clock.useSystemTime();

    Size frame(float(options.width), float(options.height));
    if (options.window) {
        if (backends_.window) window_ = backends_.window(options, renderer_);
        else log("host: this build has no window");
        if (!window_) {
            renderer_.reset();
            return false;
        }
        frame = renderer_->pixelSize();
    } else if (!makeSurfaceRenderer()) {
        return false;
    }

    std::unique_ptr<AudioBackend> audio;
    if (options.audio) {
        if (backends_.audio) audio = backends_.audio();
        if (!audio) log("host: no audio device, sound is recorded only");
    }
    AudioEngine::instance().setBackend(std::move(audio));

    View& view = View::instance();
    view.setFrameSize(frame.width, frame.height);
    Director& director = Director::instance();
    director.setOpenGLView(&view);
    director.setRenderer(options.picturesUnseen ? nullptr : renderer_.get());
    started_ = true;
    return true;
}

bool Host::makeSurfaceRenderer() {
    gl_context_ = nullptr;
    // Should the context refuse our shaders the game still runs, drawn off screen.
    if (options_.currentGlContext && backends_.currentContextRenderer) {
        renderer_ = backends_.currentContextRenderer(options_.width, options_.height);
        if (renderer_ && backends_.currentContext) gl_context_ = backends_.currentContext();
        if (!renderer_ && backends_.offscreenRenderer)
            log("host: no OpenGL ES drawing on the current context, drawing off screen");
    }
    if (!renderer_ && backends_.offscreenRenderer) renderer_ = backends_.offscreenRenderer(options_.width, options_.height);
    if (!renderer_)
        log(options_.currentGlContext ? "host: cannot draw on the current context" : "host: cannot start the off-screen renderer");
    return renderer_ != nullptr;
}

bool Host::remakeSurface(int width, int height) {
    if (!started_ || options_.window) return false;
    if (width <= 0 || height <= 0) {
        log("host: a surface of %d x %d pixels ignored", width, height);
        return false;
    }
    const void* context = hasCurrentGlContext() && backends_.currentContext ? backends_.currentContext() : nullptr;
    const bool newContext = context != gl_context_;
    if (!newContext && width == options_.width && height == options_.height) return true;
    Director& director = Director::instance();
    director.setRenderer(nullptr);
    if (newContext && renderer_) renderer_->contextLost();
    renderer_.reset();
    options_.width = width;
    options_.height = height;
    options_.currentGlContext = context != nullptr;
    if (!makeSurfaceRenderer()) return false;
    View::instance().setFrameSize(float(width), float(height));
    director.setRenderer(options_.picturesUnseen ? nullptr : renderer_.get());
    pacer_.restart();
    log("host: surface made again, %d x %d pixels%s", width, height, newContext ? " on a new context" : "");
    return true;
}

void Host::frame() { advance(1); }

void Host::frameAt(double now) { advance(Clock::instance().isFixed() ? 1 : pacer_.stepsAt(now)); }

void Host::advance(int frames) {
    if (!started_) return;
    Director& director = Director::instance();
    if (frames <= 0) {
        // The surface shows what is drawn now: the same picture again.
        if (director.isAnimating() && !director.isEnded()) director.drawScene();
        return;
    }
    double interval = director.animationInterval();
    Clock& clock = Clock::instance();
    for (int i = 0; i < frames && !director.isEnded(); ++i) {
        if (clock.isFixed()) clock.advance(interval);
        director.mainLoop(float(interval), i + 1 == frames);
    }
}

void Host::touch(TouchPhase phase, int id, const Vec2& designPoint) {
    Director::instance().handleInput([phase, id, designPoint] {
        TouchDispatcher& touches = Director::instance().touchDispatcher();
        switch (phase) {
            case TouchPhase::Began: touches.touchBegan(id, designPoint); break;
            case TouchPhase::Moved: touches.touchMoved(id, designPoint); break;
            case TouchPhase::Ended: touches.touchEnded(id, designPoint); break;
            case TouchPhase::Cancelled: touches.touchCancelled(id); break;
        }
    });
}

void Host::touchPixels(TouchPhase phase, int id, float x, float y) {
    touch(phase, id, View::instance().pixelToDesign(Vec2(x, y)));
}

int Host::runWindowLoop() {
    if (!started_ || !window_) {
        log("host: no window to run");
        return 1;
    }
    return window_->run(*this);
}

void Host::backKey() {
    Director::instance().handleInput([] { Director::instance().keyDispatcher().dispatchBack(); });
}

void Host::enterBackground() {
    if (Application* app = Application::instance()) app->applicationDidEnterBackground();
    // The process may be ended while away: every flushed write, the game's last ones
    // included, goes to the disk now.
    UserStore::instance().syncNow();
}

void Host::enterForeground() {
    pacer_.restart();  // the time away is not frames to catch up
    if (Application* app = Application::instance()) app->applicationWillEnterForeground();
}

bool Host::saveScreenshot(const std::string& fullPath) {
    if (!renderer_) {
        log("screenshot %s: the host has not started", fullPath.c_str());
        return false;
    }
    return renderer_->savePNG(fullPath);
}

void Host::shutdown() {
    RenderTarget::waitForSavedFiles();
    Director& director = Director::instance();
    if (renderer_ && director.renderer() == renderer_.get()) director.setRenderer(nullptr);
    if (options_.audio) AudioEngine::instance().setBackend(nullptr);
    renderer_.reset();
    window_.reset();
    // The game has ended: no screen of it will show what its last one asked for ahead,
    // and a game started next decodes its own (it would hold both at its first frame).
    // What it freed goes back too: the heap is never trimmed as blocks are freed, and the
    // next game would make its pictures in other places of it.
    trimMemory();
    // Whatever runs next without a host may look at pictures again.
    TextureCache::instance().setDecodingAhead(true);
    RenderTarget::setPicturesUnseen(false);
    started_ = false;
}

}  // namespace engine
