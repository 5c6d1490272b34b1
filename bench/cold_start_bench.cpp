// Cold start to the tutorial's first frame. The game probe starts the headless host, runs
// the launch and the splash's counted frames as fast as they go (they are waits, not
// work), taps its way as a player does (Play, the first chapter, its first level), stops
// after the first frame of the tutorial and waits for its share screenshots to be on
// disk; with --phases it says where its time went. The bare probe decodes the pictures
// those screens showed, as listed by the game probe, draws them in one frame and writes
// that frame as a PNG once for each screen.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "GamePage.h"
#include "MainMap.h"
#include "MainPage.h"
#include "MapPage.h"
#include "budget_table.h"
#include "cold_start.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "engine/render_target.h"
#include "frame_capture.h"
#include "sdl/sdl_backend.h"
#include "test_env.h"

extern char** environ;

namespace budget {

namespace {

using Clock = std::chrono::steady_clock;

double since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

template <class T>
bool topLayerIs(engine::Scene* scene) {
    return scene && !scene->getChildren().empty() && dynamic_cast<T*>(scene->getChildren().front());
}

bool showsBoard(engine::Node* node) {
    if (!node) return false;
    if (dynamic_cast<GamePage*>(node)) return true;
    for (engine::Node* child : node->getChildren())
        if (showsBoard(child)) return true;
    return false;
}

// The pictures a scene shows now, by asset name.
void addShownPictures(engine::Scene* scene, std::set<std::string>& names) {
    if (!scene) return;
    FrameCapture captured;
    scene->visit(&captured, engine::AffineTransform::identity(), 1.f);
    for (const CapturedSprite& sprite : captured.sprites)
        if (!sprite.texture->name().empty()) names.insert(sprite.texture->name());
}

int gameProbe(const std::string& dataDir, const std::string& listFile, bool phases) {
    Clock::time_point start = Clock::now();
    std::vector<std::pair<std::string, double>> marks;
    auto mark = [&](const char* what) { marks.emplace_back(what, since(start)); };

    engine::HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = dataDir;
    options.width = 640;
    options.height = 960;
    options.fixedClock = true;
    options.clockStart = 1767225600.0;
    engine::Host& host = engine::Host::instance();
    engine::HostBackends backends;
    engine::addSdlBackends(backends);
    host.setBackends(backends);
    if (!host.start(options)) return 2;
    mark("host started");
    auto* app = new AppDelegate();  // never deleted: the probe ends at the first board frame
    app->run();
    mark("launched");
    engine::Director& director = engine::Director::instance();
    engine::Scene* splash = director.runningScene();
    std::set<std::string> names;  // shown on the way: the bare program decodes these
    int frames = 0;
    double splash_seconds = 0;
    int screens = 0;
    engine::Scene* tapped = nullptr;
    int since_tap = 0;
    while (frames < 3000 && !showsBoard(director.runningScene())) {
        engine::Scene* before = director.runningScene();
        Clock::time_point frame = Clock::now();
        host.frame();
        ++frames;
        if (before == splash && director.runningScene() == splash) splash_seconds += since(frame);
        if (!splash) splash = director.runningScene();
        if (director.runningScene() != before) {
            addShownPictures(director.runningScene(), names);
            ++screens;
        }
        // The player's way: Play on the title screen, the first chapter on the world map,
        // its first level (the tutorial) on the chapter map; again if a tap came too early.
        engine::Scene* now = director.runningScene();
        if (now == tapped && ++since_tap < 30) continue;
        engine::Vec2 at;
        if (topLayerIs<MainPage>(now)) at = engine::Vec2(320, 480);
        else if (topLayerIs<MainMap>(now)) at = engine::Vec2(320, 720);
        else if (topLayerIs<MapPage>(now)) at = engine::Vec2(87, 760);
        else continue;
        host.touch(engine::TouchPhase::Began, 0, at);
        host.frame();
        host.touch(engine::TouchPhase::Ended, 0, at);
        ++frames;
        tapped = now;
        since_tap = 0;
    }
    if (!showsBoard(director.runningScene())) return 3;
    mark("tutorial's first frame");
    engine::RenderTarget::waitForSavedFiles();
    mark("screenshots written");

    std::ofstream list(listFile);
    list << screens << "\n";  // the bare program writes as many screenshots
    for (const std::string& name : names) list << engine::FileUtils::instance().fullPathForFilename(name) << "\n";
    list.close();
    if (phases) {
        double last = 0;
        for (const auto& [what, at] : marks) {
            std::fprintf(stderr, "cold start: %-18s %7.2f ms (+%.2f)\n", what.c_str(), at * 1e3, (at - last) * 1e3);
            last = at;
        }
        std::fprintf(stderr, "cold start: %d frames, of which the splash's own %.2f ms\n", frames,
                     splash_seconds * 1e3);
    }
    std::fflush(nullptr);
    _exit(0);
}

int bareProbe(const std::string& listFile) {
    std::ifstream list(listFile);
    int screens = 0;
    list >> screens;
    std::string path;
    std::getline(list, path);
    std::unique_ptr<engine::Renderer> screen = engine::createOffscreenRenderer(640, 960);
    if (!screen) _exit(4);
    screen->beginFrame(engine::Color4B(0, 0, 0, 255));
    std::vector<engine::RefPtr<engine::Texture>> pictures;
    const engine::Vec2 whole[4] = {{0, 0}, {640, 0}, {640, 960}, {0, 960}};
    while (std::getline(list, path)) {
        pictures.emplace_back(engine::Texture::createFromFile(path, path));
        engine::Texture* picture = pictures.back().get();
        if (!picture->pixels()) continue;
        screen->drawQuad(picture, whole, engine::Rect(0, 0, float(picture->width()), float(picture->height())),
                         engine::Color4B());
    }
    screen->endFrame();
    // One picture a screen, as the game's share screenshots.
    const std::string shot = "/tmp/bare-share-" + std::to_string(::getpid()) + ".png";
    for (int i = 0; i < std::max(screens, 1); ++i)
        if (!screen->savePNG(shot)) _exit(4);
    std::remove(shot.c_str());
    std::fflush(nullptr);
    _exit(pictures.empty() ? 4 : 0);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void ColdStart(benchmark::State& state) {
    testing_support::TestEnv env;
    std::string list = env.dataDir() + "/pictures.txt";
    std::vector<double> game, bare;
    for (auto _ : state) {
        // A fresh writable folder each time: a first start, with no store yet.
        std::string data = testing_support::makeTempDir("tumblefold-cold-");
        double g = timeProbe({"--probe=game", data, list});
        double b = g > 0 ? timeProbe({"--probe=bare", list}) : -1;
        testing_support::removeTree(data);
        if (g < 0 || b < 0) {
            state.SkipWithError("a cold-start probe failed");
            return;
        }
        game.push_back(g);
        bare.push_back(b);
    }
    reportFigures(state, median(game), median(bare), 1.3);
}
BENCHMARK(ColdStart)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

double timeProbe(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    static std::string self = "/proc/self/exe";
    argv.push_back(self.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = since(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

int runProbe(int argc, char** argv) {
    if (argc < 2 || std::strncmp(argv[1], "--probe=", 8) != 0) return -1;
    std::string which = argv[1] + 8;
    bool phases = argc > 4 && std::strcmp(argv[4], "--phases") == 0;
    if (which == "game" && argc >= 4) return gameProbe(argv[2], argv[3], phases);
    if (which == "bare" && argc >= 3) return bareProbe(argv[2]);
    if (which == "memory" && argc >= 3) return memoryProbe(argv[2]);
    if (which == "syncs" && argc >= 3) return syncProbe(argv[2]);
    std::fprintf(stderr, "usage: %s --probe=game DATA_DIR LIST_FILE [--phases] | --probe=bare LIST_FILE | --probe=memory FILE | --probe=syncs FILE\n", argv[0]);
    return 2;
}

}  // namespace budget
