/*
 * Exposes the chased hero's handle to scene data as an optional field.
 */
#include "game/enemies/Zombie.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void Zombie::Reflect(engine::TypeDecl& d) { d.Field("Target", &Zombie::Target).Optional(); }

} // namespace game
