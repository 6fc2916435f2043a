/*
 * Runs a turret's base, which decides whether there is a target and leaves aiming and firing to
 * its head. The hub's events set or clear `targetSeek`, Update calls CheckTarget at intervals, and
 * CheckTarget hands the head a transform or takes it away. Hurt lowers the health and ends in
 * FreeUp, which switches off base and head together. Start subscribes to the hub and OnDestroy
 * takes the same two subscriptions back.
 */
#include "game/enemies/Cannon.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Action.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/CombatTally.h"
#include "game/core/GameEvent.h"
#include "game/core/IHero.h"
#include "game/enemies/CannonHead.h"
#include "game/player/Player.h"
#include "game/stage/CanvasHealth.h"

namespace game {

void Cannon::Reflect(engine::TypeDecl& d) {
    d.Field("targetSeek", &Cannon::targetSeek).Optional();
    d.Field("myHead", &Cannon::myHead);
    d.Field("hpBar", &Cannon::hpBar);
    d.Field("myAudio", &Cannon::myAudio);
    d.Field("sfxClip", &Cannon::sfxClip);
    d.Field("Active", &Cannon::Active);
    d.Field("targetOn", &Cannon::targetOn);
    d.Field("timer", &Cannon::timer);
    d.Field("range", &Cannon::range);
    d.Field("myTeam", &Cannon::myTeam);
    d.Field("health", &Cannon::health);
    d.Field("healthMax", &Cannon::healthMax);
    d.Field("Value", &Cannon::Value);
    d.Operation("StrikeCheck", &Cannon::StrikeCheck);
    d.Operation("FreeUp", &Cannon::FreeUp);
    d.Check(&Cannon::CheckData);
}

void Cannon::CheckData(const Cannon& c, engine::DataCheck& check) {
    check.Expect(!c.sfxClip.empty(), "sfxClip", "the destruction sound as element 0");
}

void Cannon::Start() {
    hub_ = GameEvent::current;
    if (hub_) {
        hub_->OnPlayerOff.Subscribe(engine::Action::Of<&Cannon::OnPlayerDeath>(this));
        hub_->OnPlayerOn.Subscribe(engine::Action::Of<&Cannon::OnPlayerSpawn>(this));
        // A spawn event raised before the subscription will not come again, so a hero already
        // present is picked up by a direct call.
        if (hub_->PlayerPresent()) OnPlayerSpawn();
    }
    CombatTally::Spawned("Cannon");
    Spawn();
}

void Cannon::OnDestroy() {
    // A stage that is left destroys its objects in scene order: the hub may have gone first.
    if (!hub_) return;
    hub_->OnPlayerOff.Unsubscribe(engine::Action::Of<&Cannon::OnPlayerDeath>(this));
    hub_->OnPlayerOn.Unsubscribe(engine::Action::Of<&Cannon::OnPlayerSpawn>(this));
}

void Cannon::Spawn() {
    Active = true;
    myHead->Active = true;
    // The team is copied here only: changing `myTeam` later does not reach the head until the next
    // Spawn.
    myHead->myTeam = myTeam;
    health = healthMax;
    hpBar->UpdateBar(healthMax, healthMax);
}

void Cannon::Update() {
    if (!Active) return;
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    // Set, not added to, so a frame's overshoot is dropped: 0.01 s left and a 0.03 s frame give
    // 0.5, not 0.48.
    timer = 0.5f;
    CheckTarget();
}

void Cannon::CheckTarget() {
    if (!targetSeek) return;
    const bool inRange = engine::Vector3::Distance(transform().position(), targetSeek->transform().position()) < range;
    // Only a crossing gets past this. With range 33, checks at 34, 32 and 30 m make one GetTarget
    // call, at 32; exactly 33 counts as outside.
    if (inRange == targetOn) return;
    targetOn = inRange;
    if (inRange) myHead->GetTarget(&targetSeek->transform());
    else myHead->FreeTarget();
}

void Cannon::Hurt(float amount, const engine::Vector3& /*push*/) {
    if (health <= 0.0f) return;
    health -= amount;
    CombatTally::Dealt(amount);
    if (health <= 0.0f) FreeUp();
    hpBar->UpdateBar(health, healthMax);
}

void Cannon::FreeUp() {
    // Tests `Active` rather than health, so a call from outside Hurt works on a turret with health
    // left, and the reward is still paid once.
    if (!Active) return;
    Active = false;
    myHead->FreeTarget();
    myHead->Active = false;
    if (!sfxClip.empty()) myAudio->PlayOneShot(sfxClip[0]);
    CombatTally::KnockedOut("Cannon");
    // Comes after the shutdown, sound and tally, which therefore happen with no hero to pay.
    if (!targetSeek) return;
    if (const engine::Handle<Player> hero = targetSeek->GetComponent<Player>()) hero->AddPower(Value);
}

void Cannon::OnPlayerSpawn() { targetSeek = FindHero(); }

void Cannon::OnPlayerDeath() { targetSeek = nullptr; }

} // namespace game
