#pragma once
#include "engine/math/Vector3.h"

namespace game {

// Something that can be hurt. Every damaging object goes through Hurt. Damagers that carry a team
// skip victims whose Team() equals their own; -1 is compared like any other number.
class IDamageable {
public:
    virtual ~IDamageable() = default;
    // Whether the actor still counts as alive; targeting accepts it only while true.
    virtual bool HasHealth() const = 0;
    // `amount` in the actor's health units; `push` a velocity (units per second) that actors with
    // their own motion adopt. Actors with health ignore it entirely once knocked out.
    virtual void Hurt(float amount, const engine::Vector3& push) = 0;
    virtual int Team() const = 0;
};

} // namespace game
