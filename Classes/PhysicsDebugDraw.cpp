#include "PhysicsDebugDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Enough for a piece (about 74 pixels across) to read as round.
constexpr int kCircleSegments = 24;
}  // namespace

PhysicsDebugDraw::PhysicsDebugDraw(float pixelsPerMetre) : ptm_(pixelsPerMetre) { SetFlags(e_shapeBit); }

void PhysicsDebugDraw::drawWorld(b2World* world, engine::Renderer* renderer, const engine::AffineTransform& transform,
                                 float opacity) {
    if (!world || !renderer) return;
    renderer_ = renderer;
    transform_ = transform;
    opacity_ = opacity;
    world->SetDebugDraw(this);
    world->DebugDraw();
    world->SetDebugDraw(nullptr);
    renderer_ = nullptr;
}

engine::Vec2 PhysicsDebugDraw::toScreen(const b2Vec2& p) const {
    return transform_.apply(engine::Vec2(p.x * ptm_, p.y * ptm_));
}

engine::Color4B PhysicsDebugDraw::toColor(const b2Color& c) const {
    auto channel = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.f, 1.f) * 255.f); };
    return engine::Color4B(channel(c.r), channel(c.g), channel(c.b), channel(c.a * opacity_));
}

void PhysicsDebugDraw::DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    if (!renderer_ || vertexCount < 2) return;
    std::vector<engine::Vec2> points;
    points.reserve(size_t(vertexCount));
    for (int32 i = 0; i < vertexCount; ++i) points.push_back(toScreen(vertices[i]));
    renderer_->drawPolyline(points.data(), int(points.size()), true, toColor(color));
}

void PhysicsDebugDraw::DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) {
    DrawPolygon(vertices, vertexCount, color);
}

void PhysicsDebugDraw::circle(const b2Vec2& center, float radius, const b2Color& color) {
    if (!renderer_) return;
    engine::Vec2 points[kCircleSegments];
    for (int i = 0; i < kCircleSegments; ++i) {
        float a = 2.f * b2_pi * float(i) / float(kCircleSegments);
        points[i] = toScreen(center + radius * b2Vec2(std::cos(a), std::sin(a)));
    }
    renderer_->drawPolyline(points, kCircleSegments, true, toColor(color));
}

void PhysicsDebugDraw::DrawCircle(const b2Vec2& center, float radius, const b2Color& color) {
    circle(center, radius, color);
}

void PhysicsDebugDraw::DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) {
    circle(center, radius, color);
    // The radius line shows the body's turn, which the piece images do not.
    DrawSegment(center, center + radius * axis, color);
}

void PhysicsDebugDraw::DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) {
    if (!renderer_) return;
    engine::Vec2 points[2] = {toScreen(p1), toScreen(p2)};
    renderer_->drawPolyline(points, 2, false, toColor(color));
}

void PhysicsDebugDraw::DrawTransform(const b2Transform&) {}

void PhysicsDebugDraw::DrawPoint(const b2Vec2&, float, const b2Color&) {}
