#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class SphereCollider;
}

namespace game {

// What becomes of a medal target once it has paid: removed for good (`owner` destroyed), or, with
// `resurrection`, hidden and out of reach for `timerset` seconds, then back at the place it
// started from. Between the payout and the revival the medal is retired: its hit counter ignores
// hits, so two hits in one step cannot pay twice.
class MedalLazarus : public engine::Behaviour {
public:
    engine::Handle<engine::GameObject> owner;            // destroyed when the medal is not revived
    engine::Handle<engine::GameObject> mesh;             // the first child, the visible model; found before the first frame
    engine::Handle<engine::SphereCollider> mycollider;   // the collider on this object; found before the first frame
    bool resurrection = false;                           // revive after paying instead of going
    engine::Vector3 origin;                              // world position before the first frame
    float timer = 0.0f;                                  // s until revival
    float timerset = 0.0f;                               // revival delay, s

    // Retires the medal after a payout.
    void FreeUp();
    // Paid and not yet revived (or about to go).
    bool Retired() const { return retired_; }

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void Update() override;

private:
    void Revive();
    bool retired_ = false;
};

} // namespace game
