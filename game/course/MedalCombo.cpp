/*
 * Hurt only counts and rearms the window; the payout happens in Update, on the frame the window
 * runs out. Three hits on a medal of Value 300 thus bring one payment of 900.
 */
#include "game/course/MedalCombo.h"

#include "engine/animation/Tween.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void MedalCombo::Reflect(engine::TypeDecl& d) {
    d.Field("mesh", &MedalCombo::mesh).Optional();
    d.Field("multiplier", &MedalCombo::multiplier);
    d.Field("timer", &MedalCombo::timer);
    d.Field("timerset", &MedalCombo::timerset);
}

void MedalCombo::Start() {
    const bool found = FindParts();
    if (transform().childCount() > 0) mesh = &transform().GetChild(0).gameObject();
    if (!found || !mesh) SetEnabled(false);
}

void MedalCombo::Hurt(float, const engine::Vector3&) {
    if (!Counting() || !mesh) return;
    ++multiplier;
    timer = timerset;
    // Back to full size first, so that quick hits don't start a punch from an already swollen
    // scale.
    mesh->transform().SetLocalScale(engine::Vector3::one);
    engine::Tween::PunchScale(mesh->transform(), {1.2f, 1.2f, 1.2f}, 0.1f, 5, 0.2f);
}

void MedalCombo::Update() {
    if (timer <= 0.0f) return;
    timer -= engine::Time::deltaTime();
    if (timer > 0.0f) return;
    Pay(static_cast<float>(multiplier));
    // Cleared so that a revived medal starts its next combo from nothing.
    multiplier = 0;
    mesh->transform().SetLocalScale(engine::Vector3::one);
}

} // namespace game
