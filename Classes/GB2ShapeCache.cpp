#include "GB2ShapeCache.h"

#include <algorithm>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"

namespace {

const char* const kSource = "Classes/GB2ShapeCache";

void Fail(const char* function, int line, const char* message) {
    engine::logAssert(kSource, function, line, message);
}

float Cross(const b2Vec2& o, const b2Vec2& a, const b2Vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Box2D silently replaces a degenerate polygon by a 2 m box (or asserts), so a polygon
// must keep at least three corners with a real area once near-equal points are welded.
bool IsUsablePolygon(std::vector<b2Vec2> points) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : points) {
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
        if (!seen) unique.push_back(p);
    }
    if (unique.size() < 3) return false;
    std::sort(unique.begin(), unique.end(),
              [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<b2Vec2> hull(2 * unique.size());
    size_t k = 0;
    for (size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
        hull[k++] = unique[i];
    }
    for (size_t i = unique.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], unique[i]) <= 0.0f) --k;
        hull[k++] = unique[i];
    }
    hull.resize(k > 0 ? k - 1 : 0);
    if (hull.size() < 3) return false;
    float twice_area = 0.0f;
    for (size_t i = 0; i < hull.size(); ++i) {
        const b2Vec2& a = hull[i];
        const b2Vec2& b = hull[(i + 1) % hull.size()];
        twice_area += a.x * b.y - a.y * b.x;
    }
    return twice_area * 0.5f > b2_linearSlop * b2_linearSlop;
}

// Missing filter keys keep Box2D's defaults rather than reading 0 (which would make
// the fixture collide with nothing).
void ReadFilter(const engine::PlistValue& entry, b2Filter& filter) {
    if (!entry["filter_categoryBits"].isNone())
        filter.categoryBits = static_cast<uint16>(entry["filter_categoryBits"].asInteger());
    if (!entry["filter_maskBits"].isNone())
        filter.maskBits = static_cast<uint16>(entry["filter_maskBits"].asInteger());
    if (!entry["filter_groupIndex"].isNone())
        filter.groupIndex = static_cast<int16>(entry["filter_groupIndex"].asInteger());
}

}  // namespace

GB2ShapeCache* GB2ShapeCache::sharedGB2ShapeCache() {
    static GB2ShapeCache* cache = new GB2ShapeCache();
    return cache;
}

void GB2ShapeCache::reset() { bodies_.clear(); }

size_t GB2ShapeCache::fixtureCount(const std::string& shape) const {
    auto found = bodies_.find(shape);
    return found == bodies_.end() ? 0 : found->second.fixtures.size();
}

void GB2ShapeCache::addShapesWithFile(const std::string& file, float vertex_scale) {
    auto& files = engine::FileUtils::instance();
    const std::string path = files.fullPathForFilename(file);
    if (!files.isFileExist(path)) {
        Fail(__func__, __LINE__, "Shape-file not found");
        return;
    }
    engine::PlistValue root = engine::parsePlistFile(path);
    if (!root.isDict() || root.dict().empty()) {
        Fail(__func__, __LINE__, "plist file empty or not existing");
        return;
    }
    const engine::PlistValue& metadata = root["metadata"];
    if (metadata["format"].asInteger() != 1) {
        Fail(__func__, __LINE__, "Format not supported");
        return;
    }
    const float ptm = static_cast<float>(metadata["ptm_ratio"].asReal());
    if (!(ptm > 0.0f)) {
        engine::log("shape cache: %s has no usable ptm_ratio; not loaded", path.c_str());
        return;
    }
    ptm_ratio_ = ptm;

    for (const auto& [name, body] : root["bodies"].dict()) {
        BodyData data;
        float ax = 0.0f, ay = 0.0f;
        engine::parsePointText(body["anchorpoint"].asString(), ax, ay);
        data.anchor = engine::Vec2(ax, ay);

        for (const engine::PlistValue& entry : body["fixtures"].array()) {
            FixtureData fixture;
            ReadFilter(entry, fixture.def.filter);
            fixture.def.friction = static_cast<float>(entry["friction"].asReal());
            fixture.def.density = static_cast<float>(entry["density"].asReal());
            fixture.def.restitution = static_cast<float>(entry["restitution"].asReal());
            fixture.def.isSensor = entry["isSensor"].asReal() != 0.0;
            // The callback value rides in the fixture's user data.
            fixture.def.userData.pointer = static_cast<uintptr_t>(entry["userdataCbValue"].asInteger());

            const std::string type = entry["fixture_type"].asString();
            if (type == "POLYGON") {
                fixture.kind = FixtureKind::Polygon;
                for (const engine::PlistValue& polygon : entry["polygons"].array()) {
                    if (polygon.size() > static_cast<size_t>(b2_maxPolygonVertices)) {
                        engine::log("shape cache: %s: a polygon of %s has %zu vertices (at most %d); skipped",
                                    path.c_str(), name.c_str(), polygon.size(), b2_maxPolygonVertices);
                        continue;
                    }
                    FixtureData part = fixture;
                    for (const engine::PlistValue& point : polygon.array()) {
                        float x = 0.0f, y = 0.0f;
                        engine::parsePointText(point.asString(), x, y);
                        part.vertices.emplace_back(x / ptm * vertex_scale, y / ptm * vertex_scale);
                    }
                    if (!IsUsablePolygon(part.vertices)) {
                        engine::log("shape cache: %s: a degenerate polygon of %s; skipped", path.c_str(),
                                    name.c_str());
                        continue;
                    }
                    data.fixtures.push_back(std::move(part));
                }
            } else if (type == "CIRCLE") {
                fixture.kind = FixtureKind::Circle;
                const engine::PlistValue& circle = entry["circle"];
                fixture.radius = static_cast<float>(circle["radius"].asReal()) / ptm;
                float cx = 0.0f, cy = 0.0f;
                engine::parsePointText(circle["position"].asString(), cx, cy);
                fixture.center.Set(cx / ptm, cy / ptm);
                if (!(fixture.radius > 0.0f)) {
                    engine::log("shape cache: %s: a circle of %s has no radius; skipped", path.c_str(),
                                name.c_str());
                    continue;
                }
                data.fixtures.push_back(std::move(fixture));
            } else {
                Fail(__func__, __LINE__, "Unknown fixtureType");
            }
        }
        bodies_[name] = std::move(data);
    }
}

bool GB2ShapeCache::addFixturesToBody(b2Body* body, const std::string& shape) const {
    auto found = bodies_.find(shape);
    if (!body || found == bodies_.end()) {
        engine::log("shape cache: cannot add body shape \"%s\"%s", shape.c_str(),
                    body ? ": not loaded" : " to no body");
        return false;
    }
    for (const FixtureData& fixture : found->second.fixtures) {
        b2FixtureDef def = fixture.def;
        b2PolygonShape polygon;
        b2CircleShape circle;
        if (fixture.kind == FixtureKind::Polygon) {
            polygon.Set(fixture.vertices.data(), static_cast<int32>(fixture.vertices.size()));
            def.shape = &polygon;
        } else {
            circle.m_radius = fixture.radius;
            circle.m_p = fixture.center;
            def.shape = &circle;
        }
        body->CreateFixture(&def);
    }
    return true;
}

engine::Vec2 GB2ShapeCache::anchorPointForShape(const std::string& shape) const {
    auto found = bodies_.find(shape);
    if (found == bodies_.end()) {
        engine::log("shape cache: no body shape \"%s\"", shape.c_str());
        return engine::Vec2();
    }
    return found->second.anchor;
}
