/*
 * Scales its object linearly with age from the size captured in Start, then destroys it.
 */
#include "game/player/RingBurst.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"

namespace game {

void RingBurst::Reflect(engine::TypeDecl& d) {
    d.Field("lifetime", &RingBurst::lifetime);
    d.Field("growth", &RingBurst::growth);
}

void RingBurst::Start() { startScale_ = transform().localScale(); }

void RingBurst::Update() {
    age_ += engine::Time::deltaTime();
    // A lifetime of 0 skips the division and counts as complete. At age 0.1 of 0.25, t is 0.4 and
    // growth 2.5 gives scale 1.6.
    const float t = lifetime > 0.0f ? std::min(age_ / lifetime, 1.0f) : 1.0f;
    transform().SetLocalScale(startScale_ * (1.0f + (growth - 1.0f) * t));
    if (age_ >= lifetime) engine::Destroy(&gameObject());
}

} // namespace game
