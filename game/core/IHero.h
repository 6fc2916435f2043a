#pragma once
#include "engine/scene/GameObject.h"
#include "game/core/GameState.h"
#include "game/core/IActor.h"
#include "game/core/IDamageable.h"

namespace game {

// The hero as the floors below the player's see it: the stage manager restarts its lives and ends
// the stage, the score tally counts its power down. `Player` is the one implementation; code on
// the player's floor and above uses Player itself.
class IHero : public IActor, public IDamageable {
public:
    // Collected power, the public `power`.
    virtual float Power() const = 0;
    // Writes the power; the label shows it at the next UpdateUI.
    virtual void SetPower(float power) = 0;
    // Rewrites the power label from the power (whole number).
    virtual void UpdateUI() = 0;
    // The stage is won: stop, play the finish, raise OnPlayerOff.
    virtual void Finish() = 0;
};

// Where the hero comes back after a knock-out: the checkpoint it last reached in the running stage
// (set by the checkpoint), none for the stage's start. It goes with the stage.
inline constexpr StateView<&Singletons::heroCheckpoint> HeroCheckpoint{};

// The tag that marks the hero's object.
inline constexpr const char* HeroTag = "Player";

// The one way to the hero: its object in the running scene (the one tagged "Player"); null where
// there is none (the kingdom).
inline engine::Handle<engine::GameObject> FindHero() { return engine::GameObject::FindWithTag(HeroTag); }

// The hero's component T (Player, or IHero below the player's floor); null without a hero.
template <class T>
engine::Handle<T> FindHero() {
    const engine::Handle<engine::GameObject> hero = FindHero();
    return hero ? hero->GetComponent<T>() : engine::Handle<T>();
}

} // namespace game
