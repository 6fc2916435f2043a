#pragma once
#include <memory>

#include "engine/core/ObjectPool.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace game {

class Bullet;

// The bullets one shooter (a turret head, a bouncer) has made from its template: a spent bullet
// is parked inactive and fired again, so a turret that shoots for minutes makes no new objects
// once it has as many as it keeps in flight. A shooter holds its pool in a shared_ptr and each of
// its bullets a weak one: a bullet whose shooter has gone destroys itself instead.
class BulletPool : public std::enable_shared_from_this<BulletPool> {
public:
    // Idle bullets kept per shooter; one spent beyond that is destroyed.
    static constexpr std::size_t kMaxIdle = 64;

    // `bulletTemplate` must carry a Bullet on its root.
    explicit BulletPool(const engine::Handle<engine::GameObject>& bulletTemplate);
    BulletPool(const BulletPool&) = delete;
    BulletPool& operator=(const BulletPool&) = delete;

    // A bullet out of the pool (or a new clone of the template), active, aimed by Bullet::SetMe.
    // Null when the template has no Bullet (logged once).
    engine::Handle<Bullet> Fire(const engine::Handle<engine::Transform>& target, const engine::Vector3& pos,
                                const engine::Vector3& aim, int team);
    // Parks a bullet that is spent or has expired.
    void Release(Bullet& bullet);
    // Destroys the idle bullets (the shooter is going).
    void Clear() { pool_.Clear(); }

    const engine::ObjectPool<engine::Handle<Bullet>>& pool() const { return pool_; }
    const engine::Handle<engine::GameObject>& bulletTemplate() const { return template_; }

private:
    engine::Handle<Bullet> Create();

    engine::Handle<engine::GameObject> template_;
    engine::ObjectPool<engine::Handle<Bullet>> pool_;
    bool toldNoBullet_ = false;
};

} // namespace game
