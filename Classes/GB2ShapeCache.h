#pragma once
// Named body shapes (fixtures and an image anchor) loaded from shape property lists,
// attached on request to Box2D bodies.
#include <map>
#include <string>
#include <vector>

#include <box2d/box2d.h>

#include "engine/math.h"

class GB2ShapeCache {
public:
    static GB2ShapeCache* sharedGB2ShapeCache();

    // Loads every body of the file, replacing bodies of the same name. Polygon vertices
    // are multiplied by vertex_scale (the screen's button scale). A missing, empty or
    // unsupported file, an unknown fixture type or an unusable polygon is logged and
    // leaves that part out.
    void addShapesWithFile(const std::string& file, float vertex_scale = 1.0f);

    // False (and a log line) for an unknown body name or a null body.
    bool addFixturesToBody(b2Body* body, const std::string& shape) const;
    // The relative anchor of the body's image; (0, 0) for an unknown name.
    engine::Vec2 anchorPointForShape(const std::string& shape) const;

    bool hasShape(const std::string& shape) const { return bodies_.count(shape) != 0; }
    size_t fixtureCount(const std::string& shape) const;
    // Pixels per metre of the last file loaded.
    float ptmRatio() const { return ptm_ratio_; }
    void reset();

private:
    enum class FixtureKind { Polygon, Circle };

    struct FixtureData {
        FixtureKind kind = FixtureKind::Circle;
        b2FixtureDef def;  // every field but the shape
        std::vector<b2Vec2> vertices;
        b2Vec2 center{0.0f, 0.0f};
        float radius = 0.0f;
    };

    struct BodyData {
        engine::Vec2 anchor;
        std::vector<FixtureData> fixtures;
    };

    GB2ShapeCache() = default;
    // The Box2D shape of a fixture, built in one of the two given.
    static const b2Shape* ShapeOf(const FixtureData& fixture, b2PolygonShape& polygon, b2CircleShape& circle);

    std::map<std::string, BodyData> bodies_;
    float ptm_ratio_ = 32.0f;
};
