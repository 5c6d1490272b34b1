/*
 * Builds the physics of the box and finds pieces in it. makeWorld supplies the world, addBox
 * closes it in with four edges, addPieceBody puts circles inside and pieceAt turns a point back
 * into a body. addBox converts layout units to metres itself, while addPieceBody and pieceAt
 * expect metres from the caller. A new circle is invisible to pieceAt until the caller sets its
 * user data.
 */
#include "LevelScreen/Board.h"

#include "Rules/LevelLayout.h"
#include "Util/windowutil.h"

namespace level_screen {

namespace {

using util::WindowUtil;

const float kPieceRadiusPixels = 37.121f;

bool isPiece(b2Body* body) { return body->GetUserData().pointer != 0; }

}  // namespace

std::unique_ptr<b2World> makeWorld() {
    auto world = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    world->SetAllowSleeping(true);
    world->SetContinuousPhysics(true);
    return world;
}

b2Body* addBox(b2World& world) {
    b2BodyDef definition;
    // A default definition gives a static body at the origin, so the edge points below are world
    // coordinates.
    b2Body* ground = world.CreateBody(&definition);
    auto metres = [](float x, float y) {
        return b2Vec2(x * WindowUtil::scale_x / kPixelsPerMetre, y * WindowUtil::scale_y / kPixelsPerMetre);
    };
    auto edge = [&](b2Vec2 a, b2Vec2 b) {
        b2EdgeShape shape;
        shape.SetTwoSided(a, b);
        ground->CreateFixture(&shape, 0.f);
    };
    using Box = rules::LevelLayout;
    const b2Vec2 floor_left = metres(Box::kBoxLeft, Box::kBoxFloor), floor_right = metres(Box::kBoxRight, Box::kBoxFloor);
    const b2Vec2 lid_left = metres(Box::kBoxLeft, Box::kBoxLid), lid_right = metres(Box::kBoxRight, Box::kBoxLid);
    edge(floor_left, lid_left);     // left wall
    edge(floor_left, floor_right);  // floor
    edge(lid_left, lid_right);      // lid
    edge(lid_right, floor_right);   // right wall
    world.SetGravity(b2Vec2(0.f, -20.f));
    return ground;
}

b2Body* addPieceBody(b2World& world, const b2Vec2& position) {
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.position = position;
    b2Body* body = world.CreateBody(&definition);
    b2CircleShape circle;
    // At a button_scale of 1 this is 37.121 / 32, about 1.16 m.
    circle.m_radius = kPieceRadiusPixels * WindowUtil::button_scale / kPixelsPerMetre;
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.density = 2.0f;
    fixture.restitution = 0.5f;
    // Box2D mixes friction as the square root of the product: 1000 between two pieces, about 14
    // against the box's default 0.2. Pieces therefore roll over each other rather than slide.
    body->CreateFixture(&fixture)->SetFriction(1000.f);
    return body;
}

b2Body* pieceAt(b2World& world, const b2Vec2& point) {
    // The body list starts with the newest body, so the later of two overlapping wins.
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (!isPiece(body)) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
            if (f->TestPoint(point)) return body;
    }
    return nullptr;
}

}  // namespace level_screen
