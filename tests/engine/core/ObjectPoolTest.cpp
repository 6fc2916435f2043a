#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/ObjectPool.h"
#include "engine/scene/World.h"

namespace {

// The way a ring emitter pools its rings: clones of one object, switched off while parked.
TEST(ObjectPoolTest, CapacityAndMaxIdleAreHonouredAndReleasedObjectsComeBackReset) {
    engine::Debug::SetConsole(false);
    engine::World world;
    int made = 0, destroyed = 0;
    engine::ObjectPool<engine::Handle<engine::GameObject>> pool({
        .create = [&] { ++made; return engine::Handle<engine::GameObject>(&world.CreateGameObject("Ring")); },
        .onGet = [](auto& h) { h->SetActive(true); },
        .onRelease = [](auto& h) { h->SetActive(false); },
        .onDestroy = [&](auto& h) { ++destroyed; engine::Destroy(h); },
        .isValid = [](const auto& h) { return static_cast<bool>(h); },
        .collectionCheck = false,
        .defaultCapacity = 50,
        .maxSize = 2,
    });
    EXPECT_GE(pool.capacity(), 50u);
    EXPECT_EQ(made, 0) << "capacity reserves room, it makes nothing";

    std::vector<engine::Handle<engine::GameObject>> out;
    for (int i = 0; i < 3; ++i) out.push_back(pool.Get());
    EXPECT_EQ(made, 3);
    out[0]->transform().SetPosition({5, 5, 5});
    for (auto& h : out) pool.Release(h);
    EXPECT_EQ(pool.CountInactive(), 2u) << "at most maxSize wait";
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(out[0]->activeSelf());

    auto again = pool.Get();
    EXPECT_EQ(again, out[1]) << "the last one parked comes back first";
    EXPECT_TRUE(again->activeSelf());
    EXPECT_EQ(made, 3);

    engine::Destroy(out[0]);  // an idle one destroyed elsewhere is skipped, not handed out
    world.Step(1 / 60.f);
    auto third = pool.Get();
    EXPECT_TRUE(third);
    EXPECT_EQ(pool.CountActive(), 2u);
    pool.Clear();
    EXPECT_EQ(pool.CountInactive(), 0u);
}

// An owner whose items can be handed back from two places: the second release of an idle item
// is ignored, so the item is never handed out twice at once.
TEST(ObjectPoolTest, ASecondReleaseOfAnIdleItemIsIgnoredWhenAsked) {
    int made = 0;
    engine::ObjectPool<int>::Settings settings;
    settings.create = [&] { return ++made; };
    settings.ignoreIdleRelease = true;
    engine::ObjectPool<int> pool(settings);
    const int a = pool.Get();
    pool.Release(a);
    pool.Release(a);
    EXPECT_EQ(pool.CountInactive(), 1u);
    EXPECT_TRUE(pool.IsIdle(a));
    const int first = pool.Get(), second = pool.Get();
    EXPECT_NE(first, second) << "one item, handed out once";
    EXPECT_EQ(pool.CountActive(), 2u);
}

} // namespace
