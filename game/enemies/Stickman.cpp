#include "game/enemies/Stickman.h"

#include "engine/scene/Action.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/GameEvent.h"
#include "game/core/IHero.h"
#include "game/enemies/BrawlerSteps.h"

namespace game {

void Stickman::Reflect(engine::TypeDecl& d) {
    d.Field("myAnimator", &Stickman::myAnimator);
    d.Field("myBody", &Stickman::myBody);
    d.Field("NMAgent", &Stickman::NMAgent);
    d.Field("targetSeek", &Stickman::targetSeek).Optional();
    d.Field("hpBar", &Stickman::hpBar);
    d.Field("positionStrike", &Stickman::positionStrike);
    d.Field("myTeam", &Stickman::myTeam);
    d.Field("healthMax", &Stickman::healthMax);
    d.Field("health", &Stickman::health);
    d.Field("mySpeed", &Stickman::mySpeed);
    d.Field("Value", &Stickman::Value);
    d.Field("power", &Stickman::power);
    d.Field("follow", &Stickman::follow);
    d.Field("maskFloor", &Stickman::maskFloor);
    d.Field("layerPlayer", &Stickman::layerPlayer);
    d.Field("Moving", &Stickman::Moving);
    d.Field("Grounded", &Stickman::Grounded);
    d.Field("myVelocity", &Stickman::myVelocity);
    d.Field("gravity", &Stickman::gravity);
    d.Field("rangeAttack", &Stickman::rangeAttack);
    d.Field("timer", &Stickman::timer);
    d.Field("timerSet", &Stickman::timerSet);
    d.Field("timerHurt", &Stickman::timerHurt);
    d.Field("timerHurtSet", &Stickman::timerHurtSet);
    d.Field("timerAttack", &Stickman::timerAttack);
    d.Field("timerAttackSet", &Stickman::timerAttackSet);
    d.Operation("StrikeCheck", &Stickman::StrikeCheck);
    d.Operation("FreeUp", &Stickman::FreeUp);
}

void Stickman::Start() {
    hub_ = GameEvent::current;
    if (hub_) {
        hub_->OnPlayerOff.Subscribe(engine::Action::Of<&Stickman::OnPlayerDeath>(this));
        hub_->OnPlayerOn.Subscribe(engine::Action::Of<&Stickman::OnPlayerSpawn>(this));
    }
    CombatTally::Spawned("Stickman");
    Spawn();
}

void Stickman::OnDestroy() {
    // When a stage is left its objects go in scene order, so the hub may already be gone.
    if (!hub_) return;
    hub_->OnPlayerOff.Unsubscribe(engine::Action::Of<&Stickman::OnPlayerDeath>(this));
    hub_->OnPlayerOn.Unsubscribe(engine::Action::Of<&Stickman::OnPlayerSpawn>(this));
}

void Stickman::Spawn() { brawler::Spawn(*this); }

void Stickman::Update() { brawler::Step(*this, engine::Time::deltaTime()); }

bool Stickman::GroundCheck() const { return brawler::GroundCheck(*this); }

void Stickman::Destination() { brawler::Destination(*this, true); }

void Stickman::StrikeCheck() { brawler::Strike(*this, false); }

void Stickman::FreeUp() { engine::Destroy(&gameObject()); }

void Stickman::OnPlayerSpawn() { targetSeek = FindHero(); }

void Stickman::OnPlayerDeath() { targetSeek = nullptr; }

void Stickman::Hurt(float amount, const engine::Vector3& push) { brawler::Hurt(*this, amount, push, "Stickman"); }

void Stickman::Jump(const engine::Vector3& force) {
    NMAgent->SetEnabled(false);
    myVelocity = force;
    timerHurt = timerHurtSet;
}

engine::Vector3 Stickman::GetNavVelocity() const { return NMAgent ? NMAgent->velocity() : engine::Vector3::zero; }

} // namespace game
