#include "PhysicsDebugDraw.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Enough for a piece (about 74 pixels across) to read as round: the outline strays less
// than half a pixel from the true circle.
constexpr int kCircleSegments = 24;
// A wheel: from the centre out along the x axis, then once round the unit circle. Turned
// by a body's axis it draws the body's circle and the radius that shows its turn, which
// the piece images do not, as one open outline.
constexpr int kWheelPoints = kCircleSegments + 2;

const std::array<engine::Vec2, kWheelPoints>& unitWheel() {
    static const std::array<engine::Vec2, kWheelPoints> points = [] {
        std::array<engine::Vec2, kWheelPoints> made;
        made[0] = engine::Vec2(0.f, 0.f);
        for (int i = 0; i <= kCircleSegments; ++i) {
            float a = 2.f * b2_pi * float(i) / float(kCircleSegments);
            made[size_t(i) + 1] = engine::Vec2(std::cos(a), std::sin(a));
        }
        return made;
    }();
    return points;
}
}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(float pixelsPerMetre) : ptm_(pixelsPerMetre) { SetFlags(e_shapeBit); }

void PhysicsDebugDraw::drawWorld(b2World* world, engine::Renderer* renderer, const engine::AffineTransform& transform,
                                 float opacity) {
    if (!world || !renderer) return;
    // Every circle of the frame is this one wheel, turned, scaled and moved.
    points_.assign(unitWheel().begin(), unitWheel().end());
    outlines_.clear();
    if (opacity != opacity_) last_color_ = b2Color(-1.f, -1.f, -1.f, -1.f);  // alpha follows the opacity
    opacity_ = opacity;
    drawing_ = true;
    world->SetDebugDraw(this);
    world->DebugDraw();
    world->SetDebugDraw(nullptr);
    drawing_ = false;
    if (outlines_.empty()) return;
    // Metres to pixels, then the layer's own transform.
    engine::AffineTransform metres;
    metres.a = metres.d = ptm_;
    renderer->drawOutlines(points_.data(), int(points_.size()), outlines_.data(), int(outlines_.size()),
                           transform.concat(metres));
}

engine::Color4B PhysicsDebugDraw::toColor(const b2Color& c) {
    // A world has a handful of colours (static, awake, asleep): the last one is reused.
    if (c.r == last_color_.r && c.g == last_color_.g && c.b == last_color_.b && c.a == last_color_.a)
        return last_converted_;
    auto channel = [](float v) { return (unsigned char)(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    last_color_ = c;
    last_converted_ = engine::Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a * opacity_));
    return last_converted_;
}

void PhysicsDebugDraw::outline(int first, int count, bool closed, const b2Color& color, const b2Vec2& offset,
                               const b2Vec2& axis) {
    engine::Outline made;
    made.first = first;
    made.count = count;
    made.closed = closed;
    made.color = toColor(color);
    made.offset = engine::Vec2(offset.x, offset.y);
    made.axis = engine::Vec2(axis.x, axis.y);
    outlines_.push_back(made);
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!drawing_ || vertexCount < 2) return;
    int first = int(points_.size());
    for (int32 i = 0; i < vertexCount; ++i) points_.emplace_back(vertices[i].x, vertices[i].y);
    outline(first, vertexCount, true, color, b2Vec2_zero, b2Vec2(1.f, 0.f));
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    DrawPolygon(vertices, vertexCount, color);
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    if (!drawing_) return;
    // The circle part of the wheel only.
    outline(1, kCircleSegments, true, color, center, b2Vec2(radius, 0.f));
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    if (!drawing_) return;
    outline(0, kWheelPoints, false, color, center, radius * axis);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    if (!drawing_) return;
    int first = int(points_.size());
    points_.emplace_back(p1.x, p1.y);
    points_.emplace_back(p2.x, p2.y);
    outline(first, 2, false, color, b2Vec2_zero, b2Vec2(1.f, 0.f));
}

void PhysicsDebugDraw::DrawTransform(const b2Transform&) {}

void PhysicsDebugDraw::DrawPoint(const b2Vec2&, float, const b2Color&) {}
