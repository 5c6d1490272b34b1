#pragma once
// The world map: one button per chapter, open or locked as progress was loaded at
// start-up, under the shared top bar. Pushed over the title screen; back pops to it.
#include <array>

#include "MapTopBar.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class MainMap : public engine::Layer {
public:
    static constexpr int kChapterCount = 5;

    static engine::Scene* scene();
    static MainMap* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { GoBack(nullptr); }

    void AddMenu();
    void InitMap();
    void ClickChapter(engine::Ref* sender);
    void GoBack(engine::Ref* sender);
    void GoToShop(engine::Ref* sender);
    void UpdateRemainTime(float dt);

private:
    engine::Sprite* background_ = nullptr;
    std::array<engine::MenuItem*, kChapterCount> chapter_items_{};  // children of the chapter menu
    MapTopBar top_bar_;
};
