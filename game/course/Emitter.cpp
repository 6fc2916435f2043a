/*
 * Launches rings on a countdown and recycles them through a pool built in Start, which must run
 * before CreateRing. A ring goes out through CreateRing and SetMe, and returns when its own timer
 * calls FreeRing. Update also aims the centre, spins the models and ends the emitter near the end
 * of its path.
 */
#include "game/course/Emitter.h"

#include "engine/camera/DollyCart.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "game/course/DropMobile.h"

namespace game {

void Emitter::Reflect(engine::TypeDecl& d) {
    d.Field("objectRing", &Emitter::objectRing);
    d.Field("objectPlayer", &Emitter::objectPlayer).Optional();
    d.Field("myCenter", &Emitter::myCenter);
    d.Field("posClear", &Emitter::posClear);
    d.Field("myCart", &Emitter::myCart);
    d.Field("modelGlow", &Emitter::modelGlow);
    d.Field("modelCore", &Emitter::modelCore);
    d.Field("SwitchOn", &Emitter::SwitchOn);
    d.Field("timerSpawn", &Emitter::timerSpawn);
    d.Field("timerSpawnMax", &Emitter::timerSpawnMax);
    d.Field("valueEssense", &Emitter::valueEssense);
    d.Field("valueForce", &Emitter::valueForce);
    d.Field("valueTime", &Emitter::valueTime);
    // Checked on the template because CreateRing and FreeRing use the DropMobile of each clone
    // without a null test.
    d.Check("objectRing", +[](const Emitter& e) -> std::string {
        return e.objectRing->GetComponent<DropMobile>() ? "" : "a ring template that carries a DropMobile";
    });
}

void Emitter::Start() {
    using Ring = engine::Handle<engine::GameObject>;
    // The create callback captures this copy of the handle, not the emitter, so it does not depend
    // on the member afterwards.
    const Ring ring = objectRing;
    poolRings = engine::ObjectPool<Ring>({
        .create = [ring] { return Ring(&engine::Instantiate(*ring)); },
        .onGet = [](Ring& r) { r->SetActive(true); },
        .onRelease = [](Ring& r) { r->SetActive(false); },
        .onDestroy = [](Ring& r) { engine::Destroy(r); },
        .isValid = [](const Ring& r) { return static_cast<bool>(r); },
        // A ring can be handed back twice (its own lifetime, an operation call): the second
        // release must not put it in the pool twice, or it would later be launched twice at once.
        .collectionCheck = false,
        .ignoreIdleRelease = true,
        .defaultCapacity = PoolCapacity,
        .maxSize = PoolMaxIdle,
    });
}

void Emitter::Update() {
    // 1. Emit.
    if (SwitchOn) {
        timerSpawn -= engine::Time::deltaTime();
        if (timerSpawn <= 0.0f) {
            // Set to the full interval rather than added to, so overshoot is dropped and a long
            // frame emits one ring, not several. With 0.25 s and 0.1 s frames, a ring comes every
            // third frame.
            timerSpawn = timerSpawnMax;
            CreateRing();
        }
    }
    // 2. Face the hero.
    if (objectPlayer) myCenter->transform().LookAt(objectPlayer->transform().position());
    // 3. Spin the models about their own forward, read in their own frame.
    engine::Transform& glow = modelGlow->transform();
    // The vector serves as angles in degrees per axis: a forward of (0, 0, 1) gives (0, 0, 10), a
    // roll of 10 degrees.
    glow.Rotate(glow.forward() * SpinDegrees);
    engine::Transform& core = modelCore->transform();
    core.Rotate(core.forward() * -SpinDegrees);
    // 4. The end of the path.
    if (myCart->position > myCart->path->PathLength() - 1.0f) engine::Destroy(&gameObject());
}

void Emitter::CreateRing() {
    // Get may return an idle ring or a new clone; SetMe treats both alike by setting position,
    // motion, power and lifetime afresh.
    const engine::Handle<engine::GameObject> ring = poolRings.Get();
    ring->GetComponent<DropMobile>()->SetMe(this, transform().position(), modelGlow->transform().rotation(), valueEssense,
                                           valueForce, valueTime);
}

void Emitter::FreeRing(const engine::Handle<engine::GameObject>& ring) {
    if (!ring) return;
    // Parked before the release, which switches the object off.
    ring->GetComponent<DropMobile>()->ClearMe(posClear->position());
    poolRings.Release(ring);
}

void Emitter::OnTriggerEnter(engine::Collider&) { engine::Destroy(&gameObject()); }

// Clear reaches only idle rings. One still in flight later finds its mySpawner handle empty, and
// its FreeMe destroys it.
void Emitter::OnDestroy() { poolRings.Clear(); }

} // namespace game
