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
    void Begin();
    // A pair touching now; repeats within a step count once.
    void Touch(std::uint32_t serialA, std::uint32_t idA, std::uint32_t serialB, std::uint32_t idB, bool trigger);
    // The pairs that began and ended since the last Finish, in serial order (exits first). An
    // ended pair is reported only if `present(serial, id)` says both are still in the world.
    template <class Present>
    void Finish(Present present, std::vector<Change>& changes);

    // Pairs touching at the last Finish (which keeps them as the step to compare the next with).
    std::size_t Count() const { return previous_.size(); }

private:
    class Set {
    public:
        // True when newly added.
        bool Insert(std::uint64_t key);
        bool Contains(std::uint64_t key) const;
        void Clear();
        void Reserve(std::size_t count);

    private:
        std::vector<std::uint64_t> slots_;  // 0: empty (serials start at 1, so no key is 0)
        std::size_t used_ = 0;
    };
    static std::uint64_t Key(const Pair& p) { return (std::uint64_t(p.a) << 32) | p.b; }
    void Sort(std::vector<Change>& changes, std::size_t from) const;

    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    Set currentSet_;
    Set previousSet_;
};

template <class Present>
void ContactPairs::Finish(Present present, std::vector<Change>& changes) {
    const std::size_t first = changes.size();
    for (const Pair& p : previous_)
        if (!currentSet_.Contains(Key(p)) && present(p.a, p.idA) && present(p.b, p.idB)) changes.push_back({p, false});
    const std::size_t enters = changes.size();
    for (const Pair& p : current_)
        if (!previousSet_.Contains(Key(p))) changes.push_back({p, true});
    Sort(changes, first);
    Sort(changes, enters);
    previous_.swap(current_);
    std::swap(previousSet_, currentSet_);
}

} // namespace engine::physics
