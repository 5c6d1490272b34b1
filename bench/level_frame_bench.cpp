// One frame of the level screen with a full box (44 pieces at rest) while the finger
// holds a ten-piece chain: the physics step alone, the screen's whole update, and the
// whole frame drawn off screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "game_page_probe.h"
#include "engine/engine.h"
#include "test_env.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.f / 60.f;

struct FullBox {
    testing_support::TestEnv env;
    std::unique_ptr<Renderer> renderer = createOffscreenRenderer(640, 960);
    Chapter chapter;
    GamePageProbe* page = nullptr;
    bool ready = false;

    FullBox() {
        auto& director = Director::instance();
        director.reset();
        View::instance().setFrameSize(640, 960);
        View::instance().setDesignResolutionSize(640, 960);
        director.setOpenGLView(&View::instance());
        director.setAnimationInterval(kFrame);
        director.setRenderer(renderer.get());
        chapter.set_level(1);
        director.runWithScene(GamePageProbe::scene(&chapter, &page));
        frames(1);
        page->dismissIntro();  // the intro would take the finger

        // Seven batches a second apart, two more pieces, then time to come to rest.
        for (int batch = 0; batch < 7; ++batch) {
            page->generateNextAnimalType();
            page->initBalls();
            page->StopAllTime();  // no drops of its own
            frames(60);
        }
        page->place(1, 300, 600);
        page->place(2, 400, 600);
        frames(600);
        ready = page->pieces().size() == 44 && holdChain(10);
    }
    ~FullBox() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) Director::instance().mainLoop(kFrame);
    }

    static Vec2 at(b2Body* body) { return Vec2(body->GetPosition().x * 32, body->GetPosition().y * 32); }

    // A path of `length` pieces, each the nearest unvisited neighbour of the one
    // before, then a finger down on the first and moved over the others.
    bool holdChain(size_t length) {
        std::vector<b2Body*> pieces = page->pieces();
        for (b2Body* start : pieces) {
            std::vector<b2Body*> path = {start};
            while (path.size() < length) {
                b2Body* next = nullptr;
                float best = 110.f;  // inside the 120-pixel link distance
                for (b2Body* b : pieces) {
                    if (std::find(path.begin(), path.end(), b) != path.end()) continue;
                    float d = at(b).distance(at(path.back()));
                    if (d < best) best = d, next = b;
                }
                if (!next) break;
                path.push_back(next);
            }
            if (path.size() < length) continue;
            TouchDispatcher& touches = Director::instance().touchDispatcher();
            touches.touchBegan(0, at(start));
            for (b2Body* b : path) touches.touchMoved(0, at(b));
            return page->chain_.size() == length;
        }
        return false;
    }
};

bool ready(benchmark::State& state, FullBox& box) {
    if (!box.ready) state.SkipWithError("could not fill the box and hold a ten-piece chain");
    return box.ready;
}

void LevelBox2DStep(benchmark::State& state) {
    FullBox box;
    if (!ready(state, box)) return;
    for (auto _ : state) box.page->world_->Step(kFrame, 8, 1);
}
BENCHMARK(LevelBox2DStep)->Unit(benchmark::kMicrosecond);

void LevelUpdate(benchmark::State& state) {
    FullBox box;
    if (!ready(state, box)) return;
    for (auto _ : state) {
        box.page->update(kFrame);
        AutoreleasePool::instance().drain();  // the frame's end, for the link marks made
    }
    state.counters["link_marks"] = double(box.page->link_sprites_.size());
}
BENCHMARK(LevelUpdate)->Unit(benchmark::kMicrosecond);

void LevelFrameDrawn(benchmark::State& state) {
    FullBox box;
    if (!ready(state, box)) return;
    using Clock = std::chrono::steady_clock;
    double step_seconds = 0, update_seconds = 0, frame_seconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        box.page->world_->Step(kFrame, 8, 1);
        auto t1 = Clock::now();
        box.page->update(kFrame);
        auto t2 = Clock::now();
        Director::instance().mainLoop(kFrame);
        box.renderer->finishFrame();  // off-screen frames are rasterised only when asked
        auto t3 = Clock::now();
        step_seconds += std::chrono::duration<double>(t1 - t0).count();
        update_seconds += std::chrono::duration<double>(t2 - t1).count();
        frame_seconds += std::chrono::duration<double>(t3 - t2).count();
    }
    // What share of a drawn frame the physics and the screen's update take.
    state.counters["step_per_frame"] = frame_seconds > 0 ? step_seconds / frame_seconds : 0;
    state.counters["update_per_frame"] = frame_seconds > 0 ? update_seconds / frame_seconds : 0;
    state.counters["frame_us"] = benchmark::Counter(frame_seconds * 1e6, benchmark::Counter::kAvgIterations);
}
BENCHMARK(LevelFrameDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
