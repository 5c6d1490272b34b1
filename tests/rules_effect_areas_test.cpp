// Which piece centres the big explosion, the lightning band and the bomb prop reach.
#include <gtest/gtest.h>

#include "Rules/EffectAreas.h"

namespace {

using rules::Area;
using rules::EffectAreas;
using rules::Point;

// One metre is 32 pixels; the explosion test works in metres, while the band and bomb tests below
// use pixels.
Point metres(float x_pixels, float y_pixels) { return {x_pixels / 32, y_pixels / 32}; }

TEST(EffectAreas, TheBigExplosionReachesWholeMetresOnly) {
    // 200 / 32 is 6.25, of which 6 is kept.
    EXPECT_EQ(EffectAreas::kBigExplosionRadiusMetres, 6) << "200 pixels truncated to metres";
    const Point centre = metres(310, 300);
    struct Case {
        float x, y;
        bool reached;
    };
    // The distance is cut to whole metres and must then be under 6, so the reach is in effect
    // anything below 6 * 32 = 192 pixels. The slanted case is 115.8 across and 154.4 down, which
    // makes 193 pixels, just outside.
    const Case cases[] = {
        {310, 300, true},       // the centre itself
        {310, 109, true},       // 191 pixels: 5.97 m
        {310, 108.1f, true},    // 191.9 pixels: still under 6 m
        {310, 107.9f, false},   // 192.1 pixels: 6.003 m truncates to 6
        {194.2f, 145.6f, false},
        {510, 300, false},      // 200 pixels
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectAreas::withinWholeMetres(centre, metres(c.x, c.y), 6), c.reached) << c.x << "," << c.y;
}

TEST(EffectAreas, TheLightningBandSpansTheLeftOfTheBoxWithItsEdges) {
    const Area band = EffectAreas::lightningBand(200);
    struct Case {
        Point p;
        bool struck;
    };
    // For a centre at 200 the band runs from 150 to 250 in height and from 0 to 480 across, edges
    // included.
    const Case cases[] = {
        {{400, 250}, true},  {{400, 150}, true},  {{480, 180}, true}, {{0, 200}, true},  // on the edges
        {{440, 251}, false}, {{440, 149}, false}, {{481, 220}, false}, {{-1, 200}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(band.contains(c.p), c.struck) << c.p.x << "," << c.p.y;
}

TEST(EffectAreas, TheBombAreaFollowsTheScreenScales) {
    struct Case {
        float sx, sy, bs;
        Point inside_corner, outside;
    };
    // The lower corner lies at 100 times the first two scales, and both sides are 500 times the
    // third. The second case gives a corner at (75, 125) and sides of 375, so its far corner is
    // (450, 500), which still counts as inside.
    const Case cases[] = {
        {1, 1, 1, {600, 600}, {600.5f, 600}},
        {0.75f, 1.25f, 0.75f, {75 + 375, 125 + 375}, {74.9f, 300}},
        {1.5f, 0.75f, 0.75f, {150, 75}, {150 + 375.1f, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scales " << c.sx << " " << c.sy << " " << c.bs);
        const Area area = EffectAreas::bombArea(c.sx, c.sy, c.bs);
        EXPECT_TRUE(area.contains(c.inside_corner));
        EXPECT_FALSE(area.contains(c.outside));
    }
}

}  // namespace
