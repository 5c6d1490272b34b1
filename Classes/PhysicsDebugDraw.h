#pragma once
// Draws a Box2D world's shapes as outlines through the engine renderer, at a fixed
// number of pixels per metre, under whatever transform the owning layer is drawn with.
#include <box2d/box2d.h>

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
    engine::Vec2 toScreen(const b2Vec2& p) const;
    engine::Color4B toColor(const b2Color& color) const;
    void circle(const b2Vec2& center, float radius, const b2Color& color);

    float ptm_;
    engine::Renderer* renderer_ = nullptr;
    engine::AffineTransform transform_;
    float opacity_ = 1.f;
};
