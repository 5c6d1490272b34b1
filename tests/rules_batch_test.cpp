// Drawing batches: which draws go where (scripted sources), and what the draws
// add up to over many batches (a seeded stream).
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "Rules/BatchDraw.h"
#include "rules_scripted_random.h"

namespace {

using rules::BatchDraw;

int stones(const BatchDraw::Batch& batch) {
    int n = 0;
    for (const auto& slot : batch) n += slot.stone;
    return n;
}

std::vector<int> kindsOf(const BatchDraw::Batch& batch) {
    std::vector<int> out;
    for (const auto& slot : batch) out.push_back(slot.kind);
    return out;
}

// A seeded stream for the statistics; the game's own is lrand48.
rules::RandomSource seeded(unsigned seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return long((*engine)() >> 1); };
}

TEST(BatchDraw, StoneSlotsAreDrawnFirstUntilEnoughDistinctOnesAreMarked) {
    // Slot draws 4, 4, 1: the repeat marks nothing new, so a third draw is needed.
    // Then one draw per slot: 6 + 0..5 mod 6 gives kinds 1..6.
    CountingRandom counted{scriptedRandom({4, 10, 1, 6, 7, 8, 9, 10, 11})};
    const BatchDraw draw(3, 2, {});
    const BatchDraw::Batch batch = draw.draw(0, counted.source());
    EXPECT_EQ(*counted.count, 9);
    std::vector<bool> marked;
    for (const auto& slot : batch) marked.push_back(slot.stone);
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(kindsOf(batch), (std::vector<int>{1, 2, 3, 4, 5, 6}));
}

TEST(BatchDraw, OnlyEveryIntervalthBatchHoldsStones) {
    const BatchDraw draw(3, 2, {});
    auto random = seeded(1);
    for (int index = 0; index < 30; ++index)
        EXPECT_EQ(stones(draw.draw(index, random)), index % 3 == 0 ? 2 : 0) << "batch " << index;
    const BatchDraw never(0, 4, {});
    for (int index = 0; index < 5; ++index) EXPECT_EQ(stones(never.draw(index, random)), 0);
}

TEST(BatchDraw, StoneCountsAreClampedIntoTheSixSlots) {
    struct Case {
        int requested, stones;
    };
    // None requested still marks the first draw's slot.
    const Case cases[] = {{0, 1}, {1, 1}, {6, 6}, {9, 6}, {-3, 1}};
    auto random = seeded(2);
    for (const Case& c : cases) {
        EXPECT_EQ(BatchDraw::stoneCountInRange(c.requested), c.requested >= 0 && c.requested <= 6);
        const BatchDraw draw(1, c.requested, {});
        for (int index = 0; index < 20; ++index)
            EXPECT_EQ(stones(draw.draw(index, random)), c.stones) << "stone_count " << c.requested;
    }
}

TEST(BatchDraw, EachGoalFavoursOneLeadingSlot) {
    // Goals of kinds 4, 5, 2: slots 0..2 take goal (draw mod 3), the rest kind (draw mod 6) + 1.
    const BatchDraw draw(0, 0, {4, 5, 2});
    EXPECT_EQ(kindsOf(draw.draw(0, scriptedRandom({2, 0, 4, 0, 5, 11}))), (std::vector<int>{2, 4, 5, 1, 6, 6}));
    // More goals than slots: every slot is a goal slot.
    const BatchDraw many(0, 0, {1, 2, 3, 4, 5, 6, 6, 6});
    EXPECT_EQ(kindsOf(many.draw(0, scriptedRandom({7, 6, 5, 0, 1, 2}))), (std::vector<int>{6, 6, 6, 1, 2, 3}));
}

// Counts of each kind per slot over many batches.
std::vector<std::vector<int>> kindCounts(const BatchDraw& draw, int batches, unsigned seed) {
    std::vector<std::vector<int>> counts(6, std::vector<int>(7, 0));
    auto random = seeded(seed);
    for (int index = 0; index < batches; ++index) {
        const BatchDraw::Batch batch = draw.draw(index, random);
        for (int slot = 0; slot < 6; ++slot) ++counts[size_t(slot)][size_t(batch[size_t(slot)].kind)];
    }
    return counts;
}

// Within five standard deviations of a fair share.
void expectFair(int count, int draws, double share, const std::string& what) {
    const double mean = draws * share, spread = std::sqrt(draws * share * (1 - share));
    EXPECT_NEAR(count, mean, 5 * spread) << what;
}

TEST(BatchDraw, GoalSlotsSpreadOverTheGoalsAndTheRestOverAllKinds) {
    const int batches = 6000;
    const auto counts = kindCounts(BatchDraw(0, 0, {4, 5}), batches, 3);
    for (int slot = 0; slot < 6; ++slot)
        for (int kind = 1; kind <= 6; ++kind) {
            const std::string what = "slot " + std::to_string(slot) + " kind " + std::to_string(kind);
            const int seen = counts[size_t(slot)][size_t(kind)];
            if (slot >= 2) expectFair(seen, batches, 1.0 / 6, what);
            else if (kind == 4 || kind == 5) expectFair(seen, batches, 0.5, what);
            else EXPECT_EQ(seen, 0) << what;
        }
}

TEST(BatchDraw, WithoutGoalsEverySlotIsUniform) {
    const int batches = 6000;
    const auto counts = kindCounts(BatchDraw(0, 0, {}), batches, 4);
    for (int slot = 0; slot < 6; ++slot)
        for (int kind = 1; kind <= 6; ++kind)
            expectFair(counts[size_t(slot)][size_t(kind)], batches, 1.0 / 6,
                       "slot " + std::to_string(slot) + " kind " + std::to_string(kind));
}

TEST(BatchDraw, StoneSlotsAreUniformToo) {
    const int batches = 6000;
    int per_slot[6] = {};
    auto random = seeded(5);
    const BatchDraw draw(1, 2, {});
    for (int index = 0; index < batches; ++index) {
        const BatchDraw::Batch batch = draw.draw(index, random);
        for (int slot = 0; slot < 6; ++slot) per_slot[slot] += batch[size_t(slot)].stone;
    }
    for (int slot = 0; slot < 6; ++slot) expectFair(per_slot[slot], batches, 2.0 / 6, "slot " + std::to_string(slot));
}

TEST(BatchDraw, AnotherKindRedrawsUntilItDiffers) {
    // 2 and 8 both give kind 3; 4 gives 5.
    CountingRandom counted{scriptedRandom({2, 8, 4})};
    EXPECT_EQ(BatchDraw::otherKind(3, counted.source()), 5);
    EXPECT_EQ(*counted.count, 3);
    auto random = seeded(6);
    for (int kind = 1; kind <= 6; ++kind) {
        std::set<int> seen;
        for (int i = 0; i < 300; ++i) seen.insert(BatchDraw::otherKind(kind, random));
        EXPECT_EQ(seen.size(), 5u) << "every other kind turns up for " << kind;
        EXPECT_EQ(seen.count(kind), 0u);
    }
}

}  // namespace
