// The cost of one headless frame of a typical screen, and of the scene-graph walk alone.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "sdl/sdl_backend.h"
#include "test_env.h"

namespace {

using namespace engine;

// Takes every draw call and does nothing: what is left is the walk itself.
class NullRenderer : public Renderer {
public:
    Size pixelSize() const override { return Size(640, 960); }
    void beginFrame(const Color4B&) override {}
    void endFrame() override {}
    void drawQuad(Texture*, const Vec2[4], const Rect&, const Color4B&) override { ++quads; }
    void drawSolidQuad(const Vec2[4], const Color4B&) override {}
    void drawPolyline(const Vec2*, int, bool, const Color4B&) override {}
    void drawSolidPolygon(const Vec2*, int, const Color4B&) override {}
    long quads = 0;
};

// A full-screen background and 60 pieces, upright as the game draws them; turned
// marks a third of them rotated, as link marks are.
Scene* typicalScreen(bool turned) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Sprite* background = Sprite::create("gamepage/gamebg_1.jpg");
    background->setPosition(320, 480);
    layer->addChild(background);
    for (int i = 0; i < 60; ++i) {
        Sprite* piece = Sprite::create("gamerole/animal_0" + std::to_string(i % 6 + 1) + ".png");
        piece->setPosition(float(80 + (i % 8) * 64), float(100 + (i / 8) * 70));
        if (turned && i % 3 == 0) piece->setRotation(float(i * 7));
        layer->addChild(piece, i % 4);
    }
    return scene;
}

struct Stage {
    testing_support::TestEnv env;
    std::unique_ptr<Renderer> renderer;
    explicit Stage(std::unique_ptr<Renderer> r, bool turned = false) : renderer(std::move(r)) {
        auto& director = Director::instance();
        director.reset();
        View::instance().setFrameSize(640, 960);
        View::instance().setDesignResolutionSize(640, 960);
        director.setOpenGLView(&View::instance());
        director.setRenderer(renderer.get());
        director.runWithScene(typicalScreen(turned));
        director.mainLoop(1.f / 60.f);
    }
    ~Stage() {
        Director::instance().reset();
        Director::instance().setRenderer(nullptr);
    }
};

void HeadlessFrame(benchmark::State& state) {
    Stage stage(createOffscreenRenderer(640, 960));
    for (auto _ : state) Director::instance().mainLoop(1.f / 60.f);
}
BENCHMARK(HeadlessFrame)->Unit(benchmark::kMicrosecond);

// The same frame with its pixels really drawn, as a screenshot would need them.
void HeadlessFrameRasterised(benchmark::State& state) {
    Stage stage(createOffscreenRenderer(640, 960), state.range(0) != 0);
    for (auto _ : state) {
        Director::instance().mainLoop(1.f / 60.f);
        stage.renderer->finishFrame();
    }
}
BENCHMARK(HeadlessFrameRasterised)->ArgName("turned")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void SceneGraphWalk(benchmark::State& state) {
    auto null_renderer = std::make_unique<NullRenderer>();
    NullRenderer* counter = null_renderer.get();
    Stage stage(std::move(null_renderer));
    Scene* scene = Director::instance().runningScene();
    for (auto _ : state) scene->visit(counter, AffineTransform::identity(), 1.f);
    state.counters["quads_per_walk"] = double(counter->quads) / double(state.iterations());
}
BENCHMARK(SceneGraphWalk)->Unit(benchmark::kMicrosecond);

}  // namespace
