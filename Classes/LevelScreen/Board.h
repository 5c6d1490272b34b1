#pragma once
// The level screen's Box2D side: the world, the closed box and the piece bodies, at 32
// pixels per metre. A body is a piece when it carries user data (its AnimalInfo); the
// box does not.
#include <memory>

#include <box2d/box2d.h>

#include "Rules/EffectAreas.h"
#include "engine/math.h"

namespace level_screen {

constexpr float kPixelsPerMetre = 32.f;

// Gravity (0, −10), sleeping allowed, continuous collision on.
std::unique_ptr<b2World> makeWorld();
// The box's four edges, stretched by the screen scales; then gravity (0, −20).
b2Body* addBox(b2World& world);
// A dynamic circle the size of a piece, at a world position.
b2Body* addPieceBody(b2World& world, const b2Vec2& position);
// The newest piece with a fixture under the world point; nullptr when there is none.
b2Body* pieceAt(b2World& world, const b2Vec2& point);

// An effect's area as the screen rectangle pieces are tested against.
inline engine::Rect toRect(const rules::Area& area) { return engine::Rect(area.x, area.y, area.width, area.height); }

}  // namespace level_screen
