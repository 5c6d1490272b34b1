#pragma once
// The lost-level overlay: after 2.2 s it slides down with the level number, the score
// and ten times the seconds left, and offers the world map, the same level again and
// sharing. It stores nothing.
#include <vector>

#include "GameConfig.h"
#include "Util/ModalDialog.h"

class LoseLayer : public ModalDialog {
public:
    static LoseLayer* create(GameConfig::GameInfo info);
    virtual bool init(GameConfig::GameInfo info);
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    void clickMenu(engine::Ref* object);

private:
    std::vector<engine::Menu*> menus_;
    GameConfig::GameInfo info_;
};
