/*
 * Keeps one record per touching pair of colliders, found through a hash table that stores each
 * record's index plus one. Touch adds a pair or refreshes its step number, and Finish later drops
 * the records whose number is stale. Records stay packed, so slots and records must be changed
 * together.
 */
#include "engine/physics/ContactPairs.h"

#include <algorithm>

namespace engine::physics {

namespace {
std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}
} // namespace

std::size_t ContactPairs::Find(std::uint64_t key) const {
    // The mask needs a power-of-two size; probing ends because Touch keeps at least half the slots
    // empty.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask)
        if (slots_[i].entry == 0 || slots_[i].key == key) return i;
}

void ContactPairs::Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    for (const Slot& s : old)
        if (s.entry != 0) slots_[Find(s.key)] = s;
}

void ContactPairs::Touch(std::uint32_t serialA, std::uint32_t idA, std::uint32_t serialB, std::uint32_t idB,
                         bool trigger) {
    if (serialA == serialB) return;
    // Serials 7 and 3 become a = 3, b = 7, ids swapped alike, so either order gives one key.
    const Pair p = serialA < serialB ? Pair{serialA, serialB, idA, idB, trigger} : Pair{serialB, serialA, idB, idA, trigger};
    // Growing comes before the look-up because it moves slots; the 33rd record turns 64 slots into
    // 128.
    if ((records_.size() + 1) * 2 > slots_.size()) Grow();
    const std::uint64_t key = Key(p);
    Slot& s = slots_[Find(key)];
    if (s.entry != 0) {
        records_[s.entry - 1].last = step_;
        return;
    }
    records_.push_back({p, step_, step_});
    s = {key, static_cast<std::uint32_t>(records_.size())};
}

void ContactPairs::Drop(std::uint32_t i) {
    const std::size_t mask = slots_.size() - 1;
    // Empties the record's slot and shifts back the ones after it that would no longer be found.
    std::size_t hole = Find(Key(records_[i].pair));
    for (std::size_t j = (hole + 1) & mask; slots_[j].entry != 0; j = (j + 1) & mask) {
        const std::size_t home = Hash(slots_[j].key) & mask;
        // Slot j stays when its home lies cyclically in (hole, j].
        if (hole < j ? (home > hole && home <= j) : (home > hole || home <= j)) continue;
        // With 64 slots, hole 63 and j 0, an entry of home 63 moves; one of home 0 stays.
        slots_[hole] = slots_[j];
        hole = j;
    }
    slots_[hole] = Slot{};
    const std::uint32_t last = static_cast<std::uint32_t>(records_.size() - 1);
    if (i != last) {
        records_[i] = records_[last];
        // The moved record's slot must follow it to its new index.
        slots_[Find(Key(records_[i].pair))].entry = i + 1;
    }
    records_.pop_back();
}

// Records are kept in no order; callbacks go out in the order colliders joined.
void ContactPairs::Sort(std::vector<Change>& changes, std::size_t from) const {
    auto begin = changes.begin() + static_cast<std::ptrdiff_t>(from);
    // Stops where enter flips, so exits stay ahead of enters.
    auto end = begin;
    while (end != changes.end() && end->enter == begin->enter) ++end;
    std::sort(begin, end, [](const Change& x, const Change& y) { return Key(x.pair) < Key(y.pair); });
}

} // namespace engine::physics
