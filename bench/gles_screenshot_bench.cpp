// A share screenshot with the level screen drawn by OpenGL ES (llvmpipe on a surfaceless
// EGL context): what the screenshot point costs the game thread (its frame kept as draw
// calls), what the read point costs it later (drawn, read back), and the helper thread's
// CPU for encoding and writing the file, each per screenshot.
#include <benchmark/benchmark.h>

#include <memory>

#include "JNI.h"
#include "budget_table.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "engine/render_target.h"
#include "frame_times.h"
#include "gles/gles_backend.h"
#include "full_box.h"

namespace budget {
namespace {

void GlesShareScreenshot(benchmark::State& state) {
    testing_support::EglSurface surface(640, 960);
    if (!surface.ok()) return state.SkipWithError(("no OpenGL ES context: " + surface.error()).c_str());
    FullBox box(Pieces::AtRest);
    if (!ready(state, box)) return;
    std::unique_ptr<engine::Renderer> gles = engine::createCurrentContextRenderer(640, 960);
    if (!gles) return state.SkipWithError("no OpenGL ES renderer");
    engine::Director& director = engine::Director::instance();
    director.setRenderer(gles.get());
    director.mainLoop(kFrame);  // the pictures are on the GPU, as on any screen shown
    engine::RenderTarget::waitForSavedFiles();
    double point = 0, read = 0;
    const double helper_before = engine::RenderTarget::helperCpuSeconds();
    for (auto _ : state) {
        double start = threadCpuSeconds();
        JNI::getScreenPic();
        point += threadCpuSeconds() - start;
        engine::AutoreleasePool::instance().drain();  // the frame's end
        start = threadCpuSeconds();
        engine::RenderTarget::waitForSavedFiles();  // the share board opens
        read += threadCpuSeconds() - start;
    }
    const double n = double(state.iterations());
    state.counters["read_point_ms"] = read / n * 1e3;
    state.counters["helper_cpu_ms"] = (engine::RenderTarget::helperCpuSeconds() - helper_before) / n * 1e3;
    reportGoal(state, point / n * 1e3, 0.5);
    director.setRenderer(box.renderer());
}
BENCHMARK(GlesShareScreenshot)->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace budget
