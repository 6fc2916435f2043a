/*
 * Takes a paid medal out of play and, if revival is on, brings it back. FreeUp marks it retired
 * and starts the countdown, Update drains that, and Revive restores position, model and collider
 * before hits count again.
 */
#include "game/course/MedalLazarus.h"

#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MedalLazarus::Reflect(engine::TypeDecl& d) {
    d.Field("owner", &MedalLazarus::owner);
    d.Field("mesh", &MedalLazarus::mesh).Optional();
    d.Field("mycollider", &MedalLazarus::mycollider).Optional();
    d.Field("resurrection", &MedalLazarus::resurrection);
    d.Field("origin", &MedalLazarus::origin);
    d.Field("timer", &MedalLazarus::timer);
    d.Field("timerset", &MedalLazarus::timerset);
}

void MedalLazarus::Start() {
    if (transform().childCount() > 0) mesh = &transform().GetChild(0).gameObject();
    mycollider = GetComponent<engine::SphereCollider>();
    // Replaces any origin that came from data.
    origin = transform().position();
}

void MedalLazarus::FreeUp() {
    retired_ = true;
    if (!resurrection) {
        engine::Destroy(owner);
        return;
    }
    timer = timerset;
    // Only the model and collider go off; this object stays active so that Update can run the
    // countdown.
    if (mesh) mesh->SetActive(false);
    if (mycollider) mycollider->SetEnabled(false);
}

void MedalLazarus::Update() {
    // Revival needs a timerset above 0: with 0 this return is taken on each frame and the medal
    // stays hidden.
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    if (timer <= 0.0f) Revive();
}

void MedalLazarus::Revive() {
    transform().SetPosition(origin);
    if (mesh) mesh->SetActive(true);
    if (mycollider) mycollider->SetEnabled(true);
    retired_ = false;
}

} // namespace game
