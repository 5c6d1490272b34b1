#pragma once
#include "engine/layer.h"
#include "engine/scene.h"

// The loading screen: the first scene of every start.
class SplashLayer : public engine::Layer {
public:
    static engine::Scene* scene();
    static SplashLayer* create();
    bool init() override;
};
