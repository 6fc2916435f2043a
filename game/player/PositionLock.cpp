/*
 * Copies the target's world position onto its own object each frame, and leaves the object in
 * place while there is no target.
 */
#include "game/player/PositionLock.h"

#include "engine/core/Debug.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void PositionLock::Reflect(engine::TypeDecl& d) { d.Field("Target", &PositionLock::Target); }

void PositionLock::Update() {
    if (!Target) {
        if (!toldGone_) engine::Debug::LogWarning("PositionLock on '" + gameObject().name() + "': its Target has gone; it stays where it is");
        // Never reset, so a second loss is not logged.
        toldGone_ = true;
        return;
    }
    transform().SetPosition(Target->position());
}

} // namespace game
