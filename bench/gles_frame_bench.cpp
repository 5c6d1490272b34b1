// One frame of the level board with a full box (44 pieces at rest, a ten-piece chain
// held), drawn by the software back end and by the OpenGL ES back end (llvmpipe on a
// surfaceless EGL context here, the phone's GPU on a device): the same frozen moment,
// each frame drawn to its last pixel, the two taking turns in one loop so that noise
// from the rest of the machine falls on both alike.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "budget_table.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "full_box.h"
#include "gles/gles_backend.h"

namespace {

using namespace engine;

double drawnFrameSeconds(Renderer* renderer, Scene* scene) {
    auto start = std::chrono::steady_clock::now();
    renderer->beginFrame(Color4B(0, 0, 0, 255));
    scene->visit(renderer, AffineTransform::identity(), 1.f);
    renderer->endFrame();
    renderer->finishFrame();  // software frames are rasterised, GL ones waited for
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BoardFrameGlesBesideSoftware(benchmark::State& state) {
    testing_support::EglSurface surface(640, 960);
    budget::FullBox box(budget::Pieces::AtRest);
    if (!budget::ready(state, box)) return;
    std::unique_ptr<Renderer> gles = surface.ok() ? createCurrentContextRenderer(640, 960) : nullptr;
    if (!gles) {
        state.SkipWithError(("no OpenGL ES renderer: " + surface.error()).c_str());
        return;
    }
    Renderer* software = box.renderer();
    gles->setDesignSize(Size(640, 960));
    software->setDesignSize(Size(640, 960));
    Scene* scene = Director::instance().runningScene();
    double gles_seconds = 0, software_seconds = 0;
    for (auto _ : state) {
        software_seconds += drawnFrameSeconds(software, scene);
        gles_seconds += drawnFrameSeconds(gles.get(), scene);
    }
    double n = double(state.iterations());
    state.counters["software_us"] = software_seconds / n * 1e6;
    state.counters["gles_us"] = gles_seconds / n * 1e6;
    state.counters["gles_per_software"] = software_seconds > 0 ? gles_seconds / software_seconds : 0;
    state.counters["texture_binds"] = gles->lastFrameCounts().textureBinds;
    budget::reportGoal(state, gles->lastFrameCounts().drawCalls, 8);
}
BENCHMARK(BoardFrameGlesBesideSoftware)->Unit(benchmark::kMicrosecond);

}  // namespace
