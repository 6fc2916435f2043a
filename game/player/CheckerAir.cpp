#include "game/player/CheckerAir.h"

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"

namespace game {

void CheckerAir::Reflect(engine::TypeDecl& d) {
    d.Field("myPlayer", &CheckerAir::myPlayer);
    d.Field("block", &CheckerAir::block).Optional();
    d.Operation("BlockNull", &CheckerAir::BlockNull);
}

void CheckerAir::BlockNull() { block = nullptr; }

void CheckerAir::OnCollisionEnter(engine::Collider& other) {
    // A destroyed obstacle fails the null test, so it re-arms the sensor by itself.
    if (!block) myPlayer->ActJump(true);
    block = &other.gameObject();
}

void CheckerAir::OnCollisionExit(engine::Collider& other) {
    if (block == &other.gameObject()) block = nullptr;
}

} // namespace game
