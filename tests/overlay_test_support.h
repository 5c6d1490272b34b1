#pragma once
// A stand-in level screen for the overlays' tests: a board that counts the touches
// it gets, and counters of the level's two notifications.
#include "GameConfig.h"
#include "Util/windowutil.h"
#include "engine/engine.h"
#include "harness.h"

namespace overlay_testing {

class Board : public engine::Layer {
public:
    bool init() override {
        engine::Layer::init();
        setTouchEnabled(true);
        return true;
    }
    bool touchBegan(engine::Touch*) override { return ++touches, true; }
    int touches = 0;
};

class OverlayTest : public ::testing::Test {
protected:
    testing_support::Harness h_;
    Board* board_ = nullptr;
    int starts_ = 0;
    int restarts_ = 0;
    engine::Ref observer_;

    void SetUp() override {
        util::WindowUtil::DoInit();
        restart();
        auto& centre = engine::NotificationCenter::instance();
        centre.addObserver(&observer_, GameConfig::kGameStart, [this](engine::Ref*) { ++starts_; });
        centre.addObserver(&observer_, GameConfig::kRestartAllTime, [this](engine::Ref*) { ++restarts_; });
    }
    void TearDown() override { engine::NotificationCenter::instance().removeAllObservers(&observer_); }

    // Drops every scene and puts a fresh board on stage.
    void restart() {
        engine::Director::instance().reset();
        engine::Scene* scene = engine::Scene::create();
        board_ = engine::createAutoreleased<Board>();
        scene->addChild(board_);
        h_.start(scene);
    }

    // The menu item with this tag anywhere under root.
    engine::MenuItem* item(engine::Node* root, int tag) const {
        return static_cast<engine::MenuItem*>(h_.find(
            [tag](engine::Node* n) { return dynamic_cast<engine::MenuItem*>(n) && n->getTag() == tag; }, root));
    }
    void press(engine::Node* button) {
        engine::Vec2 at = testing_support::Harness::centreOf(button);
        h_.tap(at.x, at.y);
    }
};

}  // namespace overlay_testing
