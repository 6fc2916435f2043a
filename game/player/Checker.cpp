/*
 * Asks the hero for a ledge jump when a contact ends over empty space; a contact that ends while
 * other ground is still in the box changes nothing.
 */
#include "game/player/Checker.h"

#include "engine/physics/Physics.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"

namespace game {

void Checker::Reflect(engine::TypeDecl& d) {
    d.Field("myPlayer", &Checker::myPlayer);
    d.Field("size", &Checker::size);
    d.Field("Layer", &Checker::Layer);
}

void Checker::OnCollisionExit(engine::Collider&) {
    if (!CheckCollision()) myPlayer->ActJump(false);
}

bool Checker::CheckCollision() const {
    return engine::Physics::CheckBox(transform().position(), size, engine::Quaternion::identity, Layer);
}

} // namespace game
