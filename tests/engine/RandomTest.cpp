/*
 * Checks random number generation in two ways: exact comparisons against literals or an equally
 * seeded generator, and statistics over many draws. The statistical tests also use fixed seeds, so
 * a given implementation passes or fails the same way on every run, and their tolerances are
 * several standard deviations wide. Generators are local to their test except for the shared
 * global one, which is seeded before it is read so that test order doesn't matter.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// Values from an independent transcription of xoshiro256** with splitmix64
// seeding. Saved replays rely on the sequence never changing.
TEST(RandomTest, SequenceIsPinnedForASeed) {
    Random r(1);
    EXPECT_EQ(r.NextU64(), 0xb3f2af6d0fc710c5ULL);
    EXPECT_EQ(r.NextU64(), 0x853b559647364ceaULL);
    EXPECT_EQ(r.NextU64(), 0x92f89756082a4514ULL);

    Random r2(12345);
    EXPECT_EQ(r2.NextU32(), 0xbe6a3637u);  // The high half of the first word.

    Random r3(42);
    // These values also pin how Range reduces a word to an interval. A different reduction would
    // change them even with NextU64 untouched.
    std::vector<int> draws;
    for (int i = 0; i < 8; ++i) draws.push_back(r3.Range(0, 10));
    EXPECT_EQ(draws, (std::vector<int>{8, 2, 0, 9, 5, 9, 9, 7}));
}

TEST(RandomTest, SeedRestartsTheSequenceAndGlobalIsOneInstance) {
    Random a(7);
    std::vector<uint64_t> first;
    for (int i = 0; i < 5; ++i) first.push_back(a.NextU64());
    a.Seed(7);
    for (uint64_t v : first) EXPECT_EQ(a.NextU64(), v);

    Random b(8);
    EXPECT_NE(b.NextU64(), first[0]);

    Random::Global().Seed(7);
    EXPECT_EQ(Random::Global().NextU64(), first[0]);
    // Getting the second word here, not the first again, shows that state carries over between
    // calls of Global().
    EXPECT_EQ(Random::Global().NextU64(), first[1]);
}

TEST(RandomTest, IntRangeStaysInHalfOpenBoundsAndReachesBothEnds) {
    struct Case {
        int min, max;
    };
    // Besides ordinary spans, the cases cover a single possible value, negative bounds and both
    // ends of int, where careless arithmetic on the bounds would overflow.
    const Case cases[] = {{0, 1}, {0, 6}, {-5, -1}, {-3, 3}, {INT_MAX - 2, INT_MAX}, {INT_MIN, INT_MIN + 3}};
    Random r(99);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // The upper bound is excluded, so the number of distinct values equals max - min: [-3, 3)
        // has 6. The subtraction is done in 64 bits.
        EXPECT_EQ(static_cast<int64_t>(seen.size()), int64_t{c.max} - c.min);
    }
}

TEST(RandomTest, IntRangeFullSpanAndEmptyRanges) {
    Random r(3);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // This span is 2^32 - 1, too large for a signed int, so computing max - min as int would
        // overflow.
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        (v < 0 ? negative : positive) = true;
    }
    EXPECT_TRUE(negative && positive);

    // An empty or reversed integer range returns its first argument, so Range(5, 2) gives 5.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range(-1, -4), -1);
}

// A span of 3 * 2^30 makes plain `r % span` favour the lowest 2^30 results
// two to one (half the draws instead of a third).
TEST(RandomTest, IntRangeIsUnbiasedForLargeSpans) {
    Random r(2024);
    const int min = INT_MIN;
    // The sum is formed in 64 bits because 3 * 2^30 exceeds int. The range becomes [-2^31, 2^30),
    // and its lowest third ends at -2^30.
    const int max = static_cast<int>(int64_t{INT_MIN} + 3 * (int64_t{1} << 30));
    const int lowThird = static_cast<int>(int64_t{INT_MIN} + (int64_t{1} << 30));
    const int n = 30000;
    int low = 0;
    for (int i = 0; i < n; ++i) low += r.Range(min, max) < lowThird;
    // The standard deviation of this share is about 0.003, so 0.02 leaves ample room for chance,
    // while a share of one half would miss by 0.17.
    EXPECT_NEAR(static_cast<double>(low) / n, 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatRangeAndValueIncludeTheirBounds) {
    Random r(5);
    for (int i = 0; i < 10000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float f = r.Range(-2.5f, 7.25f);
        ASSERT_GE(f, -2.5f);
        ASSERT_LE(f, 7.25f);
        // Unlike the integer overload, reversed float bounds still give values between the two.
        const float g = r.Range(3.f, 1.f);  // Reversed bounds.
        ASSERT_GE(g, 1.f);
        ASSERT_LE(g, 3.f);
    }
    EXPECT_EQ(r.Range(4.5f, 4.5f), 4.5f);

    // Tiny values near 0 and 1 show that the whole interval is used.
    float lo = 1.f, hi = 0.f;
    for (int i = 0; i < 20000; ++i) {
        const float v = r.Value();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
}

TEST(RandomTest, ChanceMatchesItsProbability) {
    Random r(11);
    int hits = 0;
    const int n = 40000;
    for (int i = 0; i < n; ++i) {
        ASSERT_FALSE(r.Chance(0.f));
        ASSERT_FALSE(r.Chance(-1.f));
        ASSERT_TRUE(r.Chance(1.f));
        hits += r.Chance(0.25f);
    }
    // One standard deviation is about 0.002 here, so the tolerance is more than four of them.
    EXPECT_NEAR(static_cast<double>(hits) / n, 0.25, 0.01);
}

TEST(RandomTest, ShuffleIsADeterministicPermutation) {
    std::vector<int> items(50);
    std::iota(items.begin(), items.end(), 0);
    std::vector<int> a = items, b = items;
    Random ra(77), rb(77);
    ra.Shuffle(a);
    rb.Shuffle(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, items);
    // Sorting back to 0..49 proves that no item was lost or duplicated.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, items);

    // A loop bound of size() - 1 would wrap round on the empty vector, so the shortest inputs are
    // tried as well.
    std::vector<std::string> none, one{"x"};
    ra.Shuffle(none);
    ra.Shuffle(one);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(one, std::vector<std::string>{"x"});
}

// Each of the 6 orders of three items must be equally likely; the classic
// off-by-one (drawing j from the whole vector every step) gives 4:5 odds.
TEST(RandomTest, ShuffleOrdersAreUniform) {
    Random r(31337);
    std::map<std::vector<int>, int> counts;
    const int n = 60000;
    for (int i = 0; i < n; ++i) {
        // Each round starts from the same order. Shuffling the previous result again would even
        // out a bias and hide it.
        std::vector<int> v{0, 1, 2};
        r.Shuffle(v);
        ++counts[v];
    }
    // An order that never came up has no map entry and would escape the loop below, so the number
    // of orders is checked first.
    ASSERT_EQ(counts.size(), 6u);
    // Each order is expected 10000 times with a standard deviation near 91. The 4:5 odds would
    // give about 8889 and 11111, both well outside 500.
    for (const auto& [order, count] : counts) EXPECT_NEAR(count, n / 6, 500);
}

}  // namespace
}  // namespace engine
