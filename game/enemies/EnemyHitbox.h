#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IDamageable.h"

namespace game {

class Enemy;

// Lets the hero's weapons reach a power enemy, which does not take part in the damage contract
// itself: every hit's amount goes to its TakeDamage (the push is ignored; it does not move). It
// has health while the enemy's power is above 0 and stands for `myTeam`, so the wand aims at it
// and the hero's own shots spare it only when the teams match.
class EnemyHitbox : public engine::Behaviour, public IDamageable {
public:
    engine::Handle<Enemy> myEnemy;  // the power enemy it stands for
    int myTeam = -1;

    bool HasHealth() const override;
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }

    static void Reflect(engine::TypeDecl& d);
};

} // namespace game
