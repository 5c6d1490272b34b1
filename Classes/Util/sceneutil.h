#pragma once
// A screen's scene: a new scene holding the screen as its only child. Each screen's
// static scene() is this one call, so every screen is wrapped the same way.
#include <utility>

#include "engine/scene.h"

namespace util {

// Screen::create(args...) added to a new scene; the scene is autoreleased like the screen.
template <class Screen, class... Args>
engine::Scene* SceneWith(Args&&... args) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(Screen::create(std::forward<Args>(args)...));
    return scene;
}

}  // namespace util
