#pragma once
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "game/core/IActor.h"
#include "game/core/IDamageable.h"
#include "game/core/INpc.h"

namespace engine {
class AudioSource;
}

namespace game {

class CannonHead;
class CanvasHealth;
class GameEvent;

// The base of a turret: its health, team, reward and health bar. Every half second (the first
// time after the initial `timer`) it measures whether the hero is within `range` and tells its
// head only when that changes. It drops the hero when the hub says the hero has gone (dead,
// finished or veiled) and finds it again when the hero is back; a head already aiming keeps its
// target until a later check sees the hero leave the range. A turret that starts after the hero's
// spawn finds the hero then, unless the hero has gone meanwhile. Knocked out, it becomes a wreck that
// stays where it stands: base and head inactive, the destruction sound, `Value` power paid to the
// hero it was watching (nothing while it watches none).
//
// Units: metres, seconds; health in the hero's damage units.
class Cannon : public engine::Behaviour, public IActor, public IDamageable, public INpc {
public:
    engine::Handle<engine::GameObject> targetSeek;  // the hero; replaced on the hub's events
    engine::Handle<CannonHead> myHead;
    engine::Handle<CanvasHealth> hpBar;             // floating health bar
    engine::Handle<engine::AudioSource> myAudio;    // plays the destruction sound
    std::vector<engine::AssetRef<engine::AudioClip>> sfxClip;  // [0] destruction
    bool Active = false;    // armed: from Spawn until destroyed
    bool targetOn = false;  // the hero was in range at the last check
    float timer = 5.0f;     // to the next range check, s
    float range = 33.0f;    // engagement range, m (strictly closer counts)
    int myTeam = -1;
    float health = 0.0f;
    float healthMax = 3.0f;
    float Value = 1000.0f;  // power paid on destruction

    // IActor: arms base and head, full health. The range-check timer runs on.
    void Spawn() override;
    bool HasHealth() const override { return health > 0.0f; }
    // Ignored once knocked out; the push is ignored (a turret does not move).
    void Hurt(float amount, const engine::Vector3& push) override;
    int Team() const override { return myTeam; }
    // INpc. A turret strikes only by shooting.
    void StrikeCheck() override {}
    // Makes the turret a wreck; does nothing when it is one already (the knock-out clip may call it
    // after Hurt has).
    void FreeUp() override;
    void OnPlayerSpawn() override;
    void OnPlayerDeath() override;
    // The range test; tells the head when its answer changes.
    void CheckTarget();

    static void Reflect(engine::TypeDecl& d);
    static void CheckData(const Cannon& c, engine::DataCheck& check);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Handle<GameEvent> hub_;  // the hub it subscribed to
};

} // namespace game
