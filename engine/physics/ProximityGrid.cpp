#include "engine/physics/ProximityGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::physics {

#if !defined(__SSE2__)
namespace {
// The floor without a call into the maths library (the baseline instruction set has no rounding
// instruction, and every move and query asks for four of these); NaN counts as cell 0.
int Cell(float coordinate, float inverse) {
    const float c = coordinate * inverse;
    if (!(c >= -1e6f)) return c == c ? -1000000 : 0;
    if (c > 1e6f) return 1000000;
    const int truncated = static_cast<int>(c);
    return truncated - (static_cast<float>(truncated) > c ? 1 : 0);
}
} // namespace
#endif

ProximityGrid::ProximityGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize), buckets_(16384) {}

ProximityGrid::Range ProximityGrid::RangeOf(const Aabb& b) const {
#if defined(__SSE2__)
    // The four floors at once: clamped to a million cells either way, NaN to cell 0, truncated,
    // then one less where truncating went up.
    const __m128 c = _mm_mul_ps(_mm_set_ps(b.max.z, b.max.x, b.min.z, b.min.x), _mm_set1_ps(inverseCell_));
    const __m128 nan = _mm_cmpunord_ps(c, c);
    const __m128 clamped = _mm_andnot_ps(nan, _mm_min_ps(_mm_max_ps(c, _mm_set1_ps(-1e6f)), _mm_set1_ps(1e6f)));
    const __m128i truncated = _mm_cvttps_epi32(clamped);
    const __m128i up = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), clamped));
    Range r;
    static_assert(sizeof(Range) == 4 * sizeof(int));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&r), _mm_add_epi32(truncated, up));
    return r;
#else
    return {Cell(b.min.x, inverseCell_), Cell(b.min.z, inverseCell_), Cell(b.max.x, inverseCell_), Cell(b.max.z, inverseCell_)};
#endif
}

void ProximityGrid::Link(std::uint32_t id) {
    Item& item = items_[id];
    const Range& r = item.range;
    item.wide = r.x1 - r.x0 >= kSpan || r.z1 - r.z0 >= kSpan;
    item.sharesBucket = false;
    if (item.wide) {
        wide_.push_back(id);
        return;
    }
    Slots& slots = slots_[id];
    std::uint16_t k = 0;
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z, ++k) {
            const std::uint32_t index = BucketIndex(x, z);
            std::vector<Entry>& bucket = buckets_[index];
            // A bucket whose last entry is this item's already holds another of its cells.
            if (!bucket.empty() && bucket.back().id == id) item.sharesBucket = true;
            slots[k] = static_cast<std::uint32_t>(bucket.size());
            bucket.push_back({item.bounds, id, k, item.tag});
        }
}

void ProximityGrid::TakeOut(std::vector<Entry>& bucket, std::uint32_t slot) {
    const Entry& last = bucket.back();
    if (slot + 1 != bucket.size()) {
        slots_[last.id][last.cell] = slot;
        bucket[slot] = last;
    }
    bucket.pop_back();
}

void ProximityGrid::Unlink(std::uint32_t id) {
    Item& item = items_[id];
    if (item.wide) {
        auto it = std::find(wide_.begin(), wide_.end(), id);
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    const Range& r = item.range;
    const Slots& slots = slots_[id];
    std::uint16_t k = 0;
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z, ++k) {
            std::vector<Entry>& bucket = Bucket(x, z);
            if (!item.sharesBucket) {
                TakeOut(bucket, slots[k]);
                continue;
            }
            const auto it = std::find_if(bucket.begin(), bucket.end(), [id](const Entry& e) { return e.id == id; });
            TakeOut(bucket, static_cast<std::uint32_t>(it - bucket.begin()));
        }
}

void ProximityGrid::Insert(std::uint32_t id, const Aabb& bounds, std::uint16_t tag) {
    if (id >= items_.size()) {
        items_.resize(id + 1);
        slots_.resize(id + 1);
    }
    Item& item = items_[id];
    item.bounds = bounds;
    item.range = RangeOf(bounds);
    item.tag = tag;
    item.present = true;
    Link(id);
}

void ProximityGrid::Update(std::uint32_t id, const Aabb& bounds) {
    Item& item = items_[id];
    const Aabb& was = item.bounds;
    // A mover pressed still against a crowd is placed again where it stood.
    if (was.min.x == bounds.min.x && was.min.y == bounds.min.y && was.min.z == bounds.min.z && was.max.x == bounds.max.x &&
        was.max.y == bounds.max.y && was.max.z == bounds.max.z)
        return;
    item.bounds = bounds;
    const Range r = RangeOf(bounds);
    if (r == item.range) {
        if (item.wide) return;
        const Slots& slots = slots_[id];
        std::uint16_t k = 0;
        for (int x = r.x0; x <= r.x1; ++x)
            for (int z = r.z0; z <= r.z1; ++z, ++k) Bucket(x, z)[slots[k]].bounds = bounds;
        return;
    }
    Unlink(id);
    item.range = r;
    Link(id);
}

void ProximityGrid::SetTag(std::uint32_t id, std::uint16_t tag) {
    Item& item = items_[id];
    if (item.tag == tag) return;
    item.tag = tag;
    if (item.wide) return;
    const Range& r = item.range;
    const Slots& slots = slots_[id];
    std::uint16_t k = 0;
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z, ++k) Bucket(x, z)[slots[k]].tag = tag;
}

void ProximityGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Unlink(id);
    items_[id] = Item{};
}

} // namespace engine::physics
