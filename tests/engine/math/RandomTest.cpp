/*
 * Checks the seeded generator for repeatability and for the limits of its ranges and shapes.
 * Sequences are compared by drawing from generators with equal seeds, and one short sequence is
 * fixed to literal values. The range tests draw a few thousand values per row and check each
 * against inclusive limits. Seeds are constants, so a run gives the same draws each time and a
 * failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cfloat>
#include <set>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

// Mixes the three kinds of draw in each round, so equal results also show that each kind advances
// the generator alike. The argument types pick the integer or the float Range. A count of 50 gives
// 150 values.
std::vector<float> Draws(Rng& rng, int count) {
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(rng.Value());
        out.push_back(static_cast<float>(rng.Range(-1000, 1000)));
        out.push_back(rng.Range(-5.0f, 5.0f));
    }
    return out;
}

TEST(MathRandomTest, SameSeedSameSequence) {
    Rng a(42);
    Rng b(42);
    Rng other(43);
    const std::vector<float> first = Draws(a, 50);
    EXPECT_EQ(first, Draws(b, 50));
    EXPECT_NE(first, Draws(other, 50));

    // By now a has moved on by 50 rounds, so matching the first list again needs a full reset.
    a.InitState(42);
    EXPECT_EQ(first, Draws(a, 50)) << "InitState restarts the sequence";
    EXPECT_EQ(a.Seed(), 42u);

    // The static Random has one shared state. Seeded alike, it must follow the same sequence as a
    // separate Rng.
    Random::InitState(42);
    Rng mirror(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::Range(0, 1000), mirror.Range(0, 1000));
    EXPECT_EQ(Random::Seed(), 42u);
}

TEST(MathRandomTest, SequenceIsPinned) {
    // Replays and recorded runs depend on these exact draws: a change here breaks every saved seed.
    Rng rng(12345);
    std::vector<int> ints;
    // The integers are drawn before the float from the same generator, so a change in how much
    // state an integer draw uses would also shift the float.
    for (int i = 0; i < 6; ++i) ints.push_back(rng.Range(0, 100));
    EXPECT_EQ(ints, (std::vector<int>{69, 16, 52, 60, 36, 62}));
    EXPECT_FLOAT_EQ(rng.Value(), 0.0287486911f);
}

TEST(MathRandomTest, RangeBounds) {
    struct Row {
        int a;
        int b;
        int lo;
        int hi;
    };
    // The upper bound is left out, so 0 to 10 yields 0 to 9. An empty or reversed range returns
    // its first argument: 7 to 2 gives 7. The last row is wider than an int can count.
    const std::vector<Row> rows = {
        {0, 10, 0, 9},
        {-3, 3, -3, 2},
        {5, 5, 5, 5},
        {7, 2, 7, 7},
        {INT_MAX - 1, INT_MAX, INT_MAX - 1, INT_MAX - 1},
        {INT_MIN, INT_MIN + 1, INT_MIN, INT_MIN},
        {INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
    };
    Rng rng(7);
    for (const Row& row : rows) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = rng.Range(row.a, row.b);
            ASSERT_GE(v, row.lo) << row.a << ".." << row.b;
            ASSERT_LE(v, row.hi) << row.a << ".." << row.b;
            seen.insert(v);
        }
        // Widened before subtracting, because INT_MAX - 1 minus INT_MIN does not fit in an int.
        // Small ranges must produce each of their values; for the huge one it is enough to see
        // both signs.
        if (row.hi - static_cast<long long>(row.lo) < 20) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(row.hi - row.lo + 1)) << "every value comes up";
        } else {
            EXPECT_LT(*seen.begin(), 0) << "the whole range is reached";
            EXPECT_GT(*seen.rbegin(), 0) << "the whole range is reached";
        }
    }
}

TEST(MathRandomTest, FloatRangeIsInclusiveInEitherOrder) {
    struct Row {
        float a;
        float b;
    };
    // Reversed bounds are accepted here, unlike for integers, and equal bounds must return that
    // very value. The width from -FLT_MAX to FLT_MAX overflows a float to infinity, so the range
    // checks fail if a draw turns into infinity or NaN.
    const std::vector<Row> rows = {{0.1f, 0.7f}, {0.7f, 0.1f}, {-0.1f, 0.1f}, {3, 3}, {-FLT_MAX, FLT_MAX}, {FLT_MAX, -FLT_MAX}};
    Rng rng(99);
    for (const Row& row : rows) {
        const float lo = std::min(row.a, row.b);
        const float hi = std::max(row.a, row.b);
        for (int i = 0; i < 2000; ++i) {
            const float v = rng.Range(row.a, row.b);
            ASSERT_GE(v, lo) << row.a << ".." << row.b;
            ASSERT_LE(v, hi) << row.a << ".." << row.b;
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = rng.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST(MathRandomTest, InsideShapesStayInside) {
    Rng rng(5);
    float farthest = 0.0f;
    for (int i = 0; i < 1000; ++i) {
        const float sphere = rng.insideUnitSphere().sqrMagnitude();
        const float circle = rng.insideUnitCircle().sqrMagnitude();
        ASSERT_LE(sphere, 1.0f);
        ASSERT_LE(circle, 1.0f);
        farthest = std::max(farthest, sphere);
    }
    // Squared length, so 0.8 means a point farther than about 0.894 from the centre.
    EXPECT_GT(farthest, 0.8f) << "points fill the ball, not just its middle";
}

} // namespace
} // namespace engine
