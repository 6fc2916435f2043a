#pragma once
#include <cstdint>
#include <vector>

namespace engine::physics {

// Which pairs of colliders touch, step after step, and what changed. A collider is named by its
// serial: a number given each time it joins the world and never reused, so a collider that left
// and came back is a new party and its old pairs end without a word.
class ContactPairs {
public:
    struct Pair {
        std::uint32_t a = 0;  // serials, a < b
        std::uint32_t b = 0;
        std::uint32_t idA = 0;  // the caller's names for them, handed back with changes
        std::uint32_t idB = 0;
        bool trigger = false;
    };
    struct Change {
        Pair pair;
        bool enter = false;
    };

    // Starts collecting the pairs touching in this step.
    void Begin() { ++step_; }
    // A pair touching now; repeats within a step count once.
    void Touch(std::uint32_t serialA, std::uint32_t idA, std::uint32_t serialB, std::uint32_t idB, bool trigger);
    // The pairs that began and ended since the last Finish, in serial order (exits first). An
    // ended pair is reported only if `present(serial, id)` says both are still in the world.
    template <class Present>
    void Finish(Present present, std::vector<Change>& changes);

    // Pairs touching at the last Finish.
    std::size_t Count() const { return touching_; }

private:
    // Every pair touching at the last Finish or since: one record each, kept from step to step,
    // so that a pair that goes on touching costs one look-up a step.
    struct Record {
        Pair pair;
        std::uint64_t first = 0;  // the step it began touching in
        std::uint64_t last = 0;   // the last step it touched in
    };
    // Open addressing by key, linear probing; entry + 1 names a record, 0 an empty slot.
    struct Slot {
        std::uint64_t key = 0;
        std::uint32_t entry = 0;
    };
    static std::uint64_t Key(const Pair& p) { return (std::uint64_t(p.a) << 32) | p.b; }
    std::size_t Find(std::uint64_t key) const;  // its slot, or the empty slot where it would go
    void Grow();
    // Takes out record i; the last record takes its place.
    void Drop(std::uint32_t i);
    void Sort(std::vector<Change>& changes, std::size_t from) const;

    std::vector<Record> records_;
    std::vector<Slot> slots_;
    std::uint64_t step_ = 0;
    std::size_t touching_ = 0;
};

template <class Present>
void ContactPairs::Finish(Present present, std::vector<Change>& changes) {
    const std::size_t first = changes.size();
    for (std::uint32_t i = 0; i < records_.size();) {
        const Record& r = records_[i];
        if (r.last == step_) {
            ++i;
            continue;
        }
        if (present(r.pair.a, r.pair.idA) && present(r.pair.b, r.pair.idB)) changes.push_back({r.pair, false});
        Drop(i);
    }
    const std::size_t enters = changes.size();
    for (const Record& r : records_)
        if (r.first == step_) changes.push_back({r.pair, true});
    Sort(changes, first);
    Sort(changes, enters);
    touching_ = records_.size();
}

} // namespace engine::physics
