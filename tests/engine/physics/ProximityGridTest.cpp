#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "engine/physics/ProximityGrid.h"

namespace {

using namespace engine;
using namespace engine::physics;

// The grid against a plain list of boxes, through the churn a scene puts it through: colliders
// joining, moving a little (within their cells) and a lot (to other cells, across many cells,
// wider than the wide limit and back), retagged and leaving. Every query meets each overlapping
// collider once, with its tag, and nothing else.
TEST(ProximityGridTest, QueriesMeetEachOverlappingColliderOnceWithItsTag) {
    std::mt19937 random(3);
    auto in = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto box = [&](float across) {
        const Vector3 at(in(-30, 30), in(-2, 2), in(-30, 30));
        const Vector3 half(in(0.1f, across), in(0.1f, 1), in(0.1f, across));
        return Aabb{at - half, at + half};
    };
    ProximityGrid grid;
    struct Known {
        Aabb bounds;
        std::uint16_t tag;
    };
    std::map<std::uint32_t, Known> known;
    std::vector<std::uint32_t> freeIds;
    std::uint32_t nextId = 0;
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < 40; ++i) {
            const int what = std::uniform_int_distribution<int>(0, 9)(random);
            if (known.empty() || what < 3) {
                std::uint32_t id = nextId;
                if (!freeIds.empty() && what == 0) {
                    id = freeIds.back();
                    freeIds.pop_back();
                } else {
                    ++nextId;
                }
                const Known k{box(what == 1 ? 12.0f : 1.5f), static_cast<std::uint16_t>(random() & 0xffff)};
                grid.Insert(id, k.bounds, k.tag);
                known[id] = k;
                continue;
            }
            auto it = known.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, known.size() - 1)(random));
            Known& k = it->second;
            if (what == 3) {
                grid.Remove(it->first);
                freeIds.push_back(it->first);
                known.erase(it);
            } else if (what == 4) {
                k.tag = static_cast<std::uint16_t>(random() & 0xffff);
                grid.SetTag(it->first, k.tag);
            } else if (what < 8) {
                const Vector3 step(in(-0.2f, 0.2f), in(-0.2f, 0.2f), in(-0.2f, 0.2f));
                k.bounds = {k.bounds.min + step, k.bounds.max + step};
                grid.Update(it->first, k.bounds);
            } else {
                k.bounds = box(what == 9 ? 12.0f : 1.5f);
                grid.Update(it->first, k.bounds);
            }
        }
        for (int q = 0; q < 20; ++q) {
            const Aabb query = box(q % 5 == 0 ? 40.0f : 3.0f);
            std::map<std::uint32_t, int> met;
            grid.Query(query, [&](std::uint32_t id, std::uint16_t tag) {
                ++met[id];
                ASSERT_TRUE(known.count(id)) << "a collider that left";
                EXPECT_EQ(tag, known[id].tag) << id;
            });
            for (const auto& [id, k] : known) {
                const int times = met.count(id) ? met[id] : 0;
                EXPECT_EQ(times, k.bounds.Overlaps(query) ? 1 : 0) << id;
            }
            // Passing over some by their tags and ids leaves the rest met as before, each once.
            const auto bits = [&] { return static_cast<std::uint16_t>(1u << (random() % 16)); };
            ProximityGrid::Skip skip;
            skip.anyOf = q % 2 ? bits() : 0;
            skip.allOf = q % 3 ? bits() : 0;
            skip.lowOf = q % 4 ? bits() : 0;
            skip.low = static_cast<std::uint32_t>(random() % (nextId + 1));
            skip.self = q % 5 ? static_cast<std::uint32_t>(random() % (nextId + 1)) : 0xffffffffu;
            auto skipped = [&](std::uint32_t id, std::uint16_t tag) {
                return (tag & skip.anyOf) || (tag & skip.allOf) != skip.allOf || ((tag & skip.lowOf) && id <= skip.low) ||
                       id == skip.self;
            };
            met.clear();
            grid.Query(query, skip, [&](std::uint32_t id, std::uint16_t) { ++met[id]; });
            for (const auto& [id, k] : known) {
                const int times = met.count(id) ? met[id] : 0;
                EXPECT_EQ(times, k.bounds.Overlaps(query) && !skipped(id, k.tag) ? 1 : 0) << id;
            }
        }
    }
}

// A sweep meets what its path's box meets, each once, and stops before stretches beyond reach.
TEST(ProximityGridTest, SweepsMeetWhatThePathMeetsOnceNearerFirst) {
    ProximityGrid grid;
    for (std::uint32_t i = 0; i < 40; ++i) {
        const Vector3 at(static_cast<float>(i) * 2.0f, 0, 0.5f * static_cast<float>(i % 3));
        grid.Insert(i, {at - Vector3(0.9f, 0.5f, 0.9f), at + Vector3(0.9f, 0.5f, 0.9f)});
    }
    std::vector<std::uint32_t> met;
    const float reach = 100.0f;
    grid.Sweep({-5, 0, 0}, {1, 0, 0}, 90.0f, 0.2f, reach, [&](std::uint32_t id) { met.push_back(id); });
    std::vector<std::uint32_t> sorted = met;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end()) << "each once";
    EXPECT_EQ(met.size(), 40u);
    // Stretches are about a cell long: nothing met is more than two cells ahead of the farthest
    // met before it.
    std::uint32_t farthest = 0;
    for (std::uint32_t id : met) {
        EXPECT_LE(static_cast<float>(id) * 2.0f, static_cast<float>(farthest) * 2.0f + 8.0f + 2.0f);
        farthest = std::max(farthest, id);
    }
    met.clear();
    const float shortReach = 10.0f;
    grid.Sweep({-5, 0, 0}, {1, 0, 0}, 90.0f, 0.2f, shortReach, [&](std::uint32_t id) { met.push_back(id); });
    EXPECT_LT(met.size(), 40u) << "stretches beyond reach are not scanned";
}

} // namespace
