/*
 * Lets the OwnedService template reach the current world without its header including World.h.
 */
#include "engine/scene/OwnedService.h"

#include "engine/scene/World.h"

namespace engine::detail {

void* CurrentWorldOwned(std::type_index type, void* (*make)(), void (*drop)(void*)) {
    return World::Current().Owned(type, make, drop);
}

} // namespace engine::detail
