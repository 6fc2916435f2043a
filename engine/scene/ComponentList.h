#pragma once
#include <vector>

#include "engine/scene/Handle.h"

namespace engine {

// The components of one kind a module's system steps, in the order they joined, held by handle: a
// component that goes tests null in the list until the next Prune drops it.
template <class T>
class ComponentList {
public:
    void Add(T& component) { items_.emplace_back(&component); }
    // Also drops the ones that have gone.
    void Remove(const T& component) {
        std::erase_if(items_, [&](const Handle<T>& h) { return !h || h.Get() == &component; });
    }
    void Prune() {
        std::erase_if(items_, [](const Handle<T>& h) { return !h; });
    }
    // `step(component)` for each one enabled on an active object. The walk goes over the list as
    // it was: whatever `step` enables, disables, adds or removes counts from the next walk on.
    template <class F>
    void EachLive(F&& step) const {
        const std::vector<Handle<T>> items = items_;
        for (const Handle<T>& h : items)
            if (T* component = h.Get(); component && component->isActiveAndEnabled()) step(*component);
    }
    // Every handle, gone ones included.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<Handle<T>> items_;
};

} // namespace engine
