#pragma once
// The game's usual button: one picture, drawn a little smaller while pressed.
#include <string>

#include "engine/menu.h"

namespace util {

// A menu item showing file, and the same file at pressedScale while pressed.
engine::MenuItemSprite* MakeShrinkingButton(const std::string& file, float pressedScale,
                                            engine::MenuItem::Callback callback);

}  // namespace util
