/*
 * Runs a two-state switch from one countdown: an accepted hit starts `timer`, Update runs it down,
 * and ShowLook swaps the objects at both ends. Shooting is independent of that state and draws its
 * bullets from a pool the bouncer owns.
 */
#include "game/enemies/Bouncer.h"

#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/CombatTally.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/BulletPool.h"

namespace game {

void Bouncer::Reflect(engine::TypeDecl& d) {
    d.Field("Spawn", &Bouncer::Spawn);
    d.Field("Bullet", &Bouncer::Bullet);
    d.Field("target", &Bouncer::target);
    d.Field("timer", &Bouncer::timer);
    d.Field("timerSet", &Bouncer::timerSet);
    d.Field("Charged", &Bouncer::Charged);
    d.Field("myTeam", &Bouncer::myTeam);
    d.Operation("Shoot", &Bouncer::Shoot);
    d.Check("target", +[](const Bouncer& b) -> std::string {
        return b.target.size() >= 2 ? "" : "two looks: [0] ready, [1] charged";
    });
    d.Check("Bullet", +[](const Bouncer& b) -> std::string {
        return b.Bullet && b.Bullet->GetComponent<game::Bullet>() ? "" : "a bullet template that carries a Bullet";
    });
}

void Bouncer::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    // Reached just on the frame the countdown crosses zero, since the early return above skips
    // every idle frame.
    if (timer <= 0.0f) ShowLook(false);
}

void Bouncer::Hurt(float /*amount*/, const engine::Vector3& /*push*/) {
    if (timer > 0.0f) return;
    Charged = true;
    timer = timerSet;
    ShowLook(true);
}

void Bouncer::ShowLook(bool charged) const {
    // Files are checked for both looks; a bouncer made in code may lack them.
    if (target.size() < 2) return;
    if (target[0]) target[0]->SetActive(!charged);
    if (target[1]) target[1]->SetActive(charged);
}

void Bouncer::Shoot() {
    // Built on the first shot, so the template must be set by then.
    if (!pool_) pool_ = std::make_shared<BulletPool>(Bullet);
    pool_->Fire(nullptr, Spawn->position(), transform().forward(), myTeam);
    CombatTally::Fired("Bouncer");
}

void Bouncer::OnDestroy() {
    if (pool_) pool_->Clear();
    // Bullets hold the pool weakly: one that can no longer lock it destroys itself when it ends.
    pool_.reset();
}

} // namespace game
