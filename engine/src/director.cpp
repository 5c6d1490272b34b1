/*
 * Runs the game frame by frame and keeps the stack of scenes. Requests to change scenes are only
 * queued; mainLoop() applies them at the start of a frame, then runs held input, the scheduler,
 * drawing, frame-end callbacks and finally the releases. The director holds one reference to a
 * scene for each place it has in the queue or the stack, and that reference moves from one to the
 * other. running_ is the scene last entered and holds no reference of its own. end() merely sets a
 * flag, and the next mainLoop() that runs takes everything down.
 */
#include "engine/director.h"

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/scheduler.h"
#include "engine/text_ahead.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "engine/view.h"
#include "png_write_queue.h"

namespace engine {

namespace {
// Far more than fingers can give in a frame; a flood past it is dropped, not kept.
constexpr size_t kMaxHeldInput = 256;

Scheduler& sharedScheduler() {
    static Scheduler scheduler;
    return scheduler;
}
TouchDispatcher& sharedTouchDispatcher() {
    static TouchDispatcher dispatcher;
    return dispatcher;
}
KeyDispatcher& sharedKeyDispatcher() {
    static KeyDispatcher dispatcher;
    return dispatcher;
}
}  // namespace

Director& Director::instance() {
    static Director director;
    return director;
}

Scheduler& Director::scheduler() { return sharedScheduler(); }
TouchDispatcher& Director::touchDispatcher() { return sharedTouchDispatcher(); }
KeyDispatcher& Director::keyDispatcher() { return sharedKeyDispatcher(); }

Size Director::winSize() const {
    return view_ ? view_->designResolutionSize() : Size();
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    // Keeps the scene alive past the pool's drain until applyPendingChange() puts it on the stack
    // or releases it.
    scene->retain();
    pending_.push_back({Pending::Run, scene});
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    pending_.push_back({Pending::Push, scene});
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    scene->retain();
    pending_.push_back({Pending::Replace, scene});
}

void Director::popScene() { pending_.push_back({Pending::Pop, nullptr}); }

void Director::popToSceneStackLevel(int level) { pending_.push_back({Pending::PopTo, nullptr, level}); }

void Director::handleInput(std::function<void()> event) {
    if (!event || ended_) return;
    // An event runs at once only if none is held, as it would otherwise overtake earlier input.
    if (!hasPendingChange() && held_input_.empty()) {
        event();
        return;
    }
    if (held_input_.size() >= kMaxHeldInput) {
        if (!held_overflow_logged_) log("director: %zu input events wait for a scene change; dropping more", held_input_.size());
        held_overflow_logged_ = true;
        return;
    }
    held_input_.push_back(std::move(event));
}

void Director::runHeldInput() {
    // An event may itself ask for a scene change; the rest then wait, so that they reach the new
    // scene and not the leaving one.
    while (!held_input_.empty() && !hasPendingChange()) {
        std::function<void()> event = std::move(held_input_.front());
        held_input_.pop_front();
        event();
    }
    if (held_input_.empty()) held_overflow_logged_ = false;
}

// Expects a stack that is not empty. before is the scene that was running when the changes began;
// clearing it once it has exited keeps applyPendingChange() from making it exit again.
void Director::popTop(Scene*& before) {
    Scene* old = stack_.back();
    stack_.pop_back();
    if (old == before && old->isRunning()) {
        old->onExit();
        old->cleanup();
        before = nullptr;
    }
    old->release();
}

void Director::end() { end_requested_ = true; }

void Director::applyPendingChange() {
    if (pending_.empty()) return;
    std::vector<Change> changes;
    // Swapped out first: a scene may ask for another change while it exits, and that request must
    // wait for the next call instead of growing the list being walked.
    changes.swap(pending_);
    Scene* before = running_;
    for (const Change& change : changes) {
        switch (change.kind) {
            case Pending::Run:
                // Run only fills an empty stack; otherwise the reference taken for the request is
                // given back.
                if (stack_.empty()) stack_.push_back(change.scene);
                else change.scene->release();
                break;
            case Pending::Push:
                stack_.push_back(change.scene);
                break;
            case Pending::Replace:
                if (!stack_.empty()) {
                    // The leaving scene exits before it is released.
                    Scene* old = stack_.back();
                    stack_.back() = change.scene;
                    if (old == before && old->isRunning()) {
                        old->onExit();
                        old->cleanup();
                        before = nullptr;
                    }
                    old->release();
                } else {
                    stack_.push_back(change.scene);
                }
                break;
            case Pending::Pop:
                // The last scene is not popped but left for purge().
                if (stack_.size() <= 1) end_requested_ = true;
                else popTop(before);
                break;
            case Pending::PopTo:
                // With four scenes, level 2 pops two. Level 0 pops down to one scene and asks for
                // the end. A level above the depth pops nothing.
                if (change.level < 1) end_requested_ = true;
                while (stack_.size() > size_t(change.level > 1 ? change.level : 1)) popTop(before);
                break;
            default:
                break;
        }
    }
    Scene* top = stack_.empty() ? nullptr : stack_.back();
    // The same scene on top is not enough: one replaced by itself has already exited and must be
    // entered again.
    if (top == running_ && (!running_ || running_->isRunning())) return;
    // No cleanup() here, as the scene stays on the stack and is entered again when what covers it
    // goes.
    if (before && before != top && before->isRunning()) before->onExit();  // covered by a push
    running_ = top;
    if (running_ && !running_->isRunning()) running_->onEnter();
}

void Director::mainLoop(float dt, bool draw) {
    if (ended_ || !animating_) return;
    ++frames_;
    in_frame_ = true;
    // Noted now, because applying the changes empties the list.
    const bool scene_changing = !pending_.empty();
    this_frame_.swap(next_frame_);  // asked before this frame: due at its end
    applyPendingChange();
    if (!end_requested_) runHeldInput();
    // Tested after both steps, since a pop of the last scene or a held event can ask for the end.
    if (end_requested_) {
        in_frame_ = false;
        at_frame_end_.clear();
        this_frame_.clear();
        purge();
        return;
    }
    scheduler().tick(dt);
    if (draw) drawScene();
    // Callbacks may ask for more: those run at once, the frame being over.
    std::vector<std::pair<std::string, std::function<void()>>> due;
    due.swap(at_frame_end_);
    in_frame_ = false;
    for (auto& [key, callback] : due) callback();
    // Emptied even when a scene change keeps them from running: these callbacks are dropped, not
    // put off. One asked for in frame 5 runs at the end of frame 6, or not at all if frame 6 began
    // with a change.
    std::vector<std::function<void()>> left;
    left.swap(this_frame_);
    // A frame that enters a screen has enough to do; the texts wait for the next.
    if (!scene_changing) {
        for (auto& callback : left) callback();
        TextAhead::instance().makeNext();
    }
    // After the callbacks, which may still use objects from this frame, and before unused textures
    // are looked for, since the objects freed here may hold some.
    AutoreleasePool::instance().drain();
    // Screenshots the helper has finished let go of their textures here.
    PngWriteQueue::instance().collect();
    // The scene that went is gone now, and with it the last use of its own pictures.
    // So are pictures a screen asked for ahead and no longer wants.
    if (TextureCache::instance().takeDroppedAhead() || scene_changing) TextureCache::instance().releaseUnused();
}

void Director::runAtFrameEnd(const std::string& key, std::function<void()> callback) {
    if (!callback) return;
    if (!in_frame_) {
        callback();
        return;
    }
    // A repeated key keeps its place but takes the newer callback: a, b, a runs the second a and
    // then b.
    for (auto& entry : at_frame_end_)
        if (entry.first == key) {
            entry.second = std::move(callback);
            return;
        }
    at_frame_end_.emplace_back(key, std::move(callback));
}

void Director::runNextFrameUnlessSceneChanges(std::function<void()> callback) {
    if (callback) next_frame_.push_back(std::move(callback));
}

void Director::drawScene() {
    if (!renderer_) return;
    if (view_) renderer_->setDesignSize(view_->designResolutionSize());
    renderer_->beginFrame(Color4B(0, 0, 0, 255));
    if (running_) running_->visit(renderer_, AffineTransform::identity(), 1.f);
    renderer_->endFrame();
}

void Director::purge() {
    // Set first, so input that arrives while scenes are torn down is refused.
    ended_ = true;
    // Only the top scene can need onExit(); those below exited when they were covered.
    if (running_ && running_->isRunning()) running_->onExit();
    running_ = nullptr;
    std::vector<Scene*> scenes;
    scenes.swap(stack_);
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        (*it)->cleanup();
        (*it)->release();
    }
    // These scenes never reached the stack, so their references are given back here. A pop carries
    // no scene.
    for (const Change& change : pending_)
        if (change.scene) change.scene->release();
    pending_.clear();
    held_input_.clear();
    AutoreleasePool::instance().drain();
}

void Director::reset() {
    at_frame_end_.clear();
    next_frame_.clear();
    this_frame_.clear();
    TextAhead::instance().clear();
    purge();
    scheduler().removeAll();
    touchDispatcher().removeAll();
    keyDispatcher().removeAll();
    AutoreleasePool::instance().drain();
    // Cleared only now, because purge() has set it.
    ended_ = false;
    end_requested_ = false;
    animating_ = true;
    frames_ = 0;
}

}  // namespace engine
