/*
 * Keeps boxes in a hashed grid over x and z as they are added, moved, retagged and taken out.
 * Insert stores the box, its cell range and its tag in items_, then Link writes one entry for each
 * covered cell into that cell's bucket, or puts the id in wide_ when the range is too long. slots_
 * records where each entry landed, so Update and SetTag write in place, and TakeOut has to correct
 * it whenever it moves an entry. Unlink finds the buckets through the range stored in the item, so
 * it must run before that range is replaced.
 */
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
    // The negated comparison also catches NaN, and c == c then tells a very negative value from
    // NaN. Both clamps keep the cast below within what an int can hold.
    if (!(c >= -1e6f)) return c == c ? -1000000 : 0;
    if (c > 1e6f) return 1000000;
    const int truncated = static_cast<int>(c);
    // The cast rounds toward zero, so negative fractions come out one too high: -0.3 truncates to
    // 0, which is greater than -0.3, and the result is cell -1. -2.0 stays at -2.
    return truncated - (static_cast<float>(truncated) > c ? 1 : 0);
}
} // namespace
#endif

// The bucket count must stay a power of two, because BucketIndex masks the hash with size - 1.
ProximityGrid::ProximityGrid(float cellSize) : cellSize_(cellSize), inverseCell_(1.0f / cellSize), buckets_(16384) {}

// Bit i of the result is set when lane i is not passed over, matching !Passed lane by lane.
// Unfilled lanes are tested too; Scan hands the number of live lanes to OverlapMask and ands the
// two masks.
unsigned ProximityGrid::Kept(const Block& b, const Skip& skip) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ids = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.id));
    // Tags are widened from 16 to 32 bits so that each lines up with its id's lane.
    const __m128i tags = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b.tag)), zero);
    const __m128i anyOf = _mm_set1_epi32(skip.anyOf);
    const __m128i allOf = _mm_set1_epi32(skip.allOf);
    const __m128i lowOf = _mm_set1_epi32(skip.lowOf);
    // Unsigned order by the signed compare, both sides' top bits flipped.
    const __m128i flip = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i above = _mm_cmpgt_epi32(_mm_xor_si128(ids, flip),
                                          _mm_xor_si128(_mm_set1_epi32(static_cast<int>(skip.low)), flip));
    __m128i kept = _mm_cmpeq_epi32(_mm_and_si128(tags, anyOf), zero);
    kept = _mm_and_si128(kept, _mm_cmpeq_epi32(_mm_and_si128(tags, allOf), allOf));
    kept = _mm_and_si128(kept, _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(tags, lowOf), zero), above));
    kept = _mm_andnot_si128(_mm_cmpeq_epi32(ids, _mm_set1_epi32(static_cast<int>(skip.self))), kept);
    return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(kept)));
#else
    unsigned kept = 0;
    for (unsigned lane = 0; lane < 4; ++lane) kept |= static_cast<unsigned>(!Passed(b.id[lane], b.tag[lane], skip)) << lane;
    return kept;
#endif
}

ProximityGrid::Range ProximityGrid::RangeOf(const Aabb& b) const {
#if defined(__SSE2__)
    // The four floors at once: clamped to a million cells either way, NaN to cell 0, truncated,
    // then one less where truncating went up.
    const __m128 c = _mm_mul_ps(_mm_set_ps(b.max.z, b.max.x, b.min.z, b.min.x), _mm_set1_ps(inverseCell_));
    const __m128 nan = _mm_cmpunord_ps(c, c);
    const __m128 clamped = _mm_andnot_ps(nan, _mm_min_ps(_mm_max_ps(c, _mm_set1_ps(-1e6f)), _mm_set1_ps(1e6f)));
    const __m128i truncated = _mm_cvttps_epi32(clamped);
    // A true comparison is all ones, which is -1 as an integer, so adding it below takes one off.
    const __m128i up = _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(truncated), clamped));
    Range r;
    static_assert(sizeof(Range) == 4 * sizeof(int));
    // _mm_set_ps names the highest lane first, so the stored order is min x, min z, max x, max z,
    // as Range declares its fields.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&r), _mm_add_epi32(truncated, up));
    return r;
#else
    return {Cell(b.min.x, inverseCell_), Cell(b.min.z, inverseCell_), Cell(b.max.x, inverseCell_), Cell(b.max.z, inverseCell_)};
#endif
}

void ProximityGrid::Push(Bucket& bucket, const Aabb& bounds, std::uint32_t id, std::uint16_t cell, std::uint16_t tag) {
    // Capacity counts blocks and count counts entries: with one block the fifth entry finds 4 == 4
    // and the bucket grows to two blocks.
    if (bucket.count == bucket.capacity * 4) {
        const std::uint32_t capacity = std::max<std::uint32_t>(1, bucket.capacity * 2);
        auto blocks = std::make_unique<Block[]>(capacity);
        std::copy(bucket.blocks.get(), bucket.blocks.get() + bucket.capacity, blocks.get());
        bucket.blocks = std::move(blocks);
        bucket.capacity = capacity;
    }
    const std::uint32_t slot = bucket.count++;
    // Scan writes each lane to found_ before deciding whether to keep it, so the buffer must reach
    // past the fullest bucket.
    if (found_.size() < bucket.count + 4) found_.resize(bucket.count + 4);
    Block& b = BlockOf(bucket, slot);
    const int lane = static_cast<int>(slot % 4);
    b.bounds.Set(lane, bounds);
    b.id[lane] = id;
    b.cell[lane] = cell;
    b.tag[lane] = tag;
}

void ProximityGrid::Link(std::uint32_t id) {
    Item& item = items_[id];
    const Range& r = item.range;
    // A difference of 3 is four cells, the most that Slots can number per axis; cells 2 to 6
    // differ by 4 and make the item wide.
    item.wide = r.x1 - r.x0 >= kSpan || r.z1 - r.z0 >= kSpan;
    item.sharesBucket = false;
    if (item.wide) {
        wide_.push_back(id);
        return;
    }
    Slots& slots = slots_[id];
    EachCell(r, [&](Bucket& bucket, std::uint16_t k) {
        // A bucket whose last entry is this item's already holds another of its cells.
        if (bucket.count > 0) {
            const std::uint32_t last = bucket.count - 1;
            if (BlockOf(bucket, last).id[last % 4] == id) item.sharesBucket = true;
        }
        slots[k] = bucket.count;
        Push(bucket, item.bounds, id, k, item.tag);
    });
}

void ProximityGrid::TakeOut(Bucket& bucket, std::uint32_t slot) {
    const std::uint32_t last = bucket.count - 1;
    if (slot != last) {
        const Block& from = BlockOf(bucket, last);
        const int f = static_cast<int>(last % 4);
        Block& to = BlockOf(bucket, slot);
        const int t = static_cast<int>(slot % 4);
        to.bounds.Copy(t, from.bounds, f);
        to.id[t] = from.id[f];
        to.cell[t] = from.cell[f];
        to.tag[t] = from.tag[f];
        // The moved entry may belong to another item, whose recorded slot would otherwise point
        // past the end or at a stranger's entry.
        slots_[to.id[t]][to.cell[t]] = slot;
    }
    bucket.count = last;
}

void ProximityGrid::Unlink(std::uint32_t id) {
    Item& item = items_[id];
    if (item.wide) {
        auto it = std::find(wide_.begin(), wide_.end(), id);
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    const Slots& slots = slots_[id];
    EachCell(item.range, [&](Bucket& bucket, std::uint16_t k) {
        if (!item.sharesBucket) {
            TakeOut(bucket, slots[k]);
            return;
        }
        // Takes the first entry with this id, whichever of its cells that stands for. Each visit
        // to a shared bucket removes one, so none is left after the last; the search relies on one
        // being there.
        std::uint32_t slot = 0;
        while (BlockOf(bucket, slot).id[slot % 4] != id) ++slot;
        TakeOut(bucket, slot);
    });
}

// The id must not be in the grid already, since Link only adds entries; a box that moves goes
// through Update.
void ProximityGrid::Insert(std::uint32_t id, const Aabb& bounds, std::uint16_t tag) {
    if (id >= items_.size()) {
        items_.resize(id + 1);
        slots_.resize(id + 1);
        stamps_.resize(id + 1);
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
        EachCell(r, [&](Bucket& bucket, std::uint16_t k) { BlockOf(bucket, slots[k]).bounds.Set(static_cast<int>(slots[k] % 4), bounds); });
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
    const Slots& slots = slots_[id];
    EachCell(item.range, [&](Bucket& bucket, std::uint16_t k) { BlockOf(bucket, slots[k]).tag[slots[k] % 4] = tag; });
}

void ProximityGrid::Remove(std::uint32_t id) {
    if (!Contains(id)) return;
    Unlink(id);
    // The default item has present false and an empty range, and the id can be inserted again.
    items_[id] = Item{};
}

} // namespace engine::physics
