/*
 * Sizes a scene to the window as it is at creation and anchors it at its centre, with that anchor
 * ignored for positioning.
 */
#include "engine/scene.h"

#include "engine/director.h"

namespace engine {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::instance().winSize());
    return true;
}

}  // namespace engine
