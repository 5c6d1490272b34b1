#include "GB2ShapeCache.h"

#include <algorithm>
#include <cmath>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"

namespace {

const char* const kSource = "Classes/GB2ShapeCache-x";

void Fail(const char* function, int line, const char* message) {
    engine::logAssert(kSource, function, line, message);
}

// Sane bounds for a body of a 640 × 960 screen at any usable scale: anything beyond
// them is a damaged file, and Box2D turns such values into infinities or asserts.
constexpr double kMinPtmRatio = 1e-3;
constexpr double kMaxPtmRatio = 1e6;
constexpr float kMaxExtent = 1000.0f;  // metres from the body origin
constexpr double kMaxDensity = 1e6;
constexpr double kMaxFriction = 1e6;
constexpr double kMaxRestitution = 100.0;

bool InRange(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

bool IsSanePoint(const b2Vec2& p) { return p.IsValid() && std::fabs(p.x) <= kMaxExtent && std::fabs(p.y) <= kMaxExtent; }

bool IsFiniteMass(const b2MassData& mass) {
    return std::isfinite(mass.mass) && std::isfinite(mass.I) && mass.center.IsValid();
}
// The corners Box2D keeps of points: it welds points closer than half a linear slop,
// then wraps the rest from the rightmost one (its own order and collinearity rule, so
// the first corner below is the one Box2D measures the area from). Empty when Box2D
// would give up on the polygon, which it asserts on.
std::vector<b2Vec2> Box2DHull(const std::vector<b2Vec2>& points) {
    const float weld = 0.5f * b2_linearSlop;
    std::vector<b2Vec2> unique;
    for (const b2Vec2& p : points) {
        bool seen = std::any_of(unique.begin(), unique.end(),
                                [&](const b2Vec2& q) { return b2DistanceSquared(p, q) < weld * weld; });
        if (!seen) unique.push_back(p);
    }
    const size_t n = unique.size();
    if (n < 3) return {};
    size_t rightmost = 0;
    for (size_t i = 1; i < n; ++i) {
        const float x = unique[i].x;
        if (x > unique[rightmost].x || (x == unique[rightmost].x && unique[i].y < unique[rightmost].y)) rightmost = i;
    }
    std::vector<b2Vec2> hull;
    for (size_t current = rightmost;;) {
        if (hull.size() >= static_cast<size_t>(b2_maxPolygonVertices)) return {};
        hull.push_back(unique[current]);
        size_t next = 0;
        for (size_t j = 1; j < n; ++j) {
            if (next == current) {
                next = j;
                continue;
            }
            const b2Vec2 r = unique[next] - hull.back();
            const b2Vec2 v = unique[j] - hull.back();
            const float c = b2Cross(r, v);
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared())) next = j;
        }
        current = next;
        if (next == rightmost) break;
    }
    if (hull.size() < 3) return {};
    return hull;
}

// A polygon Box2D can take: finite corners within reach, a hull of at least three,
// and an area (fanned from the first corner, as Box2D computes it) well above the
// epsilon that Box2D asserts on.
bool IsUsablePolygon(const std::vector<b2Vec2>& points) {
    if (points.size() < 3 || points.size() > static_cast<size_t>(b2_maxPolygonVertices)) return false;
    if (!std::all_of(points.begin(), points.end(), IsSanePoint)) return false;
    const std::vector<b2Vec2> hull = Box2DHull(points);
    if (hull.empty()) return false;
    float area = 0.0f;
    for (size_t i = 1; i + 1 < hull.size(); ++i) area += 0.5f * b2Cross(hull[i] - hull[0], hull[i + 1] - hull[0]);
    return std::isfinite(area) && area > b2_linearSlop * b2_linearSlop;
}

// Density, friction and restitution that Box2D can mix and integrate.
bool HasSaneMaterial(const b2FixtureDef& def) {
    return InRange(def.density, 0.0, kMaxDensity) && InRange(def.friction, 0.0, kMaxFriction) &&
           InRange(def.restitution, 0.0, kMaxRestitution);
}

// Box2D recomputes a body's mass each time a fixture is added and asserts that the
// inertia about the centre of mass stays positive; a small fixture far from the body's
// origin, or beside a much heavier one, loses that to float rounding. Summed in double
// here, with margins far above float rounding.
class BodyMass {
public:
    bool accepts(const b2MassData& part) const {
        BodyMass with = *this;
        with.add(part);
        if (with.mass_ == 0.0 && with.inertia_ == 0.0) return true;  // Box2D gives it a unit mass
        if (!(with.mass_ >= kMinMass) || !(with.inertia_ > 0.0)) return false;
        const double cx = with.moment_x_ / with.mass_, cy = with.moment_y_ / with.mass_;
        const double centred = with.inertia_ - with.mass_ * (cx * cx + cy * cy);
        return std::isfinite(centred) && centred > kInertiaMargin * with.inertia_ && centred > kMinInertia;
    }
    void add(const b2MassData& part) {
        mass_ += part.mass;
        inertia_ += part.I;
        moment_x_ += double(part.mass) * part.center.x;
        moment_y_ += double(part.mass) * part.center.y;
    }

private:
    static constexpr double kMinMass = 1e-12;
    static constexpr double kMinInertia = 1e-18;
    static constexpr double kInertiaMargin = 1e-3;
    double mass_ = 0.0, inertia_ = 0.0, moment_x_ = 0.0, moment_y_ = 0.0;
};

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

const b2Shape* GB2ShapeCache::ShapeOf(const FixtureData& fixture, b2PolygonShape& polygon, b2CircleShape& circle) {
    if (fixture.kind == FixtureKind::Polygon) {
        polygon.Set(fixture.vertices.data(), static_cast<int32>(fixture.vertices.size()));
        return &polygon;
    }
    circle.m_radius = fixture.radius;
    circle.m_p = fixture.center;
    return &circle;
}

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
    const double ptm_read = metadata["ptm_ratio"].asReal();
    const float ptm = static_cast<float>(ptm_read);
    if (!InRange(ptm_read, kMinPtmRatio, kMaxPtmRatio)) {
        engine::log("shape cache: %s has no usable ptm_ratio; not loaded", path.c_str());
        return;
    }
    ptm_ratio_ = ptm;

    for (const auto& named : root["bodies"].dict()) {
        const std::string& name = named.first;  // a plain reference: lambdas below use it
        const engine::PlistValue& body = named.second;
        BodyData data;
        BodyMass mass;
        // Kept when the body can still take it as Box2D will attach it, in this order.
        auto keep = [&](FixtureData&& fixture) {
            b2PolygonShape polygon;
            b2CircleShape circle;
            b2MassData part;
            ShapeOf(fixture, polygon, circle)->ComputeMass(&part, fixture.def.density);
            if (!IsFiniteMass(part) || !mass.accepts(part)) {
                engine::log("shape cache: %s: a fixture of %s would leave the body without a usable mass; skipped",
                            path.c_str(), name.c_str());
                return;
            }
            mass.add(part);
            data.fixtures.push_back(std::move(fixture));
        };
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
            if (!HasSaneMaterial(fixture.def)) {
                engine::log("shape cache: %s: a fixture of %s has density, friction or restitution out of range; skipped",
                            path.c_str(), name.c_str());
                continue;
            }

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
                    keep(std::move(part));
                }
            } else if (type == "CIRCLE") {
                fixture.kind = FixtureKind::Circle;
                const engine::PlistValue& circle = entry["circle"];
                fixture.radius = static_cast<float>(circle["radius"].asReal()) / ptm;
                float cx = 0.0f, cy = 0.0f;
                engine::parsePointText(circle["position"].asString(), cx, cy);
                fixture.center.Set(cx / ptm, cy / ptm);
                if (!(fixture.radius > 0.0f && fixture.radius <= kMaxExtent) || !IsSanePoint(fixture.center)) {
                    engine::log("shape cache: %s: a circle of %s has no usable radius or centre; skipped",
                                path.c_str(), name.c_str());
                    continue;
                }
                keep(std::move(fixture));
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
        def.shape = ShapeOf(fixture, polygon, circle);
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
