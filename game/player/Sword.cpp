/*
 * Turns a contact of the blade's trigger into damage and a sound. A contact counts when the
 * touched object itself carries an IDamageable whose team differs from the blade's.
 */
#include "game/player/Sword.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/player/Player.h"
#include "game/services/ManagerAudio.h"

namespace game {

void Sword::Reflect(engine::TypeDecl& d) {
    d.Field("Owner", &Sword::Owner);
    d.Field("clipHit", &Sword::clipHit);
    d.Field("myTeam", &Sword::myTeam);
    d.Field("power", &Sword::power);
    d.Field("multi", &Sword::multi);
    d.Operation("SetMulti", &Sword::SetMulti);
}

void Sword::OnTriggerEnter(engine::Collider& other) {
    IDamageable* victim = other.gameObject().GetComponent<IDamageable>().Get();
    if (!victim) return;
    if (victim->Team() == myTeam) return;
    // With the default power 10, a multi of 1.5 passes 15 to Hurt.
    victim->Hurt(power * multi, Owner->MyForward() * PushSpeed);
    ManagerAudio::Play(clipHit, ManagerAudio::VariedPitch());
}

} // namespace game
