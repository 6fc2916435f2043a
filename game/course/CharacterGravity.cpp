/*
 * Accumulates gravity in a velocity kept between frames and hands the mover that frame's
 * displacement.
 */
#include "game/course/CharacterGravity.h"

#include "engine/physics/CharacterMover.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void CharacterGravity::Reflect(engine::TypeDecl& d) {
    d.Field("myController", &CharacterGravity::myController).Optional();
    d.Field("myVelocity", &CharacterGravity::myVelocity);
    d.Field("gravity", &CharacterGravity::gravity);
}

void CharacterGravity::Update() {
    if (!myController) return;
    const float dt = engine::Time::deltaTime();
    // Standing restarts the fall speed, so time on the ground does not build up into a sudden drop
    // at the next edge. At -10 and a 0.02 s frame it is -0.2 m/s.
    if (myController->isGrounded()) myVelocity.y = dt * gravity;
    else myVelocity.y += dt * gravity;
    myController->Move(myVelocity * dt);
}

} // namespace game
