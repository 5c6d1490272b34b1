/*
 * Starts the game inside this process, steps it to the chosen level in play, and takes it down
 * again. The constructor runs the stages in order, each relying on the one before, and stops at
 * the first failure, whose reason stays in problem_. The stages advance the game through the same
 * frame() and touch() that callers use later, so the frame count includes the start-up and a watch
 * sees it too. Host, Director and UserStore are shared by the whole process, which is why sessions
 * must not overlap.
 */
#include "level_session.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AppDelegate.h"
#include "Chapter.h"
#include "ChapterManager.h"
#include "GamePage.h"
#include "MainPage.h"
#include "NeedScore.h"
#include "PicturesAhead.h"
#include "Rules/LevelTips.h"
#include "datamanager.h"
#include "engine/director.h"
#include "engine/host.h"
#include "engine/menu.h"
#include "engine/texture.h"
#include "engine/user_store.h"

namespace levelbot {

namespace {

constexpr int kFramesPerSecond = 60;
constexpr int kStartUpSeconds = 20;  // the splash takes a few; more means it is stuck
constexpr int kMapSeconds = 5;       // the longest look at the chapter map

// mkdtemp overwrites the X's in place and returns a pointer into pattern, so the path is copied
// out before pattern goes. An empty result means the folder could not be made.
std::string makeDataDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tumblefold-levelbot-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    return made ? std::string(made) + "/" : std::string();
}

// Searches direct children only and returns the first of type T, or nullptr when there is none or
// no scene is running.
template <class T>
T* topLayerOf(engine::Scene* scene) {
    if (!scene) return nullptr;
    for (engine::Node* child : scene->getChildren())
        if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
}

}  // namespace

// The tip marks are changed only after the title screen is up, so the start-up itself runs as a
// first start for both kinds of player. A failure does not throw: the object exists, and the
// caller has to look at problem().
LevelSession::LevelSession(const SessionSetup& setup) : setup_(setup) {
    if (start() && reachTitleScreen()) {
        if (!setup_.new_player) becomeReturningPlayer();
        if (openLevel()) confirmIntro();
    }
}

// Also runs after a start that failed halfway. The store is closed before its folder is deleted,
// and the empty check covers a folder that was never made.
LevelSession::~LevelSession() {
    engine::Director::instance().reset();
    app_.reset();
    engine::Host::instance().shutdown();
    engine::UserStore::instance().close();
    if (!data_dir_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(data_dir_, ignored);
    }
}

// Returns false so that a stage can record its reason and stop in one statement.
bool LevelSession::fail(const std::string& problem) {
    problem_ = problem;
    return false;
}

bool LevelSession::start() {
    data_dir_ = makeDataDir();
    if (data_dir_.empty()) return fail("cannot make a data folder under " + std::filesystem::temp_directory_path().string());
    engine::UserStore::instance().close();  // the next access opens the new folder's store
    engine::HostOptions options;
    options.assetsDir = setup_.assets_dir;
    options.dataDir = data_dir_;
    options.width = 640;
    options.height = 960;
    options.fixedClock = true;
    // Seed 5, for example, starts the clock at 1767225605, five seconds after seed 0.
    options.clockStart = kFirstStart + double(setup_.seed);
    options.currentGlContext = setup_.draw_on_current_gl_context;
    // Drawing overrides nobody_looks, since drawn frames need their pictures.
    options.picturesUnseen = setup_.nobody_looks && !setup_.draw_on_current_gl_context;
    if (!engine::Host::instance().start(options)) return fail("the headless host did not start");
    if (!setup_.draw_on_current_gl_context) engine::Director::instance().setRenderer(nullptr);
    app_ = std::make_unique<AppDelegate>();
    app_->run();
    return true;
}

// The watch calls sit right around the host's frame, so a timer there measures little else. The
// count rises last: during a frame, frames_ is the number already finished.
void LevelSession::frame() {
    if (setup_.watch) setup_.watch->beforeFrame();
    engine::Host::instance().frame();
    if (setup_.watch) setup_.watch->afterFrame();
    ++frames_;
}

void LevelSession::touch(engine::TouchPhase phase, float x, float y) {
    if (setup_.watch) setup_.watch->beforeTouch(phase);
    engine::Host::instance().touch(phase, 0, engine::Vec2(x, y));
    if (setup_.watch) setup_.watch->afterTouch();
}

// Looked up afresh on each call instead of being kept, so a caller gets no stale pointer once the
// scene has changed.
GamePage* LevelSession::page() const {
    return topLayerOf<GamePage>(engine::Director::instance().runningScene());
}

bool LevelSession::reachTitleScreen() {
    // The title screen gives the first-start gift as it comes on stage.
    const auto start = std::chrono::steady_clock::now();
    // At most 1200 frames, whether they run at once or at the real rate.
    for (int i = 0; i < kStartUpSeconds * kFramesPerSecond; ++i) {
        // Each deadline is counted from the start, not from the previous frame, so a slow frame is
        // caught up: frame 30 is due at 500000 µs. The product is an int; its largest value here,
        // 1199 * 1000000, fits in 32 bits, but a limit above 35 seconds would not.
        if (setup_.real_time_start)
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / kFramesPerSecond));
        frame();
        if (engine::Director::instance().isEnded()) return fail("the game ended during its start-up");
        if (topLayerOf<MainPage>(engine::Director::instance().runningScene())) return true;
    }
    return fail("the title screen did not come up");
}

// Two of the one-time tips are turned off by a flag, the third by storing its mark as the play
// time.
void LevelSession::becomeReturningPlayer() {
    using datamanager::GuideDataManage;
    GuideDataManage::SetIsFirstNum25(false);
    GuideDataManage::SetIsFirstTimeLeft10(false);
    GuideDataManage::SetTimePlayGame(rules::LevelTips::kBusyShownMark);
    engine::UserStore::instance().flush();
}

bool LevelSession::openLevel() {
    Chapter* chapter = ChapterManager::SharedInstance()->GetChapter(setup_.chapter_id);
    if (!chapter) return fail("no chapter " + std::to_string(setup_.chapter_id + 1));
    // The scene below is given only the chapter, so the level must be chosen on it first.
    chapter->set_level(setup_.level_index);
    if (setup_.map_seconds > 0) {
        PicturesAhead::Decode(PicturesAhead::ChapterMap(setup_.chapter_id));
        // A player's look lasts at least map_seconds, and on while the pictures are still
        // on their way to the screen (a busy machine decodes slowly), at most kMapSeconds.
        const int least = int(setup_.map_seconds * kFramesPerSecond);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kMapSeconds * kFramesPerSecond; ++i) {
            // With map_seconds at 1.5, least is 90: the look ends at the first frame from 90 on
            // with nothing waiting, or after 300 frames. A map_seconds above 5 is therefore cut to
            // 5.
            if (i >= least && engine::TextureCache::instance().waitingAhead().empty()) break;
            std::this_thread::sleep_until(start + std::chrono::microseconds(i * 1000000 / kFramesPerSecond));
            frame();
        }
    }
    engine::Director::instance().replaceScene(GamePage::scene(chapter));
    // Gives the director a frame to bring the new scene on stage before page() looks for it.
    frame();
    if (!page()) return fail("the level screen did not open");
    return true;
}

// Returns nullptr both when the level screen is gone and when the intro has left it; confirmIntro
// uses this to see that the intro has finished.
NeedScore* LevelSession::intro() const {
    GamePage* level = page();
    if (!level) return nullptr;
    for (engine::Node* child : level->getChildren())
        if (auto* shown = dynamic_cast<NeedScore*>(child)) return shown;
    return nullptr;
}

bool LevelSession::confirmIntro() {
    NeedScore* intro = this->intro();
    if (!intro) return fail("the level opened without its intro");
    // Read it once it has slid into place, then tap OK where it is on the screen.
    const int settle = int((NeedScore::kSlideSeconds + setup_.intro_reading_seconds) * kFramesPerSecond);
    // The default reading time adds 60 frames to those of the slide.
    for (int i = 0; i < settle; ++i) frame();
    // Keeps the first menu item found; the loops run on, but ok is not replaced once set.
    engine::MenuItem* ok = nullptr;
    for (engine::Node* child : intro->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child))
            for (engine::Node* item : menu->getChildren())
                if (!ok) ok = dynamic_cast<engine::MenuItem*>(item);
    if (!ok) return fail("the intro has no OK button");
    const engine::Size& size = ok->getContentSize();
    // The button's centre in its own coordinates, converted to the screen position that touch()
    // takes.
    const engine::Vec2 at = ok->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // Press and release fall in separate frames, so the game runs once with the button held.
    touch(engine::TouchPhase::Began, at.x, at.y);
    frame();
    touch(engine::TouchPhase::Ended, at.x, at.y);
    frame();
    // The intro slides away and then starts the level (it is freed as it goes).
    for (int i = 0; i < kFramesPerSecond && this->intro(); ++i) frame();
    // Asks again through intro() because the local pointer may be dangling by now; the wait above
    // lasts at most 60 frames.
    if (this->intro()) return fail("the intro's OK did not start the level");
    return true;
}

}  // namespace levelbot
