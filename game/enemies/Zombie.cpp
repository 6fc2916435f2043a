/*
 * Runs the heavier brawler through the same shared steps as Stickman, with its own flags and name.
 * Start tallies it and calls Spawn, and Update then advances it by the frame's time. It has no hub
 * subscription, so there is no OnDestroy and nothing here changes Target after the spawn.
 */
#include "game/enemies/Zombie.h"

#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/BrawlerSteps.h"

namespace game {

void Zombie::Reflect(engine::TypeDecl& d) {
    d.Field("myAnimator", &Zombie::myAnimator);
    d.Field("myBody", &Zombie::myBody);
    d.Field("NMAgent", &Zombie::NMAgent);
    // This may be unset in the data, since the hero is looked up at the spawn.
    d.Field("Target", &Zombie::Target).Optional();
    d.Field("hpBar", &Zombie::hpBar);
    d.Field("positionStrike", &Zombie::positionStrike);
    d.Field("myTeam", &Zombie::myTeam);
    d.Field("healthMax", &Zombie::healthMax);
    d.Field("health", &Zombie::health);
    d.Field("mySpeed", &Zombie::mySpeed);
    d.Field("Value", &Zombie::Value);
    d.Field("power", &Zombie::power);
    d.Field("Moving", &Zombie::Moving);
    d.Field("Grounded", &Zombie::Grounded);
    d.Field("myVelocity", &Zombie::myVelocity);
    d.Field("gravity", &Zombie::gravity);
    d.Field("rangeAttack", &Zombie::rangeAttack);
    d.Field("follow", &Zombie::follow);
    d.Field("maskFloor", &Zombie::maskFloor);
    d.Field("layerPlayer", &Zombie::layerPlayer);
    d.Field("timer", &Zombie::timer);
    d.Field("timerSet", &Zombie::timerSet);
    d.Field("timerHurt", &Zombie::timerHurt);
    d.Field("timerHurtSet", &Zombie::timerHurtSet);
    d.Field("timerAttack", &Zombie::timerAttack);
    d.Field("timerAttackSet", &Zombie::timerAttackSet);
    d.Operation("StrikeCheck", &Zombie::StrikeCheck);
    d.Operation("FreeUp", &Zombie::FreeUp);
}

void Zombie::Start() {
    CombatTally::Spawned("Zombie");
    Spawn();
}

void Zombie::Spawn() { brawler::Spawn(*this); }

void Zombie::Update() { brawler::Step(*this, engine::Time::deltaTime()); }

bool Zombie::GroundCheck() const { return brawler::GroundCheck(*this); }

// false leaves out the test for standing near the mesh that Stickman asks for with true.
void Zombie::Destination() { brawler::Destination(*this, false); }

// true turns on the log line for a strike that connects; Stickman passes false.
void Zombie::StrikeCheck() { brawler::Strike(*this, true); }

void Zombie::FreeUp() { engine::Destroy(&gameObject()); }

// The name matches the one Start gives to CombatTally; keep the two the same if either changes.
void Zombie::Hurt(float amount, const engine::Vector3& push) { brawler::Hurt(*this, amount, push, "Zombie"); }

} // namespace game
