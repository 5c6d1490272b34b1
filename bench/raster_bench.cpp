// The level screen's frame rasterised at 640 × 960, against a bare SDL program drawing
// the same picture with plain SDL calls; and the share screenshot's cost on the game
// thread, against rasterising, reading back and handing over the pixels.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "JNI.h"
#include "budget_table.h"
#include "frame_capture.h"
#include "full_box.h"

namespace budget {
namespace {

using engine::Director;

// The bare program's screen: SDL's software renderer over a 640 × 960 surface.
struct BareScreen {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    ~BareScreen() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

FrameCapture capture() {
    FrameCapture captured;
    Director::instance().runningScene()->visit(&captured, engine::AffineTransform::identity(), 1.f);
    return captured;
}

void LevelFrameRasterised(benchmark::State& state) {
    FullBox box(Pieces::AtRest);
    if (!ready(state, box)) return;
    FrameCapture captured = capture();
    BareScreen bare;
    BareSdlDraw floorDraw(bare.renderer, captured);
    PairedTimer timer;
    for (auto _ : state) {
        timer.floor([&] { floorDraw.draw(); });
        timer.game([&] {
            Director::instance().mainLoop(kFrame);
            box.renderer()->finishFrame();
        });
    }
    timer.report(state, 1.1);
    state.counters["sprites"] = double(captured.sprites.size());
}
BENCHMARK(LevelFrameRasterised)->MinTime(1.0)->Unit(benchmark::kMicrosecond);

void ShareScreenshot(benchmark::State& state) {
    FullBox box(Pieces::AtRest);
    if (!ready(state, box)) return;
    FrameCapture captured = capture();
    BareScreen bare;
    BareSdlDraw floorDraw(bare.renderer, captured);
    std::vector<unsigned char> read(size_t(640) * 960 * 4), handed(read.size());
    PairedTimer timer;
    double written_seconds = 0;
    for (auto _ : state) {
        timer.floor([&] {
            floorDraw.draw();
            SDL_RenderReadPixels(bare.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, read.data(), 640 * 4);
            handed = read;  // what a helper thread would take
        });
        timer.game([&] { JNI::getScreenPic(); });
        engine::AutoreleasePool::instance().drain();  // the frame's end
        // The helper thread's share: until the file is whole on disk.
        auto start = std::chrono::steady_clock::now();
        engine::RenderTarget::waitForSavedFiles();
        written_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    timer.report(state, 1.1);
    state.counters["file_written_ms"] = written_seconds * 1e3 / double(state.iterations());
}
BENCHMARK(ShareScreenshot)->MinTime(1.0)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace budget
