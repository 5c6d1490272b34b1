#pragma once
// The chapter map: the chapter's twenty levels as a 4 × 5 grid under the shared top
// bar. Touching an open level starts it when energy is left, else a message says
// energy is out. Shown by scene replacement from the world map.
#include <vector>

#include "BarrierItem.h"
#include "MapTopBar.h"
#include "engine/layer.h"
#include "engine/scene.h"

class Chapter;

class MapPage : public engine::Layer {
public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kTouchPriority = -1;

    // chapter is the manager's; the page does not own it.
    static engine::Scene* scene(Chapter* chapter);
    static MapPage* create(Chapter* chapter);
    // The texts every chapter map shows, for the screens before it to make ahead.
    static std::vector<engine::LabelText> TextsAhead();
    virtual bool init(Chapter* chapter);

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool touchBegan(engine::Touch* touch) override;
    void keyBackClicked() override { GoBack(nullptr); }

    void AddBarriers();
    void UpdateRemainTime(float dt);
    void GoBack(engine::Ref* sender);
    void GoToShop(engine::Ref* sender);

    const std::vector<BarrierItem*>& barriers() const { return barriers_; }

private:
    using engine::Layer::init;
    void StartLevel(int level);

    Chapter* chapter_ = nullptr;
    std::vector<BarrierItem*> barriers_;  // children of the page, in level order
    MapTopBar top_bar_;
};
