/*
 * Builds a menu item from one picture loaded as two sprites, so that only the pressed one carries
 * the reduced scale.
 */
#include "buttonutil.h"

#include "engine/sprite.h"

namespace util {

engine::MenuItemSprite* MakeShrinkingButton(const std::string& file, float pressedScale,
                                            engine::MenuItem::Callback callback) {
    engine::Sprite* pressed = engine::Sprite::create(file);
    pressed->setScale(pressedScale);
    return engine::MenuItemSprite::create(engine::Sprite::create(file), pressed, std::move(callback));
}

}  // namespace util
