#pragma once
// The scene stack and the frame loop.
//
// run / push / replace / pop / end take effect at the start of the next frame: the
// leaving scene's exit and the arriving scene's enter are called then. A frame is:
// scene change, held input, timers and actions, drawing, autorelease drain.
//
// Input (touches, the Back key) is handled at once, unless a scene change is waiting
// for the next frame: then it waits with it and reaches the scene that change brings,
// one event after another until one asks for the next change. Two presses before a
// frame so do what two presses a frame apart do.
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/math.h"

namespace engine {

class Scene;
class Renderer;
class Scheduler;
class TouchDispatcher;
class KeyDispatcher;
class View;

class Director {
public:
    static Director& instance();

    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    void popScene();  // popping the last scene ends the director
    // Pops every scene above the first level ones (level 1 keeps only the bottom scene).
    void popToSceneStackLevel(int level);
    void end();
    bool isEnded() const { return ended_; }

    bool hasPendingChange() const { return !pending_.empty() || end_requested_; }

    // Runs event now, or after the pending scene change when there is one (above).
    void handleInput(std::function<void()> event);

    Scene* runningScene() const { return running_; }
    // Bottom to top, as of the last frame's scene change (pending changes not yet in).
    const std::vector<Scene*>& sceneStack() const { return stack_; }

    // The window in design units.
    Size winSize() const;
    View* openGLView() const { return view_; }
    void setOpenGLView(View* view) { view_ = view; }

    void setAnimationInterval(double seconds) { animation_interval_ = seconds; }
    double animationInterval() const { return animation_interval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // The renderer that draws frames; nullptr draws nothing (logic-only tests).
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* renderer() const { return renderer_; }

    Scheduler& scheduler();
    TouchDispatcher& touchDispatcher();
    KeyDispatcher& keyDispatcher();

    // One frame of dt seconds; does nothing while the animation is stopped or after end.
    // Without draw the frame runs (input, timers, actions) but is not drawn: a display
    // slower than the game runs several frames per picture.
    void mainLoop(float dt, bool draw = true);
    // Runs callback once at the end of the frame being run, after drawing (at once when no
    // frame is running). Asking again with the same key in one frame replaces the callback,
    // so work asked for several times in a frame is done once, as of the frame's end.
    void runAtFrameEnd(const std::string& key, std::function<void()> callback);
    // Runs callback at the end of the next frame (the coming one when asked between
    // frames), after drawing, unless that frame changes the scene: then it is dropped.
    // For work a screen's entry can leave to the frame after (the entry has enough to
    // do), which no longer matters once the screen goes.
    void runNextFrameUnlessSceneChanges(std::function<void()> callback);
    // Draws the running scene with the current renderer (also used by render targets).
    void drawScene();
    unsigned long frameCount() const { return frames_; }

    // Ends every scene and forgets all state: for hosts that start the game again in
    // the same process (tests).
    void reset();

private:
    Director() = default;
    void applyPendingChange();
    // Pops the top scene; the running one exits first. before is the scene that was running.
    void popTop(Scene*& before);
    void runHeldInput();
    void purge();

    enum class Pending { None, Run, Push, Replace, Pop, PopTo, End };
    struct Change {
        Pending kind;
        Scene* scene;
        int level = 0;  // PopTo
    };
    std::vector<Change> pending_;
    std::deque<std::function<void()>> held_input_;
    bool held_overflow_logged_ = false;
    std::vector<Scene*> stack_;  // retained
    Scene* running_ = nullptr;
    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    double animation_interval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool ended_ = false;
    bool end_requested_ = false;
    unsigned long frames_ = 0;
    bool in_frame_ = false;
    std::vector<std::pair<std::string, std::function<void()>>> at_frame_end_;
    std::vector<std::function<void()>> next_frame_, this_frame_;
};

}  // namespace engine
