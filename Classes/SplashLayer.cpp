#include "SplashLayer.h"

#include "Util/windowutil.h"
#include "engine/sprite.h"

engine::Scene* SplashLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(SplashLayer::create());
    return scene;
}

SplashLayer* SplashLayer::create() { return engine::createAutoreleased<SplashLayer>(); }

bool SplashLayer::init() {
    if (!engine::Layer::init()) return false;
    util::WindowUtil::DoInit();

    engine::Sprite* loading = engine::Sprite::create("LOADING.png");
    loading->setPosition(util::WindowUtil::width / 2, util::WindowUtil::height / 2);
    loading->setScaleX(util::WindowUtil::scale_x);
    loading->setScaleY(util::WindowUtil::scale_y);
    addChild(loading);
    return true;
}
