/*
 * Keeps a list of possible targets, fed and thinned by trigger contacts, and settles the wand's
 * target from it once a frame. Living is the one test for both joining the list and staying on it,
 * and it needs myWand and that wand's myPlayer to be set.
 */
#include "game/player/WandSight.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/IDamageable.h"
#include "game/player/Player.h"
#include "game/player/Wand.h"

namespace game {

void WandSight::Reflect(engine::TypeDecl& d) { d.Field("myWand", &WandSight::myWand); }

bool WandSight::Living(const engine::Handle<engine::GameObject>& object) const {
    if (!object) return false;
    const auto damageable = object->GetComponent<IDamageable>();
    return damageable && damageable->HasHealth() && damageable->Team() != myWand->myPlayer->myTeam;
}

void WandSight::OnTriggerEnter(engine::Collider& other) {
    const engine::Handle<engine::GameObject> object(&other.gameObject());
    if (!Living(object)) return;
    // An object with several colliders can enter more than once; the search keeps it in the list a
    // single time.
    if (std::find(inside_.begin(), inside_.end(), object) == inside_.end()) inside_.push_back(object);
}

void WandSight::OnTriggerExit(engine::Collider& other) {
    std::erase(inside_, engine::Handle<engine::GameObject>(&other.gameObject()));
    if (myWand->target == &other.transform()) myWand->FreeTarget();
}

void WandSight::Update() {
    // Pruned before Nearest runs, so the choice below falls only on living objects of other teams.
    std::erase_if(inside_, [this](const auto& object) { return !Living(object); });
    // The nearest, every frame: a target that cannot be knocked out (a bouncer) must not hold the
    // wand while enemies stand nearer.
    if (const engine::GameObject* nearest = Nearest()) {
        if (myWand->target != &nearest->transform()) myWand->GetTarget(&nearest->transform());
        return;
    }
    // Reached only with nobody inside: a target that still passes Living is kept, others are
    // freed.
    if (myWand->target && !Living(&myWand->target->gameObject())) myWand->FreeTarget();
}

const engine::GameObject* WandSight::Nearest() const {
    const engine::Vector3 here = transform().position();
    const engine::GameObject* nearest = nullptr;
    float best = 0.0f;
    for (const auto& object : inside_) {
        const float d = (object->transform().position() - here).sqrMagnitude();
        // Squared distances order the same as real ones, so no root is needed. On a tie the
        // earlier entrant stays: squares 9, 4, 4 pick the second object.
        if (nearest && d >= best) continue;
        nearest = object.Get();
        best = d;
    }
    return nearest;
}

} // namespace game
