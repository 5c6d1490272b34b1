#include "engine/render_target.h"

#include <algorithm>
#include <map>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/renderer.h"
#include "deferred_picture.h"
#include "png_write_queue.h"
#include "recorded_frame.h"
#include "target_renderers.h"

namespace engine {

namespace {

// The shared off-screen renderer: one, of the size last asked for, made by the screen's
// renderer so that it draws the way the screen does (a GL renderer's target is a
// framebuffer of its context). The pool itself is never destroyed, so it outlives every
// texture released at exit; the renderer goes when the screen's renderer goes.
struct SharedRenderer {
    std::unique_ptr<Renderer> renderer;
    const Renderer* screen = nullptr;  // the renderer that made it
    int width = 0, height = 0;
    RenderTarget* user = nullptr;
};

std::unique_ptr<Renderer> makeTargetRenderer(Renderer* screen, int width, int height) {
    std::unique_ptr<Renderer> made;
    if (screen) made = screen->createTarget(width, height);
    if (!made) made = createOffscreenTarget(width, height);
    return made;
}

SharedRenderer& shared() {
    static auto* made = new SharedRenderer();
    return *made;
}

// The shared renderer, made anew when it was made for another screen or size; nullptr
// when nothing can draw that picture. Only while no target holds it.
Renderer* sharedRendererFor(Renderer* screen, int width, int height) {
    SharedRenderer& pool = shared();
    if (!pool.renderer || pool.screen != screen || pool.width != width || pool.height != height) {
        pool.renderer = makeTargetRenderer(screen, width, height);
        pool.screen = screen;
        pool.width = width;
        pool.height = height;
    }
    return pool.renderer.get();
}

bool pictures_unseen = false;  // game thread only

// Frames kept as draw calls, by file: only the last screenshot point's picture of a
// file is ever read.
std::map<std::string, std::shared_ptr<RecordedFrame>>& recordedFiles() {
    static auto* files = new std::map<std::string, std::shared_ptr<RecordedFrame>>();
    return *files;
}

// Draws the kept frames on the screen's context and hands their pixels to the helper.
// The shared renderer is made here, not at the screenshot point: on a GL context its
// framebuffer's memory is cleared as it is made, which would cost that frame.
void drawRecordedFiles() {
    std::map<std::string, std::shared_ptr<RecordedFrame>> files;
    files.swap(recordedFiles());
    for (auto& [path, frame] : files) {
        const int width = int(frame->pixelSize().width), height = int(frame->pixelSize().height);
        Renderer* screen = Director::instance().renderer();
        std::unique_ptr<Renderer> own;
        Renderer* drawer = nullptr;
        if (!shared().user) {
            drawer = sharedRendererFor(screen, width, height);
        } else {
            own = makeTargetRenderer(screen, width, height);
            drawer = own.get();
        }
        if (!drawer) continue;
        frame->replay(*drawer);
        PngWriteQueue& queue = PngWriteQueue::instance();
        PixelBuffer pixels = queue.takeBuffer();
        if (drawer->readPixels(pixels)) queue.write(path, std::move(pixels));
    }
}

}  // namespace

RenderTarget* RenderTarget::create(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    auto* target = createAutoreleased<RenderTarget>();
    if (pictures_unseen) return target;  // without a renderer: it draws nothing
    SharedRenderer& pool = shared();
    // A target whose picture was saved gives the renderer up: screenshots taken one after
    // the other in one frame all share it. It cannot save again once it has lost it.
    if (pool.user && pool.user->saved_ && !pool.user->drawing_) pool.user->loseSharedRenderer();
    Renderer* screen = Director::instance().renderer();
    if (screen == pool.renderer.get()) screen = const_cast<Renderer*>(pool.screen);  // made while one draws
    if (screen && screen->readsBackOnGameThread()) {
        // Kept as draw calls; a renderer draws them when the file is wanted.
        target->records_ = true;
        target->width_ = width;
        target->height_ = height;
        return target;
    }
    if (!pool.user) {
        target->renderer_ = sharedRendererFor(screen, width, height);
        if (target->renderer_) pool.user = target;
    } else {
        target->own_renderer_ = makeTargetRenderer(screen, width, height);
        target->renderer_ = target->own_renderer_.get();
    }
    // One design unit per pixel of the picture.
    if (target->renderer_) target->renderer_->setDesignSize(Size(float(width), float(height)));
    return target;
}

RenderTarget::~RenderTarget() {
    if (drawing_) end();
    if (shared().user == this) shared().user = nullptr;
}

void RenderTarget::begin() {
    if (drawing_ || (!renderer_ && !records_)) return;
    Director& director = Director::instance();
    previous_ = director.renderer();
    picture_.reset();
    recording_.reset();
    if (records_) {
        recording_ = std::make_shared<RecordedFrame>(width_, height_);
        recording_->setDesignSize(Size(float(width_), float(height_)));
        director.setRenderer(recording_.get());
        recording_->beginFrame(Color4B(0, 0, 0, 0));
    } else {
        director.setRenderer(renderer_);
        renderer_->beginFrame(Color4B(0, 0, 0, 0));
    }
    drawing_ = true;
}

void RenderTarget::end() {
    if (!drawing_) return;
    if (recording_) recording_->endFrame();
    else renderer_->endFrame();
    Director::instance().setRenderer(previous_);
    previous_ = nullptr;
    drawing_ = false;
    drawn_ = true;
}

bool RenderTarget::saveToFile(const std::string& fullPath) {
    if (pictures_unseen) return false;
    if ((!renderer_ && !records_) || !drawn_) {
        log("render target: nothing drawn to save to %s", fullPath.c_str());
        return false;
    }
    std::string path = fullPath;
    if (!path.empty() && path.front() != '/') path = FileUtils::instance().writablePath() + path;
    if (recording_) {
        recordedFiles()[path] = recording_;
        saved_ = true;
        return true;
    }
    PngWriteQueue& queue = PngWriteQueue::instance();
    // Rasterised on the helper thread when the renderer can hand its frame over; the
    // same picture again when saved again.
    if (!picture_) picture_ = std::shared_ptr<DeferredPicture>(renderer_->takeFrame());
    if (picture_) {
        queue.write(path, picture_);
        saved_ = true;
        return true;
    }
    PixelBuffer pixels = queue.takeBuffer();
    if (!renderer_->readPixels(pixels)) return false;
    queue.write(path, std::move(pixels));
    saved_ = true;
    return true;
}

void RenderTarget::loseSharedRenderer() {
    renderer_ = nullptr;
    picture_.reset();
    recording_.reset();
    drawn_ = false;
    if (shared().user == this) shared().user = nullptr;
}

void RenderTarget::setPicturesUnseen(bool unseen) { pictures_unseen = unseen; }

void RenderTarget::waitForSavedFiles() {
    drawRecordedFiles();
    PngWriteQueue::instance().wait();
}

double RenderTarget::helperCpuSeconds() { return PngWriteQueue::instance().helperCpuSeconds(); }

int RenderTarget::recordedFilesWaiting() { return int(recordedFiles().size()); }

void forgetTargetRenderersOf(const Renderer* screen) {
    if (screen && shared().screen == screen) RenderTarget::releaseSharedRenderer();
}

void RenderTarget::releaseSharedRenderer() {
    SharedRenderer& pool = shared();
    if (pool.user) pool.user->loseSharedRenderer();
    pool.renderer.reset();
    pool.screen = nullptr;
}

}  // namespace engine
