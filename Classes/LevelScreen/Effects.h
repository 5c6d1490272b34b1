#pragma once
// The level screen's short-lived pictures: explosions and lightning from the frame
// sheets, the points floating off a cleared piece, the combo word, the word over a
// finished level, the shake of a refused button and the blink before the reset.
// Each is added to the layer it is given (or run on the node) and goes by itself, or
// hands itself to its ending, when done.
#include <functional>

#include "engine/actions.h"
#include "engine/sprite.h"

namespace level_screen {

using Ending = std::function<void(engine::Node*)>;

// The explosion and lightning animations, from the sheets the level screen registers.
engine::Animate* smallExplosion();
engine::Animate* bigExplosion();
engine::Animate* lightning();

// A sprite of the frame at a point of the layer, running the animation, then the ending.
engine::Sprite* playEffect(engine::Node* layer, const char* frame, const engine::Vec2& at, int z,
                           engine::Animate* animation, Ending ending);
// ":10" from 10 points above a cleared piece, rising 40 more while it fades in 0.5 s.
void showFloatingPoints(engine::Node* layer, const engine::Vec2& at);
// The combo word: the banner takes the image and pops up by the screen's scales.
void popComboBanner(engine::Sprite* banner, const char* image);
// The word over a finished level, pulsing in the middle at z-order 5, then the ending.
void pulseResultBanner(engine::Node* layer, const char* image, Ending ending);
// A refused prop button moves there and back twice and ends where it was.
void shake(engine::Node* item);
// A piece about to change kind blinks four times in 0.8 s.
void blinkBeforeReset(engine::Node* piece);

}  // namespace level_screen
