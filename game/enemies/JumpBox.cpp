/*
 * Links a brawler to the pads it touches: the pad computes a velocity and the brawler's Jump
 * receives it.
 */
#include "game/enemies/JumpBox.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/JumpObject.h"
#include "game/enemies/Stickman.h"

namespace game {

void JumpBox::Reflect(engine::TypeDecl& d) { d.Field("stickman", &JumpBox::stickman).Optional(); }

void JumpBox::OnTriggerEnter(engine::Collider& other) {
    const auto pad = other.gameObject().GetComponent<JumpObject>();
    if (!pad || !stickman) return;
    const engine::Vector3 pos = stickman->transform().position();
    // Jump is called even when the pad declines, since the answer is then the walking velocity
    // just passed in.
    stickman->Jump(pad->GetJumpForce(pos, stickman->GetNavVelocity()));
}

} // namespace game
