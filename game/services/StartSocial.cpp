/*
 * Awake either reports an activation to a service that already runs or initializes it with two
 * callbacks: one activates the app after a successful start, the other stops and restores game
 * time. Start then removes surplus event systems.
 */
#include "game/services/StartSocial.h"

#include <functional>

#include "engine/app/SocialNetwork.h"
#include "engine/core/Debug.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"

namespace game {

namespace {

void InitComplete() {
    // Being called back does not prove success, so the service's state is asked before activating.
    if (engine::SocialNetwork::IsInitialized()) engine::SocialNetwork::ActivateApp();
    else engine::Debug::LogError("Couldn't initialize");
}

// The game is paused while the service's own screens cover it.
void OnHideGame(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

// Made once per process and handed to every start-up.
const std::function<void()>& InitCompleteCallback() {
    // Static, so the returned reference outlives this call.
    static const std::function<void()> callback = &InitComplete;
    return callback;
}
const std::function<void(bool)>& HideGameCallback() {
    static const std::function<void(bool)> callback = &OnHideGame;
    return callback;
}

} // namespace

void StartSocial::Reflect(engine::TypeDecl&) {}  // no fields

void StartSocial::Awake() {
    if (engine::SocialNetwork::IsInitialized()) {
        engine::SocialNetwork::ActivateApp();
        return;
    }
    engine::SocialNetwork::Init(InitCompleteCallback(), HideGameCallback());
}

void StartSocial::Start() {
    const auto systems = engine::EventSystem::All();
    // Starts at 1 to keep the first system listed; a list of none or one is left alone.
    for (std::size_t i = 1; i < systems.size(); ++i) engine::Destroy(&systems[i]->gameObject());
}

} // namespace game
