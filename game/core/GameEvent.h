#pragma once
#include "engine/scene/Action.h"
#include "engine/scene/Behaviour.h"
#include "game/core/RunStats.h"

namespace game {

// The player event hub of a stage: broadcasts the hero's appearance, disappearance and start to
// whoever subscribed. Only the hero raises the events. Subscribers subscribe before their first
// frame through `current`, bind their own operation (Action::Of<&T::Method>(this)) and
// unsubscribe when destroyed.
class GameEvent : public engine::Behaviour {
public:
    // The hub of the running stage: the most recently created one; null in a scene without one.
    static constexpr StateView<&Singletons::hub> current{};

    engine::ActionList OnPlayerOn;     // the hero has appeared (spawned, or came out of hiding)
    engine::ActionList OnPlayerOff;    // the hero has disappeared (hidden, dead or finished)
    engine::ActionList OnPlayerStart;  // the hero has started running

    void Awake() override;

    void PlayerOn() {
        ++RunStats::playerOn;
        present_ = true;
        OnPlayerOn.Raise();
    }
    void PlayerOff() {
        ++RunStats::playerOff;
        present_ = false;
        OnPlayerOff.Raise();
    }
    // Whether the hero is there: the last of OnPlayerOn and OnPlayerOff raised was OnPlayerOn. A
    // subscriber that starts after the hero's spawn (placed after it in the scene, or made later)
    // has missed that OnPlayerOn and asks this instead.
    bool PlayerPresent() const { return present_; }
    void PlayerStart() {
        ++RunStats::playerStart;
        OnPlayerStart.Raise();
    }

    static void Reflect(engine::TypeDecl& decl);

private:
    bool present_ = false;
};

} // namespace game
