/*
 * Checks the seeded generator: equal seeds replay equal draws, ranges keep to their bounds, and
 * shuffling and picking follow fixed rules. Each test has a fixed seed, so a failure repeats on
 * the next run.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/Random.h"

namespace vd {

TEST(Random, SameSeedReplaysTheSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        // Gathered over all 100 draws, since two different seeds may still agree on a single one.
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangeIsHalfOpenAndCollapsesWhenEmpty) {
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        seen.insert(v);
    }
    // The five values are 3 to 7, so the lower bound and the last value below 8 both turned up.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-3, -2), -3);
}

TEST(Random, FloatRangeStaysWithinBothEnds) {
    Random r(9);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Range(-1.0f, 2.0f);
        ASSERT_GE(v, -1.0f);
        // The upper end is allowed here, unlike in the integer range.
        ASSERT_LE(v, 2.0f);
        const float u = r.Value();
        ASSERT_GE(u, 0.0f);
        ASSERT_LE(u, 1.0f);
    }
    EXPECT_EQ(r.Range(4.0f, 4.0f), 4.0f);
}

TEST(Random, ChanceOfZeroNeverAndOfOneAlmostAlways) {
    Random r(11);
    int zero = 0, one = 0;
    for (int i = 0; i < 1000; ++i) {
        zero += r.Chance(0.0f);
        one += r.Chance(1.0f);
    }
    EXPECT_EQ(zero, 0);
    EXPECT_GE(one, 999);  // r < 1 fails only when r is exactly 1
}

TEST(Random, ShuffleIsFisherYatesFromTheEnd) {
    // Replaying the same draws by hand gives the same permutation.
    std::vector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int> expected = list;
    Random a(5), b(5);
    a.Shuffle(list);
    for (int n = static_cast<int>(expected.size()); n > 1;) {
        // Here n counts the elements not yet placed, so k may be the last of them, which then
        // stays put. Eight elements take seven draws.
        const int k = b.Range(0, n);
        --n;
        std::swap(expected[k], expected[n]);
    }
    EXPECT_EQ(list, expected);
}

TEST(Random, ElementOfEmptyListIsNone) {
    Random r(1);
    EXPECT_EQ(r.Element(std::vector<int>{}), std::nullopt);
    EXPECT_EQ(r.Element(std::vector<int>{9}), 9);
    EXPECT_EQ(r.Index(0), std::nullopt);
}

}  // namespace vd
