/*
 * Forwards game code's static calls to the social service of the current world, looked up afresh
 * on each call, so no pointer outlives a change of world.
 */
#include "engine/app/SocialNetwork.h"

#include "engine/core/Debug.h"
#include "engine/scene/World.h"

namespace engine {

SocialService* SocialNetwork::Service() {
    return World::HasCurrent() ? World::Current().Service<SocialService>() : nullptr;
}

bool SocialNetwork::IsInitialized() {
    const SocialService* s = Service();
    return s && s->IsInitialized();
}

void SocialNetwork::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    if (SocialService* s = Service()) {
        s->Init(std::move(onInitComplete), std::move(onHideGame));
        return;
    }
    // Static, so the warning comes once per process, however many worlds run without a service.
    static bool told = false;
    if (!told) Debug::LogWarning("SocialNetwork: no social network service in this run; it is not started");
    told = true;
}

void SocialNetwork::ActivateApp() {
    if (SocialService* s = Service()) s->ActivateApp();
}

} // namespace engine
