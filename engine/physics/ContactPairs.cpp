/*
 * Collects the pairs touching in one step so that Finish can compare them with the step before. A
 * step runs Begin, then Touch for each contact, then Finish, which swaps current and previous. The
 * hash sets answer membership; the vectors hold the pairs themselves.
 */
#include "engine/physics/ContactPairs.h"

#include <algorithm>

namespace engine::physics {

namespace {
// Serial a fills the key's high half, so without mixing the masked low bits would depend on b
// alone.
std::size_t Hash(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdull;
    key ^= key >> 33;
    return static_cast<std::size_t>(key);
}
} // namespace

bool ContactPairs::Set::Insert(std::uint64_t key) {
    // At most half full, so a probe always meets an empty slot; with 64 slots the 33rd key doubles
    // them.
    if ((used_ + 1) * 2 > slots_.size()) {
        std::vector<std::uint64_t> old;
        old.swap(slots_);
        slots_.assign(std::max<std::size_t>(64, old.size() * 2), 0);
        used_ = 0;
        for (std::uint64_t k : old)
            if (k) Insert(k);
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i] == key) return false;
        if (slots_[i] == 0) {
            slots_[i] = key;
            ++used_;
            return true;
        }
    }
}

bool ContactPairs::Set::Contains(std::uint64_t key) const {
    if (slots_.empty()) return false;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
        if (slots_[i] == key) return true;
        if (slots_[i] == 0) return false;
    }
}

void ContactPairs::Set::Clear() {
    if (used_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), 0);
    used_ = 0;
}

void ContactPairs::Begin() {
    current_.clear();
    currentSet_.Clear();
}

void ContactPairs::Touch(std::uint32_t serialA, std::uint32_t idA, std::uint32_t serialB, std::uint32_t idB,
                         bool trigger) {
    if (serialA == serialB) return;
    // Serials 7 and 3 are stored as 3 and 7, ids swapped with them, so either order gives one key.
    const Pair p = serialA < serialB ? Pair{serialA, serialB, idA, idB, trigger} : Pair{serialB, serialA, idB, idA, trigger};
    if (currentSet_.Insert(Key(p))) current_.push_back(p);
}

// The pair cache hands pairs over in hash order; callbacks go out in the order colliders joined.
void ContactPairs::Sort(std::vector<Change>& changes, std::size_t from) const {
    auto begin = changes.begin() + static_cast<std::ptrdiff_t>(from);
    // Sorts only the run sharing one enter flag, so exits stay ahead of enters.
    auto end = begin;
    while (end != changes.end() && end->enter == begin->enter) ++end;
    std::sort(begin, end, [](const Change& x, const Change& y) { return Key(x.pair) < Key(y.pair); });
}

} // namespace engine::physics
