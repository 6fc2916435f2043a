/*
 * Fires on a countdown. Update runs the timer down while there is a target and calls Shoot, which
 * clones the template and passes the shot its target, start, heading, team and multiplier.
 */
#include "game/player/Wand.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/player/Player.h"
#include "game/player/RingShot.h"
#include "game/services/ManagerAudio.h"

namespace game {

void Wand::Reflect(engine::TypeDecl& d) {
    d.Field("sfxShoot", &Wand::sfxShoot);
    d.Field("myPlayer", &Wand::myPlayer);
    d.Field("bullet", &Wand::bullet);
    d.Field("target", &Wand::target).Optional();
    d.Field("timer", &Wand::timer);
    d.Field("timerCD", &Wand::timerCD);
    d.Field("multi", &Wand::multi);
    d.Operation("SetMulti", &Wand::SetMulti);
    d.Operation("FreeTarget", &Wand::FreeTarget);
}

void Wand::Update() {
    if (!target) {
        // Starting from 0, the first frame step with a target takes the timer below 0 and fires.
        timer = 0.0f;
        return;
    }
    timer -= engine::Time::deltaTime();
    if (timer < 0.0f) {
        // A full reload, so overshoot is dropped: a timer at -0.01 still waits 0.3 s, and one long
        // frame fires a single shot.
        timer = timerCD;
        Shoot();
    }
}

void Wand::Shoot() {
    ManagerAudio::Play(sfxShoot, 1.0f);
    const engine::Handle<RingShot> shot = engine::Instantiate(bullet, transform().position(), transform().rotation());
    shot->SetShot(target, transform().position(), transform().forward(), myPlayer->myTeam, multi);
}

void Wand::GetTarget(const engine::Handle<engine::Transform>& targ) {
    if (!targ) return;
    const auto damageable = targ->gameObject().GetComponent<IDamageable>();
    if (damageable && damageable->HasHealth()) target = targ;
}

} // namespace game
