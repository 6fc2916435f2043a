/*
 * Fire draws a handle from the object pool, which calls Create when it has no usable parked
 * bullet, then resets and aims it. Release sends it back through the same pool, whose callbacks
 * switch the game object on and off. Create can answer with a null handle, so the callbacks and
 * Fire test for one before touching the bullet.
 */
#include "game/enemies/BulletPool.h"

#include "engine/core/Debug.h"
#include "engine/scene/GameObject.h"
#include "game/enemies/Bullet.h"

namespace game {

BulletPool::BulletPool(const engine::Handle<engine::GameObject>& bulletTemplate) : template_(bulletTemplate) {
    engine::ObjectPool<engine::Handle<Bullet>>::Settings s;
    // The callback holds a raw `this`; it stays good because the pool is neither copied nor moved.
    s.create = [this] { return Create(); };
    s.onGet = [](engine::Handle<Bullet>& b) {
        if (b) b->gameObject().SetActive(true);
    };
    s.onRelease = [](engine::Handle<Bullet>& b) {
        if (b) b->gameObject().SetActive(false);
    };
    s.onDestroy = [](engine::Handle<Bullet>& b) {
        if (b) engine::Destroy(&b->gameObject());
    };
    // A parked bullet can still go with its scene, before its shooter.
    s.isValid = [](const engine::Handle<Bullet>& b) { return static_cast<bool>(b); };
    s.defaultCapacity = 8;
    s.maxSize = kMaxIdle;
    pool_ = engine::ObjectPool<engine::Handle<Bullet>>(std::move(s));
}

engine::Handle<Bullet> BulletPool::Create() {
    if (!template_) return {};
    engine::GameObject& copy = engine::Instantiate(*template_);
    engine::Handle<Bullet> bullet = copy.GetComponent<Bullet>();
    if (!bullet) {
        if (!toldNoBullet_) engine::Debug::LogError("'" + template_->name() + "' carries no Bullet: its shots are dropped");
        toldNoBullet_ = true;
        // The clone already exists in the scene, so without this each failed shot would leave one
        // behind.
        engine::Destroy(&copy);
        return {};
    }
    // Empty unless a shared_ptr already owns this pool, so no bullet can be made in the
    // constructor.
    bullet->pool_ = weak_from_this();
    return bullet;
}

engine::Handle<Bullet> BulletPool::Fire(const engine::Handle<engine::Transform>& target, const engine::Vector3& pos,
                                        const engine::Vector3& aim, int team) {
    engine::Handle<Bullet> bullet = pool_.Get();
    if (!bullet) return {};
    bullet->Rearm();
    bullet->SetMe(target, pos, aim, team);
    return bullet;
}

void BulletPool::Release(Bullet& bullet) { pool_.Release(engine::Handle<Bullet>(&bullet)); }

} // namespace game
