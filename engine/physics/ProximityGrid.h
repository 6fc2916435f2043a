#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/physics/Geometry.h"

namespace engine::physics {

// Colliders by where they are, for the questions asked many times a frame about a small region
// (what a mover may meet, what overlaps a sphere). A flat grid over x and z, hashed into a fixed
// table of buckets; a collider wider than a few cells sits in one list that every query reads.
// Bullet's tree answers the same, but walks a thousand nodes to do it.
class ProximityGrid {
public:
    explicit ProximityGrid(float cellSize = 4.0f);

    // Ids are small and dense (the server's collider ids). A tag is the owner's: a few bits it
    // reads beside the id while scanning, so that it can pass over a candidate without looking
    // the collider up.
    void Insert(std::uint32_t id, const Aabb& bounds, std::uint16_t tag = 0);
    void Update(std::uint32_t id, const Aabb& bounds);
    void SetTag(std::uint32_t id, std::uint16_t tag);
    void Remove(std::uint32_t id);
    bool Contains(std::uint32_t id) const { return id < items_.size() && items_[id].present; }

    // Calls f(id), or f(id, tag), once for each collider whose box overlaps `bounds`.
    template <class F>
    void Query(const Aabb& bounds, F&& f);
    // Calls f(id) (or f(id, tag)) once for each collider whose box the path meets (from `origin`
    // along the unit `dir` for `length`, fattened by `radius`), nearer stretches of the path
    // first, and stops before a stretch that begins beyond `reach` (which f may shorten as it
    // finds hits).
    template <class F>
    void Sweep(const Vector3& origin, const Vector3& dir, float length, float radius, const float& reach, F&& f);

private:
    // A collider spans at most this many cells along either axis before it counts as wide.
    static constexpr int kSpan = 4;
    struct Range {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const Range&) const = default;
    };
    // A bucket holds each collider's box beside its id, so a scan reads one flat array; `cell`
    // says which of its collider's cells the entry stands for.
    struct Entry {
        Aabb bounds;
        std::uint32_t id;
        std::uint16_t cell;
        std::uint16_t tag;
    };
    struct Item {
        Aabb bounds;
        Range range;
        std::uint32_t stamp = 0;
        std::uint16_t tag = 0;
        bool present = false;
        bool wide = false;
        // Two of its cells hash to one bucket: its entries there are taken out in the order a
        // search by id finds them, so that the bucket's order is what it has always been.
        bool sharesBucket = false;
    };
    // Where each of an item's entries stands in its cell's bucket (cell k of a range w cells
    // across z: x0 + k / w, z0 + k % w), so that moving an item within its cells or taking it out
    // searches no bucket. Apart from the items, which every scan reads.
    using Slots = std::array<std::uint32_t, kSpan * kSpan>;
    Range RangeOf(const Aabb& b) const;
    std::uint32_t BucketIndex(int x, int z) const {
        const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
        return h & static_cast<std::uint32_t>(buckets_.size() - 1);
    }
    std::vector<Entry>& Bucket(int x, int z) { return buckets_[BucketIndex(x, z)]; }
    void Link(std::uint32_t id);
    void Unlink(std::uint32_t id);
    // Takes out the entry at `slot` of a bucket; the last entry takes its place.
    void TakeOut(std::vector<Entry>& bucket, std::uint32_t slot);

    template <class F>
    static void Call(F& f, const std::uint32_t id, const std::uint16_t tag) {
        if constexpr (std::is_invocable_v<F&, std::uint32_t, std::uint16_t>) f(id, tag);
        else f(id);
    }
    void NextStamp() {
        if (++stamp_ == 0) {
            for (Item& item : items_) item.stamp = 0;
            stamp_ = 1;
        }
    }
    template <class F>
    void Scan(const Aabb& bounds, F& f) {
        const Range r = RangeOf(bounds);
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z)
                for (const Entry& e : Bucket(x, z)) {
                    if (!e.bounds.Overlaps(bounds)) continue;
                    Item& item = items_[e.id];
                    if (item.stamp == stamp_) continue;
                    item.stamp = stamp_;
                    Call(f, e.id, e.tag);
                }
    }

    float cellSize_;
    float inverseCell_;
    std::vector<Item> items_;
    std::vector<Slots> slots_;
    std::vector<std::vector<Entry>> buckets_;
    std::vector<std::uint32_t> wide_;
    std::uint32_t stamp_ = 0;
};

template <class F>
void ProximityGrid::Query(const Aabb& bounds, F&& f) {
    NextStamp();
    auto visit = [&](std::uint32_t id) {
        Item& item = items_[id];
        if (item.stamp == stamp_) return;
        item.stamp = stamp_;
        if (item.bounds.Overlaps(bounds)) Call(f, id, item.tag);
    };
    for (std::uint32_t id : wide_) visit(id);
    const Range r = RangeOf(bounds);
    if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > 64) {
        // A query wider than the table is faster as a walk over everything.
        for (std::uint32_t id = 0; id < items_.size(); ++id)
            if (items_[id].present) visit(id);
        return;
    }
    Scan(bounds, f);
}

template <class F>
void ProximityGrid::Sweep(const Vector3& origin, const Vector3& dir, float length, float radius, const float& reach, F&& f) {
    NextStamp();
    const Vector3 grow(radius + 1e-4f, radius + 1e-4f, radius + 1e-4f);
    auto box = [&](float from, float to) {
        const Vector3 a = origin + dir * from;
        const Vector3 b = origin + dir * to;
        return Aabb{Smaller(a, b) - grow, Larger(a, b) + grow};
    };
    const Aabb whole = box(0.0f, length);
    for (std::uint32_t id : wide_) {
        Item& item = items_[id];
        if (!item.bounds.Overlaps(whole)) continue;
        item.stamp = stamp_;
        Call(f, id, item.tag);
    }
    // Stretches about one cell across each: a collider first met in a stretch is hit no nearer
    // than where the stretch begins.
    const float across = std::max(std::fabs(dir.x), std::fabs(dir.z));
    const float step = across > 1e-3f ? cellSize_ / across : length;
    for (float t = 0.0f; t < length && t <= reach; t += step) Scan(box(t, std::min(t + step, length)), f);
}

} // namespace engine::physics
