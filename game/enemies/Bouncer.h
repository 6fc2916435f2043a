#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IDamageable.h"

namespace game {

class BulletPool;

// A damageable switch that can never be knocked out. A hit while it is ready swaps its ready look
// (`target` [0]) for its charged look ([1]) for `timerSet` seconds; hits while it recharges are
// ignored. Its Shoot, called by an animation event, fires a bullet straight ahead from `Spawn`.
class Bouncer : public engine::Behaviour, public IDamageable {
public:
    engine::Handle<engine::Transform> Spawn;             // muzzle
    engine::Handle<engine::GameObject> Bullet;           // template of its shot; carries a Bullet
    std::vector<engine::Handle<engine::GameObject>> target;  // [0] ready look, [1] charged look
    float timer = 0.0f;     // recharge left, s; ready at 0 or less
    float timerSet = 1.0f;  // recharge after a hit, s
    bool Charged = false;   // set by every accepted hit; nothing reads it
    int myTeam = 0;         // its own and its bullets'

    bool HasHealth() const override { return true; }
    // Amount and push are ignored: a hit while ready starts a recharge.
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }
    // Fires one bullet from `Spawn` along the bouncer's forward vector.
    void Shoot();

    static void Reflect(engine::TypeDecl& d);
    void Update() override;
    void OnDestroy() override;

private:
    void ShowLook(bool charged) const;
    std::shared_ptr<BulletPool> pool_;
};

} // namespace game
