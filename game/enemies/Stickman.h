#pragma once
#include "game/core/INpc.h"
#include "game/enemies/Brawler.h"

namespace game {

class GameEvent;

// The brawler that follows the hero's presence: it drops the hero when the hub says the hero is
// gone and finds it again when the hero is back, and it sets a destination only while it stands
// within a metre of the mesh. Jump pads launch it. Its relay is AnimatorTools (through INpc).
class Stickman : public Brawler, public INpc {
public:
    engine::Handle<engine::GameObject> targetSeek;  // the hero, found by the tag "Player"

    Stickman() : Brawler({.name = "Stickman", .samplesMesh = true, .logsStrike = false}) {}

    // INpc.
    void StrikeCheck() override { Brawler::StrikeCheck(); }
    void FreeUp() override { Brawler::FreeUp(); }
    void OnPlayerSpawn() override;
    void OnPlayerDeath() override;

    // Launches it: agent off, `force` (m/s) as its velocity, a hurt window to fly in.
    void Jump(const engine::Vector3& force);
    // The agent's velocity, m/s; zero without an agent.
    engine::Vector3 GetNavVelocity() const;

    static void Reflect(engine::TypeDecl& d);
    void Start() override;
    void OnDestroy() override;

protected:
    engine::Handle<engine::GameObject>& Chased() override { return targetSeek; }

private:
    engine::Handle<GameEvent> hub_;  // the hub it subscribed to
};

} // namespace game
