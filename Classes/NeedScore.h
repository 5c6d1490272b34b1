#pragma once
// The level intro: slides down over a new level screen with the level's target score,
// time limit and clearing goals. OK slides it away; 0.35 s after the press it posts
// GameConfig::kGameStart (once) and removes itself, and the level begins.
#include <vector>

#include "Util/ModalDialog.h"

class Chapter;

class NeedScore : public ModalDialog {
public:
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kStartDelay = 0.35f;

    // Shows the chapter's picked level.
    static NeedScore* create(Chapter* chapter);
    virtual bool init(Chapter* chapter);
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    void clickMenu(engine::Ref* object);
    void LayerDisapper(float dt);

private:
    std::vector<engine::Menu*> menus_;
};
