/*
 * Walks a running game through its screens by script, tapping fixed points or tagged menu items
 * and then running frames until the next screen should be up. A template helper drives either the
 * host directly or a level session, and searches the running scene's node tree to find what to tap
 * and to check where the tour got to. The menu tour starts and shuts down the host itself, while
 * the pause tour leaves that to its session. A missed step makes the result false but does not cut
 * a tour short; only a failed start does.
 */
#include "screen_tour.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

#include "AppDelegate.h"
#include "CShopLayer.h"
#include "GuidePage.h"
#include "MainMap.h"
#include "MainPage.h"
#include "MapPage.h"
#include "PauseLayer.h"
#include "PayTipLayer.h"
#include "engine/engine.h"
#include "engine/host.h"
#include "test_env.h"

namespace budget {

using engine::Director;
using engine::Host;
using engine::TouchPhase;
using engine::Vec2;

namespace {

template <class T>
T* findNode(engine::Node* node) {
    // The null test lets callers pass runningScene() straight in. The search is depth first and
    // includes the node itself, and the cast also accepts classes derived from T.
    if (!node) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findNode<T>(child)) return found;
    return nullptr;
}

// Unlike findNode, this needs a non-null node and doesn't test the node itself. A node with the
// right tag that is no MenuItem is passed over, but its children are still searched. The first
// match in tree order wins, which is why tapItem narrows the search to one layer first.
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
    Driver(levelbot::SessionWatch* watch, levelbot::LevelSession* session = nullptr)
        : watch_(watch), session_(session) {}

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // A session got the watch through its setup, so the driver calls the watch only when
            // it drives the host itself.
            if (session_) {
                session_->frame();
                continue;
            }
            if (watch_) watch_->beforeFrame();
            Host::instance().frame();
            if (watch_) watch_->afterFrame();
        }
    }
    // At the real frame rate: pictures decode ahead beside the frames.
    void seconds(double s) {
        // The condition is never true, so the full count is run: 1 s is 60 frames, 0.5 s is 30.
        until([] { return false; }, s);
    }
    // Real frames until done says so, at most s seconds of them (the splash as a phone
    // shows it, its pictures decoding beside it).
    template <class Done>
    void until(Done done, double s) {
        const auto start = std::chrono::steady_clock::now();
        const int n = int(std::lround(s * 60));
        for (int i = 0; i < n && !done(); ++i) {
            // Deadlines count from the start, not from the last frame: frame 1 is due at 16666 µs,
            // frame 2 at 33333. After a slow frame the next ones run without sleeping until they
            // catch up. The product is int arithmetic and fits up to i = 2147, about 35 s; the
            // longest wait here, 20 s, ends at i = 1199.
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / 60));
            frames(1);
        }
    }
    void tap(Vec2 at) {
        // A frame runs between press and release, so the game sees them in separate frames, and
        // one more lets it act on the release.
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
        // The centre is worked out in the item's own coordinates, then converted, so the tap
        // follows the item wherever its parents have put it.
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
        if (watch_) watch_->beforeTouch(phase);
        Host::instance().touch(phase, 0, at);
        if (watch_) watch_->afterTouch();
    }
    levelbot::SessionWatch* watch_;
    levelbot::LevelSession* session_;
};

}  // namespace

bool menuTour(levelbot::SessionWatch* watch) {
    // Declared first so that it outlives the app, the host and the store, which use its data
    // folder.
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
        // Running out of the 20 s is not reported by until itself; the check on the next line
        // tells.
        drive.until([] { return findNode<MainPage>(Director::instance().runningScene()) != nullptr; }, 20);
        whole = drive.showing<MainPage>("the launch");
        drive.seconds(1);
        drive.tap(Vec2(320, 480));
        drive.seconds(1);
        // Once whole is false, showing is no longer called, so only the first missed step is
        // printed, while the taps go on.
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
        // The scenes are let go while the app delegate still exists, and both are gone before the
        // host shuts down.
        Director::instance().reset();
    }
    Host::instance().shutdown();
    engine::UserStore::instance().close();
    return whole;
}

levelbot::SessionSetup levelSetup(levelbot::SessionWatch* watch, int chapter, int level, long seed) {
    levelbot::SessionSetup setup;
    setup.assets_dir = testing_support::TestEnv::assetsDir();
    setup.chapter_id = chapter;
    // Counted from zero: pauseTour's 1 is the chapter's second level.
    setup.level_index = level;
    setup.seed = seed;
    setup.draw_on_current_gl_context = true;
    setup.watch = watch;
    // A default only: a caller may change it on the returned setup, as the memory probe does with
    // 0.2 s.
    setup.map_seconds = 1.f;  // players reach a level through its chapter map
    setup.real_time_start = true;
    return setup;
}

bool pauseTour(levelbot::SessionWatch& watch) {
    levelbot::LevelSession session(levelSetup(&watch, 0, 1, 0));
    if (!session.problem().empty()) return false;
    Driver drive(&watch, &session);
    drive.tap(Vec2(150, 920));
    drive.seconds(1);
    bool whole = drive.showing<PauseLayer>("pause");
    // The tap stands left of && so that it is made even when an earlier step failed; the other way
    // round it would be skipped.
    whole = drive.tapItem<PauseLayer>(PauseLayer::kContinueTag) && whole;
    drive.seconds(1);
    drive.tap(Vec2(150, 920));
    drive.seconds(1);
    whole = drive.tapItem<PauseLayer>(PauseLayer::kQuitTag) && whole;
    drive.seconds(1);
    return drive.showing<MainPage>("pause → quit") && whole;
}

levelbot::Profile botProfile() {
    // The bot's most able player; profileNamed names them all.
    levelbot::Profile profile = levelbot::profileNamed("expert").value_or(levelbot::Profile());
    // Set after the fallback, so props are on even if no profile has that name.
    profile.use_props = true;
    return profile;
}

}  // namespace budget
