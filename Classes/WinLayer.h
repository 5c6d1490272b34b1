#pragma once
// The won-level overlay: after 2.2 s it slides down with the level number, the score,
// ten times the seconds left and one to three stars, and offers the world map, the
// same level again, sharing and the next level (hidden after a chapter's last level).
// It stores nothing: the level screen has recorded the win before adding it.
#include <vector>

#include "GameConfig.h"
#include "Util/ModalDialog.h"

class WinLayer : public ModalDialog {
public:
    static WinLayer* create(GameConfig::GameInfo info);
    bool init(GameConfig::GameInfo info);
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    // The rating of a win by the share of time left: under 0.2 one star, under 0.6
    // two, else three (also when both are 0).
    static int StarCount(int time_left, int time_limit);

    void clickMenu(engine::Ref* object);
    // Runs when the overlay has slid into place; also refreshes the share screenshot.
    void PlayStarAnimation();

private:
    std::vector<engine::Menu*> menus_;
    GameConfig::GameInfo info_;
};
