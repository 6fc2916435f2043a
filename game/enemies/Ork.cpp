/*
 * Takes a path runner's body from placement to removal. Start tallies it and calls Spawn, which
 * refills the health, picks a lane, swaps in a model and then starts the mover. After that the
 * body acts only when Hurt is called, and the hit that uses up its health pays the hero and calls
 * FreeUp.
 */
#include "game/enemies/Ork.h"

#include "engine/animation/Animator.h"
#include "engine/animation/DrivenParameters.h"
#include "engine/math/Random.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/CombatTally.h"
#include "game/core/IHero.h"
#include "game/enemies/PathOrk.h"
#include "game/player/Player.h"

namespace game {

void Ork::Reflect(engine::TypeDecl& d) {
    d.Field("myController", &Ork::myController).Optional();
    // "Aerial" is set by the runner's PathOrk.
    using enum engine::AnimatorController::ParamType;
    engine::AnimatorField(d, "myAnimator", &Ork::myAnimator, {{"Move", Int}, {"Aerial", Bool}}).Optional();
    d.Field("mymesh", &Ork::mymesh).Optional();
    d.Field("Meshes", &Ork::Meshes);
    d.Field("mycolor", &Ork::mycolor);
    d.Field("myTeam", &Ork::myTeam);
    d.Field("healthMax", &Ork::healthMax);
    d.Field("health", &Ork::health);
    d.Field("Value", &Ork::Value);
    d.Field("power", &Ork::power);
    d.Field("meshposition", &Ork::meshposition);
    d.Field("meshscale", &Ork::meshscale);
    d.Operation("FreeUp", &Ork::FreeUp);
    d.Check("Meshes", +[](const Ork& o) -> std::string { return o.Meshes.empty() ? "at least one model template" : ""; });
}

void Ork::Start() {
    CombatTally::Spawned("Ork");
    Spawn();
}

void Ork::Spawn() {
    const engine::Vector3 at = transform().localPosition();
    const int lane = engine::Random::Range(0, 5);
    health = healthMax;
    // The integer range leaves out its upper end, so the draw is 0 to 4 and x is -2 to 2; a draw
    // of 3 gives x = 1.
    transform().SetLocalPosition({static_cast<float>(lane - 2), at.y, at.z});
    // The previous clone goes first, so a repeated Spawn does not leave two models on one body.
    if (mymesh) engine::Destroy(mymesh);
    if (!Meshes.empty()) {
        const auto& model = Meshes[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(Meshes.size())))];
        engine::GameObject& copy = engine::Instantiate(*model, &transform());
        mymesh = &copy;
        // Looked up again for each clone, since the old handle belonged to the model just
        // destroyed; it is null when the model's root has no Animator.
        myAnimator = copy.GetComponent<engine::Animator>();
        if (myAnimator) myAnimator->SetInteger("Move", 1);
        copy.transform().SetLocalScale(engine::Vector3::one * meshscale);
        copy.transform().SetLocalPosition(meshposition);
    }
    // Last, so the lane, health and model are in place when the path begins. A body with no
    // PathOrk on or above it simply stays put.
    if (const engine::Handle<PathOrk> mover = gameObject().GetComponentInParent<PathOrk>()) mover->PathStart();
}

void Ork::Hurt(float amount, const engine::Vector3& /*push*/) {
    // Destruction waits for the end of the frame, so more hits can still arrive. From health 10,
    // two hits of 6 leave -2 and pay once; a third stops here.
    if (health <= 0.0f) return;
    health -= amount;
    CombatTally::Dealt(amount);
    if (health > 0.0f) return;
    CombatTally::KnockedOut("Ork");
    if (const engine::Handle<Player> hero = FindHero<Player>()) {
        hero->AddPower(Value);
        hero->OnKill();
    }
    FreeUp();
}

void Ork::FreeUp() {
    engine::Transform* root = transform().parent();
    // A body without a parent destroys just its own object.
    engine::Destroy(root ? &root->gameObject() : &gameObject());
}

} // namespace game
