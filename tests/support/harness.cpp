/*
 * Runs the engine's director by hand so a test decides when time passes and when input arrives.
 * down, move, up and backKey send one event and step no frame, while tap, drag and back hand the
 * work to inputscript, which calls back through Input for touches and frames. Each frame moves the
 * fixed clock first and then runs the director's main loop. The lookups walk the node tree from
 * the running scene unless a root is given.
 */
#include "harness.h"

#include <cstdint>

#include "engine/render_target.h"
#include "sdl/sdl_backend.h"

namespace testing_support {

// The TestEnv base is built first, so asset paths, store and clock are in place before the
// director is touched. Without draw, renderer_ stays null and the director is given that null.
Harness::Harness(bool draw, double clockStart) : TestEnv(clockStart) {
    auto& director = engine::Director::instance();
    director.reset();
    auto& view = engine::View::instance();
    view.setFrameSize(640.f, 960.f);
    view.setDesignResolutionSize(640.f, 960.f);
    director.setOpenGLView(&view);
    director.setAnimationInterval(1.0 / 60.0);
    if (draw) renderer_ = engine::createOffscreenRenderer(640, 960);
    director.setRenderer(renderer_.get());
}

// The director lets go of the scene and of its raw renderer pointer before the renderer is freed.
// TestEnv's destructor runs after this one, so the data folder outlives both.
Harness::~Harness() {
    auto& director = engine::Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    renderer_.reset();
}

void Harness::frames(int n) {
    auto& director = engine::Director::instance();
    for (int i = 0; i < n; ++i) {
        // The clock moves by the same interval the loop is given, so game time and frame time
        // agree: 60 frames advance both by one second.
        engine::Clock::instance().advance(director.animationInterval());
        director.mainLoop(float(director.animationInterval()));
    }
    // Screenshots saved during the frames are on disk when the test looks.
    engine::RenderTarget::waitForSavedFiles();
}

void Harness::seconds(double s) { frames(int(inputscript::framesForSeconds(s, INT32_MAX))); }

// Through the director as a host's input goes, so input waits for a pending scene change.
namespace {
// The event is captured by value because the director may run it after this call has returned; a
// reference would dangle by then.
void input(std::function<void(engine::TouchDispatcher&)> event) {
    engine::Director::instance().handleInput([event] { event(engine::Director::instance().touchDispatcher()); });
}
}  // namespace

void Harness::down(float x, float y, int id) { input([=](engine::TouchDispatcher& t) { t.touchBegan(id, {x, y}); }); }
void Harness::move(float x, float y, int id) { input([=](engine::TouchDispatcher& t) { t.touchMoved(id, {x, y}); }); }
void Harness::up(float x, float y, int id) { input([=](engine::TouchDispatcher& t) { t.touchEnded(id, {x, y}); }); }

void Harness::tap(float x, float y) { inputscript::tap(input_, {x, y}); }

void Harness::drag(const std::vector<engine::Vec2>& points) {
    std::vector<inputscript::Point> path;
    for (const engine::Vec2& p : points) path.push_back({p.x, p.y});
    inputscript::path(input_, path);
}

void Harness::back() { inputscript::back(input_); }

void Harness::Input::touch(engine::TouchPhase phase, const inputscript::Point& at) {
    const float x = float(at.x), y = float(at.y);
    // Scripted touches use the default finger id 0, and the cancel below names the same id so that
    // it ends the same touch. A phase other than these three counts as a cancel.
    if (phase == engine::TouchPhase::Began) harness_.down(x, y);
    else if (phase == engine::TouchPhase::Moved) harness_.move(x, y);
    else if (phase == engine::TouchPhase::Ended) harness_.up(x, y);
    else input([](engine::TouchDispatcher& t) { t.touchCancelled(0); });
}

void Harness::backKey() {
    engine::Director::instance().handleInput([] { engine::Director::instance().keyDispatcher().dispatchBack(); });
}

void Harness::Input::backKey() { harness_.backKey(); }

void Harness::start(engine::Scene* scene) {
    engine::Director::instance().runWithScene(scene);
    frames(1);
}

// A node is added before its children: for A with children B and C, and D under B, the result is
// A, B, D, C. With neither a root nor a running scene it is empty.
std::vector<engine::Node*> Harness::findAll(const std::function<bool(engine::Node*)>& match,
                                            engine::Node* root) const {
    std::vector<engine::Node*> out;
    if (!root) root = running();
    if (!root) return out;
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (match(n)) out.push_back(n);
        for (engine::Node* child : n->getChildren()) walk(child);
    };
    walk(root);
    return out;
}

// Collects the full list and returns its first entry, so of several matches the earliest in the
// walk wins.
engine::Node* Harness::find(const std::function<bool(engine::Node*)>& match, engine::Node* root) const {
    auto all = findAll(match, root);
    return all.empty() ? nullptr : all.front();
}

engine::Sprite* Harness::findImage(const std::string& image, engine::Node* root) const {
    // The static_cast relies on the predicate accepting only sprites; a null result passes through
    // unchanged.
    return static_cast<engine::Sprite*>(find(
        [&](engine::Node* n) {
            auto* s = dynamic_cast<engine::Sprite*>(n);
            return s && s->imageName() == image;
        },
        root));
}

engine::Label* Harness::findText(const std::string& text, engine::Node* root) const {
    return static_cast<engine::Label*>(find(
        [&](engine::Node* n) {
            auto* l = dynamic_cast<engine::Label*>(n);
            return l && l->getString() == text;
        },
        root));
}

// The middle is taken in the node's own space and then converted: a node of 100 × 40 starts from
// (50, 20).
engine::Vec2 Harness::centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}


}  // namespace testing_support
