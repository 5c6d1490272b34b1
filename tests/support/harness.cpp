#include "harness.h"

#include <cmath>
#include <cstdio>

namespace testing_support {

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

Harness::~Harness() {
    auto& director = engine::Director::instance();
    director.reset();
    director.setRenderer(nullptr);
    renderer_.reset();
}

void Harness::frames(int n) {
    auto& director = engine::Director::instance();
    for (int i = 0; i < n; ++i) {
        engine::Clock::instance().advance(director.animationInterval());
        director.mainLoop(float(director.animationInterval()));
    }
}

void Harness::seconds(double s) { frames(int(std::ceil(s * 60.0 - 1e-9))); }

void Harness::down(float x, float y, int id) { engine::Director::instance().touchDispatcher().touchBegan(id, {x, y}); }
void Harness::move(float x, float y, int id) { engine::Director::instance().touchDispatcher().touchMoved(id, {x, y}); }
void Harness::up(float x, float y, int id) { engine::Director::instance().touchDispatcher().touchEnded(id, {x, y}); }

void Harness::tap(float x, float y) {
    down(x, y);
    frames(1);
    up(x, y);
    frames(1);
}

void Harness::drag(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return;
    engine::Vec2 at = points.front();
    down(at.x, at.y);
    for (size_t i = 1; i < points.size(); ++i) {
        engine::Vec2 from = at, to = points[i];
        int steps = std::max(1, int(std::ceil(from.distance(to) / 8.f - 1e-4f)));
        for (int s = 1; s <= steps; ++s) {
            at = from + (to - from) * (float(s) / float(steps));
            move(at.x, at.y);
            frames(1);
        }
    }
    up(at.x, at.y);
    frames(1);
}

void Harness::back() {
    engine::Director::instance().keyDispatcher().dispatchBack();
    frames(1);
}

void Harness::start(engine::Scene* scene) {
    engine::Director::instance().runWithScene(scene);
    frames(1);
}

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

engine::Node* Harness::find(const std::function<bool(engine::Node*)>& match, engine::Node* root) const {
    auto all = findAll(match, root);
    return all.empty() ? nullptr : all.front();
}

engine::Sprite* Harness::findImage(const std::string& image, engine::Node* root) const {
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

engine::Vec2 Harness::centreOf(const engine::Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace({s.width / 2, s.height / 2});
}


}  // namespace testing_support
