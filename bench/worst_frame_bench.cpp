// The worst game-thread frames: a scripted tour of every screen and the level bot's runs
// of chapters 1 and 2, all drawn with OpenGL ES as on a phone (llvmpipe on a surfaceless
// EGL context here: its rasterising runs on its own threads, its uploads on ours), every
// frame timed on the game thread and told apart by what happened in it. Each tour and
// run is a fresh start of the app, with the picture cache emptied as a new process has it.
//
// TUMBLEFOLD_SWEEP_SEEDS sets the runs per level (default 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "CShopLayer.h"
#include "GuidePage.h"
#include "MainMap.h"
#include "MainPage.h"
#include "MapPage.h"
#include "PauseLayer.h"
#include "PayTipLayer.h"
#include "budget_table.h"
#include "egl_surface.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "frame_watch.h"
#include "level_bot.h"
#include "test_env.h"

namespace budget {
namespace {

using engine::Director;
using engine::Host;
using engine::TouchPhase;
using engine::Vec2;

template <class T>
T* findNode(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

engine::MenuItem* itemTagged(engine::Node* node, int tag) {
    for (engine::Node* child : node->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && item->getTag() == tag) return item;
        if (engine::MenuItem* found = itemTagged(child, tag)) return found;
    }
    return nullptr;
}

// Frames, taps and keys for a tour, each seen by the watch.
class Driver {
public:
    Driver(FrameWatch& watch, levelbot::LevelSession* session = nullptr) : watch_(watch), session_(session) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (session_) {
                session_->frame();
                continue;
            }
            watch_.beforeFrame();
            Host::instance().frame();
            watch_.afterFrame();
        }
    }
    void seconds(double s) { frames(int(std::lround(s * 60))); }
    void tap(Vec2 at) {
        touch(TouchPhase::Began, at);
        frames(1);
        touch(TouchPhase::Ended, at);
        frames(1);
    }
    // The centre of the menu item tagged tag under the first node of class T.
    template <class T>
    bool tapItem(int tag) {
        T* holder = findNode<T>(Director::instance().runningScene());
        engine::MenuItem* item = holder ? itemTagged(holder, tag) : nullptr;
        if (!item) return false;
        const engine::Size& size = item->getContentSize();
        tap(item->convertToWorldSpace(Vec2(size.width / 2, size.height / 2)));
        return true;
    }
    template <class T>
    bool showing(const char* step) {
        if (findNode<T>(Director::instance().runningScene())) return true;
        std::fprintf(stderr, "worst frame tour: %s did not get where it should\n", step);
        return false;
    }

private:
    void touch(TouchPhase phase, Vec2 at) {
        if (session_) return session_->touch(phase, at.x, at.y);
        watch_.beforeTouch(phase);
        Host::instance().touch(phase, 0, at);
        watch_.afterTouch();
    }
    FrameWatch& watch_;
    levelbot::LevelSession* session_;
};

// A fresh start: no pictures decoded yet.
void forgetPictures() { engine::TextureCache::instance().removeAll(); }

// Launch, title, world map and its shop (a purchase asked and declined), chapter 1's
// map and its shop, and the tutorial.
bool menuTour(FrameWatch& watch) {
    forgetPictures();
    watch.newLaunch("tour: menus");
    testing_support::TestEnv env;
    engine::HostOptions options;
    options.assetsDir = testing_support::TestEnv::assetsDir();
    options.dataDir = env.dataDir();
    options.width = 640;
    options.height = 960;
    options.fixedClock = true;
    options.clockStart = 1767225600.0;
    options.currentGlContext = true;
    if (!Host::instance().start(options)) return false;
    bool whole = true;
    {
        auto app = std::make_unique<AppDelegate>();
        app->run();
        Driver drive(watch);
        for (int i = 0; i < 20 * 60 && !findNode<MainPage>(Director::instance().runningScene()); ++i) drive.frames(1);
        whole = drive.showing<MainPage>("the launch");
        drive.seconds(1);
        drive.tap(Vec2(320, 480));
        drive.seconds(1);
        whole = whole && drive.showing<MainMap>("title → world map");
        drive.tap(Vec2(570, 890));
        drive.seconds(1);
        whole = whole && drive.showing<CShopLayer>("world map → shop");
        drive.tapItem<CShopLayer>(0);  // a bomb: the confirmation
        drive.seconds(1);
        drive.tapItem<PayTipLayer>(PayTipLayer::kCancelTag);
        drive.seconds(0.5);
        drive.tap(Vec2(530, 40));  // the shop's back
        drive.seconds(1);
        whole = whole && drive.showing<MainMap>("shop → world map");
        drive.tap(Vec2(320, 720));
        drive.seconds(1);
        whole = whole && drive.showing<MapPage>("world map → chapter 1");
        drive.tap(Vec2(570, 890));
        drive.seconds(1);
        whole = whole && drive.showing<CShopLayer>("chapter map → shop");
        drive.tap(Vec2(530, 40));
        drive.seconds(1);
        drive.tap(Vec2(87, 760));
        drive.seconds(1);
        whole = whole && drive.showing<GuidePage>("chapter map → tutorial");
        drive.seconds(8);
        Director::instance().reset();
    }
    Host::instance().shutdown();
    engine::UserStore::instance().close();
    return whole;
}

levelbot::SessionSetup levelSetup(FrameWatch& watch, int chapter, int level, long seed) {
    levelbot::SessionSetup setup;
    setup.assets_dir = testing_support::TestEnv::assetsDir();
    setup.chapter_id = chapter;
    setup.level_index = level;
    setup.seed = seed;
    setup.draw_on_current_gl_context = true;
    setup.watch = &watch;
    setup.map_seconds = 1.f;  // players reach a level through its chapter map
    return setup;
}

// A level paused, continued, paused again and quit to the title screen.
bool pauseTour(FrameWatch& watch) {
    forgetPictures();
    watch.newLaunch("tour: pause");
    levelbot::LevelSession session(levelSetup(watch, 0, 1, 0));
    if (!session.problem().empty()) return false;
    Driver drive(watch, &session);
    drive.tap(Vec2(150, 920));
    drive.seconds(1);
    bool whole = drive.showing<PauseLayer>("pause");
    whole = drive.tapItem<PauseLayer>(PauseLayer::kContinueTag) && whole;
    drive.seconds(1);
    drive.tap(Vec2(150, 920));
    drive.seconds(1);
    whole = drive.tapItem<PauseLayer>(PauseLayer::kQuitTag) && whole;
    drive.seconds(1);
    return drive.showing<MainPage>("pause → quit") && whole;
}

void WorstFrame(benchmark::State& state) {
    testing_support::EglSurface surface(640, 960);
    if (!surface.ok()) return state.SkipWithError(("no OpenGL ES context: " + surface.error()).c_str());
    const char* seeds_env = std::getenv("TUMBLEFOLD_SWEEP_SEEDS");
    const long seeds = seeds_env ? std::max(1L, std::atol(seeds_env)) : 1;
    levelbot::Profile profile = *levelbot::profileNamed("skilled");
    profile.use_props = true;
    FrameTimes times;
    FrameWatch watch(times);
    int runs = 0, problems = 0;
    for (auto _ : state) {
        if (!menuTour(watch)) ++problems;
        if (!pauseTour(watch)) ++problems;
        for (int chapter = 0; chapter < 2; ++chapter)
            for (int level = 0; level < 20; ++level)
                for (long seed = 0; seed < seeds; ++seed) {
                    forgetPictures();
                    watch.newLaunch("chapter " + std::to_string(chapter + 1) + " level " + std::to_string(level + 1));
                    levelbot::RunResult result = levelbot::playLevel(levelSetup(watch, chapter, level, seed), profile);
                    if (!result.problem.empty()) {
                        std::fprintf(stderr, "worst frame: %s\n", result.problem.c_str());
                        ++problems;
                    }
                    ++runs;
                }
    }
    times.print(stdout);
    state.counters["frames"] = double(times.size());
    state.counters["runs"] = runs;
    state.counters["problems"] = problems;
    reportGoal(state, times.worst() * 1e3, 4.0);
}
BENCHMARK(WorstFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace budget
