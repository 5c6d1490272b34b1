#pragma once
// The pause overlay over a level whose timers the pause button has stopped. Continue
// slides it away and, once it is gone (0.35 s after the press), posts
// GameConfig::kRestartAllTime; quit abandons the level for a new title screen.
#include <vector>

#include "Util/ModalDialog.h"
#include "engine/text_ahead.h"

class PauseLayer : public ModalDialog {
public:
    enum ButtonTag {
        kContinueTag = 10,
        kQuitTag = 20,
    };
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kRestartDelay = 0.35f;

    // nullptr when the colour layer cannot be made.
    static PauseLayer* create();
    // Its title, for the level screen to make ahead.
    static engine::LabelText TitleText();
    bool init() override;
    const std::vector<engine::Menu*>& GetMenus() const override { return menus_; }

    void clickMenu(engine::Ref* object);
    void LayerDisapper(float dt);

private:
    std::vector<engine::Menu*> menus_;
};
