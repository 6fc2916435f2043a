#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

#include "engine/physics/ContactPairs.h"

namespace {

using engine::physics::ContactPairs;

// Step after step of pairs touching, repeating within a step, ending and beginning again, against
// a plain set of the last step's pairs: every change reported once, exits first, each half in
// serial order, an ended pair silent when one of its colliders has left, and the count of pairs
// touching. Thousands of pairs come and go, so the table grows and its slots are emptied and
// refilled many times over.
TEST(ContactPairsTest, ChangesAreTheDifferenceBetweenStepsInSerialOrder) {
    std::mt19937 random(11);
    ContactPairs pairs;
    std::set<std::pair<std::uint32_t, std::uint32_t>> last;
    std::vector<ContactPairs::Change> changes;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const std::uint32_t gone = 1 + random() % 600;  // a collider that has left
        std::set<std::pair<std::uint32_t, std::uint32_t>> now;
        pairs.Begin();
        const int count = static_cast<int>(random() % 3000);
        for (int i = 0; i < count; ++i) {
            // Mostly pairs that touched before, some new ones, some twice.
            std::uint32_t a = 0, b = 0;
            if (!last.empty() && random() % 4 != 0) {
                auto it = last.begin();
                std::advance(it, random() % last.size());
                std::tie(a, b) = *it;
            } else {
                a = 1 + random() % 600;
                b = 1 + random() % 600;
            }
            if (random() % 2) std::swap(a, b);
            pairs.Touch(a, a + 1000, b, b + 1000, (a + b) % 3 == 0);
            if (a != b) now.insert({std::min(a, b), std::max(a, b)});
        }
        changes.clear();
        pairs.Finish([&](std::uint32_t serial, std::uint32_t id) { return serial != gone && id == serial + 1000; }, changes);
        std::vector<ContactPairs::Change> expected;
        for (const auto& [a, b] : last)
            if (!now.count({a, b}) && a != gone && b != gone) expected.push_back({{a, b, a + 1000, b + 1000, (a + b) % 3 == 0}, false});
        for (const auto& [a, b] : now)
            if (!last.count({a, b})) expected.push_back({{a, b, a + 1000, b + 1000, (a + b) % 3 == 0}, true});
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].enter, expected[i].enter) << i;
            EXPECT_EQ(changes[i].pair.a, expected[i].pair.a) << i;
            EXPECT_EQ(changes[i].pair.b, expected[i].pair.b) << i;
            EXPECT_EQ(changes[i].pair.idA, expected[i].pair.idA) << i;
            EXPECT_EQ(changes[i].pair.idB, expected[i].pair.idB) << i;
            EXPECT_EQ(changes[i].pair.trigger, expected[i].pair.trigger) << i;
        }
        EXPECT_EQ(pairs.Count(), now.size());
        last = std::move(now);
    }
}

} // namespace
