#pragma once
// Draws a Box2D world's shapes as outlines through the engine renderer, at a fixed
// number of pixels per metre, under whatever transform the owning layer is drawn with.
// The shapes of one frame are collected in metres and handed to the renderer in one
// call; every circle is one unit wheel (circle and radius), worked out once, turned,
// scaled and moved.
#include <box2d/box2d.h>

#include <vector>

#include "engine/math.h"
#include "engine/renderer.h"

class PhysicsDebugDraw : public b2Draw {
public:
    explicit PhysicsDebugDraw(float pixelsPerMetre);

    // Draws world's shapes now; outside the call nothing is drawn.
    void drawWorld(b2World* world, engine::Renderer* renderer, const engine::AffineTransform& transform,
                   float opacity);

    void DrawPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawSolidPolygon(const b2Vec2* vertices, int32 vertexCount, const b2Color& color) override;
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& color) override;
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& color) override;
    void DrawSegment(const b2Vec2& p1, const b2Vec2& p2, const b2Color& color) override;
    void DrawTransform(const b2Transform& xf) override;
    void DrawPoint(const b2Vec2& p, float size, const b2Color& color) override;

private:
    engine::Color4B toColor(const b2Color& color);
    void outline(int first, int count, bool closed, const b2Color& color, const b2Vec2& offset, const b2Vec2& axis);

    float ptm_;
    bool drawing_ = false;
    float opacity_ = 1.f;
    b2Color last_color_{-1.f, -1.f, -1.f, -1.f};
    engine::Color4B last_converted_;
    // This frame's shapes, in metres; kept between frames so nothing is allocated.
    std::vector<engine::Vec2> points_;
    std::vector<engine::Outline> outlines_;
};
