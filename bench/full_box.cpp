#include "full_box.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "NeedScore.h"
#include "sdl/sdl_backend.h"

namespace budget {

using namespace engine;

namespace {
Vec2 screenPoint(const b2Body* body) { return Vec2(body->GetPosition().x * 32, body->GetPosition().y * 32); }
}  // namespace

FullBox::FullBox(Pieces pieces) : renderer_(createOffscreenRenderer(640, 960)) {
    auto& director = Director::instance();
    director.reset();
    View::instance().setFrameSize(640, 960);
    View::instance().setDesignResolutionSize(640, 960);
    director.setOpenGLView(&View::instance());
    director.setAnimationInterval(kFrame);
    director.setRenderer(renderer_.get());
    chapter_.set_level(1);
    director.runWithScene(GamePageProbe::scene(&chapter_, &page_));
    frames(1);
    // No intro over the board: the benchmark fills the box itself, with no clock running.
    std::vector<Node*> intros;
    for (Node* child : page_->getChildren())
        if (dynamic_cast<NeedScore*>(child)) intros.push_back(child);
    for (Node* intro : intros) intro->removeFromParent();

    // Seven batches a second apart, two more pieces, then time to come to rest.
    for (int batch = 0; batch < 7; ++batch) {
        page_->generateNextAnimalType();
        page_->initBalls();
        page_->StopAllTime();  // no drops of its own
        frames(60);
    }
    page_->place(1, 300, 600);
    page_->place(2, 400, 600);
    frames(600);
    if (page_->pieces().size() != 44 || !holdChain(10)) return;

    b2World& world = *page_->world_;
    if (pieces == Pieces::Awake) {
        // Resting contacts are solved every step, as while pieces fall and settle.
        world.SetAllowSleeping(false);
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) body->SetAwake(true);
    } else {
        for (int i = 0; i < 600 && awakePieces() > 0; ++i) frames(1);
        if (awakePieces() > 0) return;
    }
    frames(30);
    ready_ = pieces == Pieces::Awake || awakePieces() == 0;
}

FullBox::~FullBox() {
    Director::instance().reset();
    Director::instance().setRenderer(nullptr);
}

void FullBox::frames(int n) {
    for (int i = 0; i < n; ++i) Director::instance().mainLoop(kFrame);
}

int FullBox::awakePieces() const {
    int awake = 0;
    for (b2Body* body : page_->pieces())
        if (body->IsAwake()) ++awake;
    return awake;
}

// A path of `length` pieces, each the nearest unvisited neighbour of the one before,
// then a finger down on the first and moved over the others.
bool FullBox::holdChain(size_t length) {
    std::vector<b2Body*> pieces = page_->pieces();
    for (b2Body* start : pieces) {
        std::vector<b2Body*> path = {start};
        while (path.size() < length) {
            b2Body* next = nullptr;
            float best = 110.f;  // inside the 120-pixel link distance
            for (b2Body* b : pieces) {
                if (std::find(path.begin(), path.end(), b) != path.end()) continue;
                float d = screenPoint(b).distance(screenPoint(path.back()));
                if (d < best) best = d, next = b;
            }
            if (!next) break;
            path.push_back(next);
        }
        if (path.size() < length) continue;
        TouchDispatcher& touches = Director::instance().touchDispatcher();
        touches.touchBegan(0, screenPoint(start));
        for (b2Body* b : path) touches.touchMoved(0, screenPoint(b));
        return page_->chain_.size() == length;
    }
    return false;
}

bool ready(benchmark::State& state, const FullBox& box) {
    if (!box.ready()) state.SkipWithError("could not fill the box, hold a ten-piece chain and settle it");
    return box.ready();
}

}  // namespace budget
