#pragma once
#include "engine/layer.h"
#include "engine/scene.h"

// The loading screen: the first scene of every start. It runs the one-time set-up,
// then shows its picture through three short counted phases and a pause.
class SplashLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashLayer* create();
    bool init() override;
    // Covered by the title screen, for good (the title's Back ends the game): its picture
    // goes, so that the splash beneath holds no memory.
    void onExit() override;

    void LoadResource(float dt);
    void LoadEffectMusic(float dt);
    void LoadBgMusic(float dt);
    void LoadPlist(float dt);
    void StartGoToMainPage(float dt);

private:
    // Counts one frame of a phase; on its eleventh frame the phase stops itself and
    // the answer is true.
    bool CountPhase(int& counter, const char* key);

    engine::Node* loading_ = nullptr;  // the picture, a child until the splash is covered
};
