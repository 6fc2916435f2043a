#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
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

    // What a query may pass over without calling back (the caller would turn it away anyway):
    // colliders whose tag has a bit of `anyOf` or lacks one of `allOf`, those whose tag has a bit
    // of `lowOf` and whose id is `low` or below, and `self`. Told apart four at a time and without
    // a branch: in a crowd, which of its neighbours are triggers or come before it is anyone's guess.
    struct Skip {
        std::uint16_t anyOf = 0;
        std::uint16_t allOf = 0;
        std::uint16_t lowOf = 0;
        std::uint32_t low = 0;
        std::uint32_t self = 0xffffffffu;
    };

    // Calls f(id), or f(id, tag), once for each collider whose box overlaps `bounds` (and that
    // `skip` does not pass over).
    template <class F>
    void Query(const Aabb& bounds, F&& f) { Query(bounds, Skip{}, f); }
    template <class F>
    void Query(const Aabb& bounds, const Skip& skip, F&& f);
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
    struct Item {
        Aabb bounds;
        Range range;
        std::uint16_t tag = 0;
        bool present = false;
        bool wide = false;
        // Two of its cells hash to one bucket: its entries there are taken out in the order a
        // search by id finds them, so that the bucket's order is what it has always been.
        bool sharesBucket = false;
    };
    // A bucket's entries in order, four to a block with each field side by side, so that one
    // compare tests four boxes. An entry is a collider's box, its id and tag, and which of its
    // cells it stands for.
    struct Block {
        Aabb4 bounds;
        std::uint32_t id[4];
        std::uint16_t cell[4];
        std::uint16_t tag[4];
    };
    struct Bucket {
        std::unique_ptr<Block[]> blocks;
        std::uint32_t count = 0;     // entries
        std::uint32_t capacity = 0;  // blocks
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
    Bucket& BucketAt(int x, int z) { return buckets_[BucketIndex(x, z)]; }
    // Each cell of a range with its number in the item's slots (the order the slots were made in).
    template <class F>
    void EachCell(const Range& r, F&& visit) {
        std::uint16_t k = 0;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z, ++k) visit(BucketAt(x, z), k);
    }
    static Block& BlockOf(Bucket& bucket, std::uint32_t slot) { return bucket.blocks[slot / 4]; }
    void Push(Bucket& bucket, const Aabb& bounds, std::uint32_t id, std::uint16_t cell, std::uint16_t tag);
    void Link(std::uint32_t id);
    void Unlink(std::uint32_t id);
    // Takes out the entry at `slot` of a bucket; the last entry takes its place.
    void TakeOut(Bucket& bucket, std::uint32_t slot);
    template <class F>
    static void Call(F& f, const std::uint32_t id, const std::uint16_t tag) {
        if constexpr (std::is_invocable_v<F&, std::uint32_t, std::uint16_t>) f(id, tag);
        else f(id);
    }
    void NextStamp() {
        if (++stamp_ == 0) {
            std::fill(stamps_.begin(), stamps_.end(), 0u);
            stamp_ = 1;
        }
    }
    // Whether this query has met the collider already (a collider in several cells, or in one
    // bucket twice), and from now on it has.
    bool Met(std::uint32_t id) {
        const bool met = stamps_[id] == stamp_;
        stamps_[id] = stamp_;
        return met;
    }
    // The lanes of a block `skip` lets through; one collider.
    static unsigned Kept(const Block& b, const Skip& skip);
    static bool Passed(std::uint32_t id, std::uint16_t tag, const Skip& skip) {
        return (tag & skip.anyOf) || (tag & skip.allOf) != skip.allOf || ((tag & skip.lowOf) && id <= skip.low) ||
               id == skip.self;
    }
    // Visits what overlaps `bounds` in its cells, in bucket order. A bucket's entries that overlap
    // are first written down without a branch (each is written, and the count moves on only for
    // those kept), then visited: how many of a block's four overlap, and which, is what a dense
    // crowd makes impossible to predict.
    template <class F>
    void Scan(const Aabb& bounds, const Range& r, const Skip& skip, F& f) {
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z) {
                Bucket& bucket = BucketAt(x, z);
                std::uint32_t n = 0;
                for (std::uint32_t first = 0; first < bucket.count; first += 4) {
                    const Block& b = bucket.blocks[first / 4];
                    const unsigned kept = OverlapMask(b.bounds, bounds, std::min(4u, bucket.count - first)) & Kept(b, skip);
                    for (unsigned lane = 0; lane < 4; ++lane) {
                        found_[n] = {b.id[lane], b.tag[lane]};
                        n += (kept >> lane) & 1u;
                    }
                }
                for (std::uint32_t i = 0; i < n; ++i)
                    if (!Met(found_[i].id)) Call(f, found_[i].id, found_[i].tag);
            }
    }

    float cellSize_;
    float inverseCell_;
    std::vector<Item> items_;
    std::vector<Slots> slots_;
    std::vector<std::uint32_t> stamps_;  // the query that last met each collider
    // A bucket's entries a scan keeps, as many as the fullest bucket holds and a block more.
    struct Found {
        std::uint32_t id;
        std::uint16_t tag;
    };
    std::vector<Found> found_;
    std::vector<Bucket> buckets_;
    std::vector<std::uint32_t> wide_;
    std::uint32_t stamp_ = 0;
};

template <class F>
void ProximityGrid::Query(const Aabb& bounds, const Skip& skip, F&& f) {
    NextStamp();
    auto visit = [&](std::uint32_t id) {
        if (Met(id)) return;
        const Item& item = items_[id];
        if (item.bounds.Overlaps(bounds) && !Passed(id, item.tag, skip)) Call(f, id, item.tag);
    };
    for (std::uint32_t id : wide_) visit(id);
    const Range r = RangeOf(bounds);
    if ((r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1) > 64) {
        // A query wider than the table is faster as a walk over everything.
        for (std::uint32_t id = 0; id < items_.size(); ++id)
            if (items_[id].present) visit(id);
        return;
    }
    Scan(bounds, r, skip, f);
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
        const Item& item = items_[id];
        if (!item.bounds.Overlaps(whole)) continue;
        stamps_[id] = stamp_;
        Call(f, id, item.tag);
    }
    // Stretches about one cell across each: a collider first met in a stretch is hit no nearer
    // than where the stretch begins.
    const float across = std::max(std::fabs(dir.x), std::fabs(dir.z));
    const float step = across > 1e-3f ? cellSize_ / across : length;
    for (float t = 0.0f; t < length && t <= reach; t += step) {
        const Aabb stretch = box(t, std::min(t + step, length));
        Scan(stretch, RangeOf(stretch), Skip{}, f);
    }
}

} // namespace engine::physics
