/*
 * Runs the start-up steps, shows a loading picture, then opens the main page after three timed
 * phases. The phases load nothing; they count calls, and each schedules the next when it finishes.
 * Their counters belong to the process, not to the layer.
 */
#include "SplashLayer.h"
#include "PicturesAhead.h"

#include "ChapterManager.h"
#include "MainPage.h"
#include "MultilanguageUtil.h"
#include "Util/musicutil.h"
#include "Util/sceneutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/director.h"
#include "engine/sprite.h"

namespace {
// One counter per phase; the splash runs once per process.
int effect_phase_count = 0;
int music_phase_count = 0;
int plist_phase_count = 0;
}  // namespace

engine::Scene* SplashLayer::scene() { return util::SceneWith<SplashLayer>(); }

SplashLayer* SplashLayer::create() { return engine::createAutoreleased<SplashLayer>(); }

bool SplashLayer::init() {
    if (!engine::Layer::init()) return false;

    // One-time start-up, in this order; a failed data check ends the director at the
    // next frame, and the remaining steps still run.
    util::WindowUtil::DoInit();
    MultilanguageUtil::initAllStringFromXML();
    datamanager::DoInit();
    // Reads the stored count and writes it back one higher, so each run of init adds one.
    datamanager::GuideDataManage::SetTimePlayGame(datamanager::GuideDataManage::GetTimePlayGame() + 1);
    util::MusicUtil::DoInit();
    util::MusicUtil::PreloadBackgroundMusic("music/bg.mp3");
    util::MusicUtil::PreloadBackgroundMusic("music/bg1.wav");
    ChapterManager::SharedInstance()->InitChapteres();

    engine::Sprite* loading = engine::Sprite::create("LOADING.png");
    loading->setPosition(util::WindowUtil::width / 2, util::WindowUtil::height / 2);
    loading->setScaleX(util::WindowUtil::scale_x);
    loading->setScaleY(util::WindowUtil::scale_y);
    addChild(loading);
    // Kept so that onExit can take the picture down.
    loading_ = loading;
    PicturesAhead::Decode(PicturesAhead::TitleAndWorldMap());

    // The first phase is started from a scheduled callback, not from within init.
    scheduleOnce("LoadResource", [this](float dt) { LoadResource(dt); }, 0.f);
    return true;
}

void SplashLayer::LoadResource(float) {
    schedule("LoadEffectMusic", [this](float dt) { LoadEffectMusic(dt); });
}

bool SplashLayer::CountPhase(int& counter, const char* key) {
    // Ten calls raise the counter from 0 to 10 and return false; the eleventh unschedules the
    // phase and returns true. The key must match the one the phase was scheduled under, or it
    // would keep running and schedule its successor again.
    if (counter == 10) {
        unschedule(key);
        return true;
    }
    ++counter;
    return false;
}

void SplashLayer::LoadEffectMusic(float) {
    if (CountPhase(effect_phase_count, "LoadEffectMusic")) schedule("LoadBgMusic", [this](float dt) { LoadBgMusic(dt); });
}

void SplashLayer::LoadBgMusic(float) {
    if (CountPhase(music_phase_count, "LoadBgMusic")) schedule("LoadPlist", [this](float dt) { LoadPlist(dt); });
}

void SplashLayer::LoadPlist(float) {
    if (CountPhase(plist_phase_count, "LoadPlist"))
        scheduleOnce("StartGoToMainPage", [this](float dt) { StartGoToMainPage(dt); }, 1.0f);
}

void SplashLayer::onExit() {
    engine::Layer::onExit();
    // A repeated exit finds null here and leaves, so the picture is removed once.
    if (!loading_) return;
    loading_->removeFromParent();
    loading_ = nullptr;
}

void SplashLayer::StartGoToMainPage(float) {
    engine::Director::instance().pushScene(MainPage::scene());
}
