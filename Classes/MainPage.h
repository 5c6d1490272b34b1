#pragma once
// The title screen: Play, About, Exit and the sound switch. It gives the first-start
// gift, and the Back key here ends the application.
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"

class MainPage : public engine::Layer {
public:
    static engine::Scene* scene();
    static MainPage* create();
    // Leaves the running scene for the title screen beneath it, which starts its music
    // again as a new one would; only with no title beneath is a new one made. Quitting a
    // level so never piles titles on the stack.
    static void ReturnTo();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void keyBackClicked() override { GoBack(); }

    void Play(engine::Ref* sender);
    void About(engine::Ref* sender);
    void CloseAbout(engine::Ref* sender);
    void exitGame(engine::Ref* sender);
    void MenuToogleCall(engine::Ref* sender);
    void GoBack();

    static constexpr int kAboutPanelZ = 5;
    static constexpr int kBackgroundZ = -1;

private:
    void SetButtonsEnabled(bool enabled);
    void StartMusic();
    void ShowBackground();  // made again after the title was covered

    // Children of the title menu; kept so the About panel can switch them off.
    engine::MenuItem* play_item_ = nullptr;
    engine::MenuItem* about_item_ = nullptr;
    engine::MenuItem* exit_item_ = nullptr;
    engine::MenuItemToggle* sound_toggle_ = nullptr;
    engine::Node* about_panel_ = nullptr;  // a child while open
    engine::Sprite* background_ = nullptr;  // a child while on stage (and before)
    bool returned_to_ = false;  // ReturnTo chose it: its next entry starts the music
};
