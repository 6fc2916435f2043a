/*
 * Supplies Brawler with its quarry: OnPlayerSpawn and OnPlayerDeath fill and clear targetSeek, the
 * same handle that Chased gives the base by reference. Start ties both to the hub's events and
 * OnDestroy unties them, while Jump overwrites the velocity and hurt timer.
 */
#include "game/enemies/Stickman.h"

#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Action.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameEvent.h"
#include "game/core/IHero.h"

namespace game {

void Stickman::Reflect(engine::TypeDecl& d) { d.Field("targetSeek", &Stickman::targetSeek).Optional(); }

void Stickman::Start() {
    // Kept in hub_ so that OnDestroy unsubscribes from this same hub, whatever GameEvent::current
    // holds by then.
    hub_ = GameEvent::current;
    if (hub_) {
        hub_->OnPlayerOff.Subscribe(engine::Action::Of<&Stickman::OnPlayerDeath>(this));
        hub_->OnPlayerOn.Subscribe(engine::Action::Of<&Stickman::OnPlayerSpawn>(this));
    }
    Brawler::Start();
}

void Stickman::OnDestroy() {
    // When a stage is left its objects go in scene order, so the hub may already be gone.
    if (!hub_) return;
    hub_->OnPlayerOff.Unsubscribe(engine::Action::Of<&Stickman::OnPlayerDeath>(this));
    hub_->OnPlayerOn.Unsubscribe(engine::Action::Of<&Stickman::OnPlayerSpawn>(this));
}

void Stickman::OnPlayerSpawn() { targetSeek = FindHero(); }

void Stickman::OnPlayerDeath() { targetSeek = nullptr; }

void Stickman::Jump(const engine::Vector3& force) {
    NMAgent->SetEnabled(false);
    myVelocity = force;
    timerHurt = timerHurtSet;
}

engine::Vector3 Stickman::GetNavVelocity() const { return NMAgent ? NMAgent->velocity() : engine::Vector3::zero; }

} // namespace game
