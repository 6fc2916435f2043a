#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IActor.h"
#include "game/core/IDamageable.h"

namespace engine {
class Animator;
}

namespace game {

class PathOrk;

// The body of a path runner, a child of the runner's root (which carries the PathOrk). At its
// spawn it takes one of five lanes side by side along the path (local x -2 to 2), clones one of
// its `Meshes` as its model and starts the mover. It is knocked out in one piece: the hit that
// takes its health to 0 or below pays `Value` power to the hero (and counts as the hero's kill),
// and the whole runner goes at once.
//
// Units: metres; health in the hero's damage units.
class Ork : public engine::Behaviour, public IActor, public IDamageable {
public:
    engine::Handle<PathOrk> myController;            // nothing reads it: the mover is found above
    engine::Handle<engine::Animator> myAnimator;     // the model's: "Move" int, "Aerial" bool
    engine::Handle<engine::GameObject> mymesh;       // the current model clone
    std::vector<engine::Handle<engine::GameObject>> Meshes;  // model templates, one drawn per spawn
    engine::Color mycolor{0.0f, 0.0f, 0.0f, 0.0f};   // nothing reads it
    int myTeam = -1;
    float healthMax = 10.0f;
    float health = 0.0f;
    float Value = 500.0f;        // power paid on knock-out
    float power = 1.0f;          // nothing reads it: runners deal no damage
    engine::Vector3 meshposition;  // the model's local position
    float meshscale = 0.0f;      // the model's uniform local scale

    // IActor: lane, health and model, then the mover starts its path.
    void Spawn() override;
    bool HasHealth() const override { return health > 0.0f; }
    // Ignored once knocked out; the push is ignored.
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }
    // Destroys the runner's root (the body's parent) and so the whole runner.
    void FreeUp();

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
};

} // namespace game
