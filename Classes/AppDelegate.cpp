#include "AppDelegate.h"

#include "GameConfig.h"
#include "SplashLayer.h"
#include "Util/musicutil.h"
#include "Util/readerwriter.h"
#include "Util/stringutil.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/render_target.h"
#include "engine/view.h"

namespace {
const char* const kNumberFont = "font/fzzzh.ttf";
}

AppDelegate::~AppDelegate() { util::MusicUtil::End(); }

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = engine::Director::instance();
    auto& view = engine::View::instance();
    director.setOpenGLView(&view);
    view.setDesignResolutionSize(640.f, 960.f);  // exact fit: each axis stretched on its own
    engine::FileUtils::instance().setSearchPaths({});
    director.setAnimationInterval(1.0 / 60.0);
    // Labels that name no font show numbers (counts, goals, targets, the countdown): in
    // the game's rounded face, as on the maps and the shop.
    engine::Label::setDefaultFont(kNumberFont);
    director.runWithScene(SplashLayer::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::instance().stopAnimation();
    util::MusicUtil::StopBackgroundMusic();
    // The system may kill an app in the background without a word: what is not
    // flushed yet (props spent, hint flags) is stored now.
    util::ReaderWriter::Flush();
    // The Java side may share from the background: the last screenshot must be on disk.
    engine::RenderTarget::waitForSavedFiles();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    util::MusicUtil::ResumeBackgroundMusic();
}
