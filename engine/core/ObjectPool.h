#pragma once
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Reuses objects that are costly to make (cloned templates). The callbacks say what an item
// is: `create` makes a new one, `onGet` readies one taken from the pool, `onRelease` parks one
// given back, `onDestroy` ends one the pool will not keep. Idle items wait in the pool, most
// recently released first; at most `maxSize` wait, and an item released beyond that is destroyed
// at once. `defaultCapacity` only reserves room for that many idle items up front.
// With `collectionCheck`, releasing an item that is already idle is a programmer's mistake
// (asserted); with `ignoreIdleRelease` it does nothing, for owners whose items may be given back
// from more than one place; with neither, the item would simply be handed out twice later.
template <class T>
class ObjectPool {
public:
    struct Settings {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
        // Optional: an idle item for which it is false (destroyed meanwhile) is dropped, not handed out.
        std::function<bool(const T&)> isValid;
        bool collectionCheck = true;
        bool ignoreIdleRelease = false;
        std::size_t defaultCapacity = 10;
        std::size_t maxSize = 10000;
    };

    ObjectPool() = default;
    explicit ObjectPool(Settings settings) : settings_(std::move(settings)) { idle_.reserve(settings_.defaultCapacity); }
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) = default;
    ObjectPool& operator=(ObjectPool&&) = default;

    // An idle item (readied by onGet), or a new one from create (then onGet).
    T Get() {
        T item = TakeIdle();
        if (settings_.onGet) settings_.onGet(item);
        ++active_;
        return item;
    }
    // Parks `item` (onRelease), or destroys it when maxSize items already wait.
    void Release(T item) {
        if (settings_.ignoreIdleRelease && IsIdle(item)) return;
        if (settings_.collectionCheck) assert(!IsIdle(item) && "released an item that is already in the pool");
        if (active_ > 0) --active_;
        if (settings_.onRelease) settings_.onRelease(item);
        if (idle_.size() >= settings_.maxSize) {
            if (settings_.onDestroy) settings_.onDestroy(item);
            return;
        }
        idle_.push_back(std::move(item));
    }
    // Destroys every idle item.
    void Clear() {
        for (T& item : idle_)
            if (settings_.onDestroy) settings_.onDestroy(item);
        idle_.clear();
    }

    // Waiting in the pool now.
    bool IsIdle(const T& item) const { return std::find(idle_.begin(), idle_.end(), item) != idle_.end(); }
    std::size_t CountInactive() const { return idle_.size(); }
    // Taken and not given back (items that ended elsewhere still count until released).
    std::size_t CountActive() const { return active_; }
    std::size_t CountAll() const { return active_ + idle_.size(); }
    std::size_t capacity() const { return idle_.capacity(); }
    const Settings& settings() const { return settings_; }

private:
    T TakeIdle() {
        while (!idle_.empty()) {
            T item = std::move(idle_.back());
            idle_.pop_back();
            if (!settings_.isValid || settings_.isValid(item)) return item;
        }
        return settings_.create();
    }

    Settings settings_;
    std::vector<T> idle_;
    std::size_t active_ = 0;
};

} // namespace engine
