// Cutting a released chain into runs: points, effects, which runs clear, the middle
// piece of a big explosion, and the link reach.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Rules/ChainRules.h"

namespace {

using rules::ChainRules;

using rules::RunEffect;

// "AAB" is kinds 1, 1, 2.
std::vector<int> kinds(const std::string& letters) {
    std::vector<int> out;
    // Works for capital letters from A on, where A is kind 1; kind 0 is never produced.
    for (char c : letters) out.push_back(c - 'A' + 1);
    return out;
}

// A run written as first-last:points:effect letter (n none, s small, l lightning, b big).
std::string describe(const std::vector<rules::Run>& runs) {
    std::string out;
    for (const rules::Run& r : runs) {
        // The effect's numeric value picks the letter, so the string must follow the enum's order:
        // none, small, lightning, big. A reordered or longer enum needs this string changed with
        // it.
        const char effect = "nslb"[int(r.effect)];
        // Every run ends with a blank, the last one included, which is why the expected strings
        // below do too.
        out += std::to_string(r.first) + "-" + std::to_string(r.last) + ":" + std::to_string(r.points) + ":" + effect + " ";
    }
    return out;
}

TEST(ChainRules, AChainIsCutIntoRunsOfEqualKinds) {
    struct Case {
        const char* chain;
        const char* runs;
        int points;
    };
    // Equal kinds join only while they are neighbours: in AAABAAA the B keeps the two A runs
    // apart, so they score 30 + 0 + 30 = 60 and not the 300 of one long run.
    const Case cases[] = {
        {"", "", 0},
        {"A", "0-0:0:n ", 0},
        {"AABBB", "0-1:0:n 2-4:30:s ", 30},
        {"AAABAAA", "0-2:30:s 3-3:0:n 4-6:30:s ", 60},
        {"ABABAB", "0-0:0:n 1-1:0:n 2-2:0:n 3-3:0:n 4-4:0:n 5-5:0:n ", 0},
        {"CCCC", "0-3:80:l ", 80},
        {"DDDDD", "0-4:200:b ", 200},
        {"BBBBBBBA", "0-6:300:b 7-7:0:n ", 300},
        {"AAAABBBBB", "0-3:80:l 4-8:200:b ", 280},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        const std::vector<rules::Run> runs = ChainRules::cut(kinds(c.chain));
        EXPECT_EQ(describe(runs), c.runs);
        EXPECT_EQ(ChainRules::points(runs), c.points);
        // A run shorter than three stays in the list with 0 points but does not clear.
        for (const rules::Run& r : runs) EXPECT_EQ(r.clears(), r.length() >= 3);
    }
}

TEST(ChainRules, PointsAndEffectsGrowWithTheRunLength) {
    // The index is the run length. Points stop growing at six pieces with 300, while the effect
    // below is already the big explosion from five. Both tables need an entry for each length the
    // loop visits.
    const int points[] = {0, 0, 0, 30, 80, 200, 300, 300, 300, 300};
    const RunEffect effects[] = {RunEffect::kNone, RunEffect::kNone, RunEffect::kNone, RunEffect::kSmallExplosions,
                                 RunEffect::kLightning, RunEffect::kBigExplosion, RunEffect::kBigExplosion,
                                 RunEffect::kBigExplosion, RunEffect::kBigExplosion, RunEffect::kBigExplosion};
    for (int n = 0; n < 10; ++n) {
        EXPECT_EQ(ChainRules::pointsFor(n), points[n]) << "run of " << n;
        EXPECT_EQ(ChainRules::effectFor(n), effects[n]) << "run of " << n;
    }
}

TEST(ChainRules, TheBigExplosionCentresOnTheMiddlePieceRoundingDown) {
    // Seven pieces after two others: positions 2..8, middle 5 (the run's fourth).
    const std::vector<rules::Run> seven = ChainRules::cut(kinds("ABCCCCCCC"));
    ASSERT_EQ(seven.size(), 3u);
    EXPECT_EQ(seven[2].middle(), 5);
    // Positions 0 to 5 have their middle at 2.5, which becomes 2.
    const std::vector<rules::Run> six = ChainRules::cut(kinds("DDDDDD"));
    EXPECT_EQ(six[0].middle(), 2);
}

TEST(ChainRules, PointsSaturateInsteadOfWrapping) {
    std::vector<rules::Run> runs(3);
    // Two such runs add up to INT_MAX - 1, so the third would overflow a plain int sum. Only the
    // points are set, which shows that the total comes from that stored field and not from the run
    // lengths.
    for (rules::Run& r : runs) r.points = INT_MAX / 2;
    EXPECT_EQ(ChainRules::points(runs), INT_MAX);
}

TEST(ChainRules, PiecesLinkUpTo120PixelsTimesTheButtonScale) {
    struct Case {
        double dx_pixels, dy_pixels, button_scale;
        bool links;
    };
    // The limit itself still links: 120 pixels at scale 1, and 120 * 0.75 = 90 at scale 0.75. The
    // direction's sign makes no difference. Offsets are handed over in metres of 32 pixels, and
    // dividing by 32 is exact in binary, so the cases right on the limit stay on it.
    const Case cases[] = {
        {120, 0, 1, true},     {120.01, 0, 1, false}, {72, 96, 1, true},  // 3-4-5 makes exactly 120
        {0, -119.9, 1, true},  {90, 0, 0.75, true},   {90.01, 0, 0.75, false},
        {0, 0, 1, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChainRules::canLink(c.dx_pixels / 32, c.dy_pixels / 32, c.button_scale, 32), c.links)
            << c.dx_pixels << "," << c.dy_pixels << " at scale " << c.button_scale;
}

}  // namespace
