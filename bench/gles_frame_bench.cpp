// One frame of the level board with a full box (44 pieces at rest), drawn by the
// software back end and by the OpenGL ES back end (llvmpipe on a surfaceless EGL
// context here, the phone's GPU on a device): the same scene, the same frozen moment,
// each frame drawn to its last pixel.
#include <benchmark/benchmark.h>

#include <memory>

#include "game_page_probe.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "harness.h"

namespace {

using namespace engine;

constexpr int kPieces = 44;

struct Board {
    testing_support::EglSurface surface{640, 960};
    Chapter chapter;
    testing_support::Harness stage;  // no renderer of its own: nothing is drawn while the box fills
    GamePageProbe* page = nullptr;
    std::unique_ptr<Renderer> software = createOffscreenRenderer(640, 960);
    std::unique_ptr<Renderer> gles;

    Board() {
        if (surface.ok()) gles = createCurrentContextRenderer(640, 960);
        chapter.set_level(1);
        stage.start(GamePageProbe::scene(&chapter, &page));
        page->dismissIntro();
        page->StopAllTime();
        // Rows of pieces dropped into the box, then time to come to rest.
        for (int i = 0; i < kPieces; ++i) page->place(i % 6 + 1, 110.f + float(i % 6) * 84.f, 200.f + float(i / 6) * 70.f);
        stage.frames(600);
    }
};

// Arg 0: software, 1: OpenGL ES.
void BoardFrameDrawn(benchmark::State& state) {
    Board board;
    Renderer* renderer = state.range(0) ? board.gles.get() : board.software.get();
    if (!renderer) {
        state.SkipWithError(("no OpenGL ES context: " + board.surface.error()).c_str());
        return;
    }
    state.SetLabel(state.range(0) ? "gles" : "software");
    Scene* scene = Director::instance().runningScene();
    renderer->setDesignSize(Size(640, 960));
    for (auto _ : state) {
        renderer->beginFrame(Color4B(0, 0, 0, 255));
        scene->visit(renderer, AffineTransform::identity(), 1.f);
        renderer->endFrame();
        renderer->finishFrame();  // software frames are rasterised, GL ones waited for
    }
    state.counters["pieces"] = double(board.page->pieces().size());
}
BENCHMARK(BoardFrameDrawn)->ArgName("gles")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
