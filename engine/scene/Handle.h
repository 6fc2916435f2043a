#pragma once
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "engine/scene/Object.h"

namespace engine {

// A non-owning reference to an engine object or to an interface that one implements. It tests
// false once its object has gone away at the end of the frame in which it was destroyed (the
// null test); until then it still works. Cheap to copy and to test.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { Reset(target); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(other.Get()) {}

    // The target, or nullptr when there is none or it has gone away.
    T* Get() const { return ptr_ && ObjectTable::Alive(slot_, generation_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a null or destroyed handle");
        return p;
    }
    T& operator*() const { return *operator->(); }

    // The engine object behind the target (for the loader and the cloner).
    Object* object() const { return Get() ? ObjectTable::At(slot_) : nullptr; }

    // A gone target equals null, as the null test says.
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return object() == other.object();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

private:
    void Reset(T* target) {
        ptr_ = target;
        if (!target) return;
        const Object* object = nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            object = static_cast<const Object*>(target);
        else
            object = dynamic_cast<const Object*>(target);
        if (!object) {
            ptr_ = nullptr;
            return;
        }
        slot_ = object->InstanceId();
        generation_ = object->Generation();
    }

    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

} // namespace engine
