/*
 * Loads shape files into the shared shape cache and checks what Box2D gets from them. A test loads
 * a file, asks the cache about a named body, attaches that body's fixtures to a fresh one in a
 * small world and reads them back from Box2D itself. Captured log lines show which entries or
 * files were refused. The cache is shared by the whole process, so it is emptied before and after
 * each test. Sizes in the files are pixels, divided by the file's ptm_ratio to give Box2D's
 * metres.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "GB2ShapeCache.h"
#include "test_env.h"
#include "test_env.h"

namespace {

std::string ShapeFixture(const char* name) {
    return testing_support::TestEnv::sourceDir() + "/tests/fixtures/shapes/" + name;
}

class ShapeCacheTest : public ::testing::Test {
protected:
    // Shapes loaded by one test would otherwise still be found by the next, and a check that a
    // shape is missing would depend on the order of the tests.
    void SetUp() override { cache_->reset(); }
    void TearDown() override { cache_->reset(); }

    // The body is dynamic because Box2D gives static bodies a mass of 0, which would make the mass
    // checks pointless. The world owns it and frees it at the end of the test, so nobody deletes
    // it.
    b2Body* NewBody() {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        return world_->CreateBody(&def);
    }

    testing_support::TestEnv env_;
    GB2ShapeCache* cache_ = GB2ShapeCache::sharedGB2ShapeCache();
    std::unique_ptr<b2World> world_ = std::make_unique<b2World>(b2Vec2(0.0f, -10.0f));
};

// Box2D keeps a body's fixtures as a linked list without a public count, so they are counted by
// walking it.
int FixtureCount(b2Body* body) {
    int n = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++n;
    return n;
}

}  // namespace

TEST_F(ShapeCacheTest, PackagedShapesAttachToRealBodies) {
    cache_->addShapesWithFile("gamerole/animal.plist");
    cache_->addShapesWithFile("Obstacle/obstacle.plist");
    EXPECT_FLOAT_EQ(cache_->ptmRatio(), 32.0f);

    for (int k = 1; k <= 6; ++k) {
        const std::string name = "animal_0" + std::to_string(k);
        ASSERT_TRUE(cache_->hasShape(name)) << name;
        b2Body* body = NewBody();
        ASSERT_TRUE(cache_->addFixturesToBody(body, name));
        ASSERT_EQ(FixtureCount(body), 1) << name;
        b2Fixture* fixture = body->GetFixtureList();
        ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
        // 37.121 pixels at 32 pixels a metre are about 1.16 metres.
        EXPECT_NEAR(fixture->GetShape()->m_radius, 37.121f / 32.0f, 1e-5f);
        EXPECT_FLOAT_EQ(fixture->GetDensity(), 2.0f);
        EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.5f);
        EXPECT_FLOAT_EQ(fixture->GetFriction(), 1000.0f);
        EXPECT_EQ(fixture->GetFilterData().maskBits, 0xFFFF);
        EXPECT_EQ(cache_->anchorPointForShape(name), engine::Vec2(0.5f, 0.5f));
    }

    for (const char* name : {"obstacle_01", "obstacle_02"}) {
        b2Body* body = NewBody();
        ASSERT_TRUE(cache_->addFixturesToBody(body, name)) << name;
        EXPECT_EQ(static_cast<size_t>(FixtureCount(body)), cache_->fixtureCount(name));
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) EXPECT_EQ(f->GetType(), b2Shape::e_polygon);
        // A polygon with no area would leave the body without proper mass, so this also shows that
        // the outlines are real ones.
        EXPECT_GT(body->GetMass(), 0.0f) << name;
    }
    EXPECT_EQ(cache_->fixtureCount("obstacle_02"), 2u);

    // The bodies fall and collide like any other.
    for (int i = 0; i < 30; ++i) world_->Step(1.0f / 60.0f, 8, 1);
    // Box2D puts new bodies at the front of its list, so this looks at the last one made, for
    // obstacle_02. It started at a height of 0, so half a second of gravity must have taken it
    // below.
    EXPECT_LT(world_->GetBodyList()->GetPosition().y, 0.0f);
}

TEST_F(ShapeCacheTest, ReloadingReplacesBodiesOfTheSameName) {
    cache_->addShapesWithFile("Obstacle/obstacle.plist");
    cache_->addShapesWithFile("Obstacle/obstacle.plist");
    // Two is the count after a single load; adding to the old body instead of replacing it would
    // give four.
    EXPECT_EQ(cache_->fixtureCount("obstacle_02"), 2u);
}

TEST_F(ShapeCacheTest, ReadsEveryFixtureFieldAndSkipsWhatBox2DCannotTake) {
    testing_support::LogCapture log;
    // The file mixes usable fixtures with ones that must be skipped. Each skip is logged, and a
    // bad entry must not cost the good ones beside it.
    cache_->addShapesWithFile(ShapeFixture("mixed.plist"));
    EXPECT_EQ(log.count("Unknown fixtureType"), 1);
    EXPECT_EQ(log.count("Classes/GB2ShapeCache-x"), 1);
    EXPECT_EQ(log.count("9 vertices"), 1);
    EXPECT_EQ(log.count("degenerate polygon"), 1);
    EXPECT_EQ(cache_->anchorPointForShape("mixed"), engine::Vec2(0.25f, 0.75f));
    ASSERT_EQ(cache_->fixtureCount("mixed"), 2u) << "the circle and the triangle";

    b2Body* body = NewBody();
    ASSERT_TRUE(cache_->addFixturesToBody(body, "mixed"));
    ASSERT_EQ(FixtureCount(body), 2);
    // Box2D lists fixtures newest first.
    b2Fixture* triangle = body->GetFixtureList();
    b2Fixture* circle = triangle->GetNext();

    // The type has to be certain before the static_cast below, which checks nothing itself.
    ASSERT_EQ(circle->GetType(), b2Shape::e_circle);
    auto* round = static_cast<b2CircleShape*>(circle->GetShape());
    EXPECT_FLOAT_EQ(round->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(round->m_p.x, 1.0f);
    EXPECT_FLOAT_EQ(round->m_p.y, -2.0f);
    EXPECT_FLOAT_EQ(circle->GetDensity(), 3.0f);
    EXPECT_FLOAT_EQ(circle->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(circle->GetRestitution(), 0.1f);
    EXPECT_TRUE(circle->IsSensor());
    EXPECT_EQ(circle->GetUserData().pointer, 7u);
    EXPECT_EQ(circle->GetFilterData().categoryBits, 1) << "absent filter keys keep the defaults";
    EXPECT_EQ(circle->GetFilterData().maskBits, 0xFFFF);

    ASSERT_EQ(triangle->GetType(), b2Shape::e_polygon);
    auto* poly = static_cast<b2PolygonShape*>(triangle->GetShape());
    // Box2D replaces a polygon it cannot build by a box, which has four corners, so a count of
    // three proves that the triangle itself got through.
    ASSERT_EQ(poly->m_count, 3) << "not a fallback box";
    // Box2D may reorder the corners when it builds the hull, so the test compares the extent and
    // not single corners. Starting from 0 works because the expected maxima, 2 and 1, are
    // positive.
    float max_x = 0.0f, max_y = 0.0f;
    for (int i = 0; i < poly->m_count; ++i) {
        max_x = std::max(max_x, poly->m_vertices[i].x);
        max_y = std::max(max_y, poly->m_vertices[i].y);
    }
    EXPECT_FLOAT_EQ(max_x, 2.0f);
    EXPECT_FLOAT_EQ(max_y, 1.0f);
    EXPECT_FALSE(triangle->IsSensor());
    EXPECT_EQ(triangle->GetFilterData().categoryBits, 2);
    EXPECT_EQ(triangle->GetFilterData().maskBits, 5);
    EXPECT_EQ(triangle->GetFilterData().groupIndex, -1);
}

TEST_F(ShapeCacheTest, PolygonVerticesFollowTheScale) {
    cache_->addShapesWithFile(ShapeFixture("mixed.plist"), 0.5f);
    b2Body* body = NewBody();
    ASSERT_TRUE(cache_->addFixturesToBody(body, "mixed"));
    // The triangle was attached last and is therefore first in the list. Its largest x was 2 at
    // full scale, so half scale must give 1.
    auto* poly = static_cast<b2PolygonShape*>(body->GetFixtureList()->GetShape());
    float max_x = 0.0f;
    for (int i = 0; i < poly->m_count; ++i) max_x = std::max(max_x, poly->m_vertices[i].x);
    EXPECT_FLOAT_EQ(max_x, 1.0f);
}

TEST_F(ShapeCacheTest, BadFilesAreReportedAndLoadNothing) {
    struct Case {
        std::string file;
        const char* message;
    } cases[] = {
        {"no/such/shapes.plist", "Shape-file not found"},
        {ShapeFixture("empty.plist"), "plist file empty or not existing"},
        {ShapeFixture("badformat.plist"), "Format not supported"},
    };
    for (const Case& c : cases) {
        // A new capture for each file keeps the counts separate, so a message from one case cannot
        // satisfy the next.
        testing_support::LogCapture log;
        cache_->addShapesWithFile(c.file);
        EXPECT_EQ(log.count(c.message), 1) << c.file;
        EXPECT_EQ(log.count("Classes/GB2ShapeCache-x"), 1) << c.file;
    }
    EXPECT_FALSE(cache_->hasShape("newer"));
}

TEST_F(ShapeCacheTest, UnknownBodyOrNoBodyIsRefused) {
    cache_->addShapesWithFile("gamerole/animal.plist");
    testing_support::LogCapture log;
    b2Body* body = NewBody();
    EXPECT_FALSE(cache_->addFixturesToBody(body, "animal_07"));
    EXPECT_FALSE(cache_->addFixturesToBody(nullptr, "animal_01"));
    EXPECT_EQ(FixtureCount(body), 0);
    EXPECT_EQ(cache_->anchorPointForShape("animal_07"), engine::Vec2());
    // Each of the three refused requests, the unknown body, the null body and the unknown anchor,
    // accounts for one line.
    EXPECT_EQ(log.lines().size(), 3u);
}

namespace {

// A one-body shape file around one fixture entry, with the given ptm_ratio.
std::string OneFixtureFile(const std::string& fixture, const std::string& ptm = "32") {
    // Numbers are passed as text so that a case can hold values a float cannot, such as 1e39.
    return "<plist><dict><key>bodies</key><dict><key>b</key><dict><key>fixtures</key><array><dict>" + fixture +
           "</dict></array></dict></dict><key>metadata</key><dict><key>format</key><integer>1</integer>"
           "<key>ptm_ratio</key><real>" + ptm + "</real></dict></dict></plist>";
}

// Only the radius has no default. With 16 and the usual ratio of 32 the circle has a radius of
// half a metre, so a case can spoil one value and leave the others good.
std::string Circle(const char* radius, const char* density = "1", const char* centre = "{0,0}") {
    return std::string("<key>density</key><real>") + density +
           "</real><key>fixture_type</key><string>CIRCLE</string><key>circle</key><dict><key>radius</key><real>" +
           radius + "</real><key>position</key><string>" + centre + "</string></dict>";
}

// The points arrive as ready-made string elements and form a single polygon in the list.
std::string Polygon(const char* points) {
    return std::string("<key>density</key><real>1</real><key>fixture_type</key><string>POLYGON</string>"
                       "<key>polygons</key><array><array>") + points + "</array></array>";
}

}  // namespace

// Values that pass a naive check but make Box2D assert or go non-finite once fixtures
// are attached: each is refused with one line, and what is kept attaches cleanly.
TEST_F(ShapeCacheTest, ValuesBox2DCannotTakeAreRefused) {
    // 1e39 is beyond the largest float, about 3.4e38, and becomes infinite. A ratio of 1e-38 is
    // finite, but 16 divided by it is 1.6e39, which is not. The small far circle has a radius of
    // 0.00625 metres near (1000, 1000): its own share of the inertia, about 0.00002 per unit of
    // mass, vanishes in a float beside a squared distance of about 2000000. In the welded case two
    // corners lie 0.0003 metres apart, so Box2D merges them and only two points remain.
    struct Case {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"infinite radius", OneFixtureFile(Circle("1e39")), "no usable radius"},
        {"huge radius", OneFixtureFile(Circle("1e9")), "no usable radius"},
        {"infinite density", OneFixtureFile(Circle("16", "1e39")), "out of range"},
        {"negative density", OneFixtureFile(Circle("16", "-1")), "out of range"},
        {"tiny ptm_ratio", OneFixtureFile(Circle("16"), "1e-38"), "no usable ptm_ratio"},
        // Box2D's inertia about the centre of mass rounds to nothing and it asserts.
        {"small circle far from the origin", OneFixtureFile(Circle("0.2", "1", "{31990,31990}")),
         "without a usable mass"},
        {"infinite ptm_ratio", OneFixtureFile(Circle("16"), "1e39"), "no usable ptm_ratio"},
        {"flat from its first corner",
         OneFixtureFile(Polygon("<string>{0,0}</string><string>{1,0}</string><string>{1e20,1e20}</string>")),
         "degenerate polygon"},
        {"collinear", OneFixtureFile(Polygon("<string>{0,0}</string><string>{32,32}</string><string>{64,64}</string>")),
         "degenerate polygon"},
        {"welded to two points",
         OneFixtureFile(Polygon("<string>{0,0}</string><string>{0.01,0}</string><string>{32,0}</string>")),
         "degenerate polygon"},
    };
    const std::string path = env_.dataDir() + "/shapes.plist";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cache_->reset();
        // The unnamed stream is destroyed at the end of this statement, which writes out and
        // closes the file before the cache reads it.
        std::ofstream(path) << c.file;
        testing_support::LogCapture log;
        cache_->addShapesWithFile(path);
        // One line in total means that a refused value is reported once and sets off no further
        // messages.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count(c.message), 1);
        EXPECT_EQ(cache_->fixtureCount("b"), 0u);
        b2Body* body = NewBody();
        // The result is ignored on purpose, since the body may be missing or merely empty. What
        // matters is that attaching does not make Box2D assert and leaves a finite mass.
        cache_->addFixturesToBody(body, "b");
        EXPECT_TRUE(std::isfinite(body->GetMass()));
    }
}
