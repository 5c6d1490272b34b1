#include "SplashLayer.h"

#include "ChapterManager.h"
#include "MultilanguageUtil.h"
#include "Util/musicutil.h"
#include "Util/windowutil.h"
#include "datamanager.h"
#include "engine/sprite.h"

engine::Scene* SplashLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(SplashLayer::create());
    return scene;
}

SplashLayer* SplashLayer::create() { return engine::createAutoreleased<SplashLayer>(); }

bool SplashLayer::init() {
    if (!engine::Layer::init()) return false;

    // One-time start-up, in this order; a failed data check ends the director at the
    // next frame, and the remaining steps still run.
    util::WindowUtil::DoInit();
    MultilanguageUtil::initAllStringFromXML();
    datamanager::DoInit();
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
    return true;
}
