#include "game/course/PassSigil.h"

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/player/Player.h"

namespace game {

void PassSigil::Reflect(engine::TypeDecl& d) {
    d.Field("mesh", &PassSigil::mesh);
    d.Field("force", &PassSigil::force);
    d.Field("active", &PassSigil::active);
    d.Field("timer", &PassSigil::timer);
    d.Field("timerSet", &PassSigil::timerSet);
}

void PassSigil::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    active = true;
    mesh->SetActive(true);
}

void PassSigil::OnTriggerEnter(engine::Collider& other) {
    // 1-2. Only a live sigil, only the hero (alive: the aegis belongs to the hero that respawns).
    if (!active) return;
    const auto player = other.gameObject().GetComponent<Player>();
    if (!player || !player->HasHealth()) return;
    // 3. The aegis buys the way through.
    if (player->AegisPass()) {
        active = false;
        timer = timerSet;
        mesh->SetActive(false);
        return;
    }
    // 4-6. Otherwise thrown back against its run along the sigil's axis.
    const engine::Vector3 f = transform().forward();
    if (engine::Vector3::Angle(f, player->MyForward()) < 90.0f) {
        engine::Debug::Log("behind");
        player->PushBack(-f * force);
    } else {
        engine::Debug::Log("infront");
        player->PushBack(f * force);
    }
}

} // namespace game
