#pragma once
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/scene/Handle.h"
#include "engine/scene/Object.h"

namespace engine {

namespace detail {
template <class C>
C* MethodOwner(void (C::*)());
} // namespace detail

// A parameterless operation bound to the object it belongs to. Two actions are equal when both
// the object and the operation are the same. Invoking one whose object has gone does nothing.
class Action {
public:
    Action() = default;
    template <auto Method>
    static Action Of(std::remove_pointer_t<decltype(detail::MethodOwner(Method))>* target) {
        Action a;
        a.target_ = Handle<Object>(static_cast<Object*>(target));
        a.thunk_ = &Thunk<Method>;
        return a;
    }

    void Invoke() const {
        if (Object* o = target_.Get()) thunk_(*o);
    }
    bool operator==(const Action& other) const { return thunk_ == other.thunk_ && target_ == other.target_; }
    Object* target() const { return target_.Get(); }

private:
    template <auto Method>
    static void Thunk(Object& o) {
        using C = std::remove_pointer_t<decltype(detail::MethodOwner(Method))>;
        (static_cast<C&>(o).*Method)();
    }
    Handle<Object> target_;
    void (*thunk_)(Object&) = nullptr;
};

// An ordered list of actions raised together, like an event with subscribers.
class ActionList {
public:
    // Appends; the same action may stand in the list more than once.
    void Subscribe(const Action& action) { actions_.push_back(action); }
    // Removes the last entry equal to `action`; nothing when there is none.
    void Unsubscribe(const Action& action) {
        for (auto it = actions_.rbegin(); it != actions_.rend(); ++it)
            if (*it == action) {
                actions_.erase(std::next(it).base());
                return;
            }
    }
    // Calls every action once, in list order. The list is fixed when the raise begins: actions
    // that subscribe or unsubscribe meanwhile change only later raises.
    void Raise() const {
        if (actions_.empty()) return;
        const std::vector<Action> snapshot = actions_;
        for (const Action& a : snapshot) a.Invoke();
    }
    std::size_t size() const { return actions_.size(); }
    bool empty() const { return actions_.empty(); }
    void Clear() { actions_.clear(); }

private:
    std::vector<Action> actions_;
};

} // namespace engine
