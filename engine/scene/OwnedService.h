#pragma once
#include <typeindex>

namespace engine {

namespace detail {
void* CurrentWorldOwned(std::type_index type, void* (*make)(), void (*drop)(void*));
}

// The current world's own T: made (default-constructed) the first time it is asked for in that
// world and deleted with it, after every object of the world has gone. For state that belongs to
// one run of the game rather than to the process, so that a fresh world is a fresh game. There
// must be a current world.
template <class T>
T& OwnedService() {
    return *static_cast<T*>(detail::CurrentWorldOwned(
        typeid(T), []() -> void* { return new T(); }, [](void* p) { delete static_cast<T*>(p); }));
}

} // namespace engine
