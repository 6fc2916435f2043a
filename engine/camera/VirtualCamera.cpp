/*
 * Lists a camera with the world's camera system while it is enabled and stamps it on each enable,
 * so that the newest wins a tie.
 */
#include "engine/camera/VirtualCamera.h"

#include "engine/camera/CameraSystem.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

void VirtualCamera::Reflect(TypeDecl& d) {
    d.Field("priority", &VirtualCamera::priority);
    d.Field("fieldOfView", &VirtualCamera::fieldOfView);
}

void VirtualCamera::OnEnable() {
    CameraSystem* system = CameraSystem::Current();
    if (!system) return;
    liveSince_ = system->NextLiveStamp();
    // The flag keeps a camera from being listed twice.
    if (!listed_) system->Add(*this);
    listed_ = true;
}

void VirtualCamera::OnDisable() {
    if (CameraSystem* system = CameraSystem::Current(); system && listed_) system->Remove(*this);
    listed_ = false;
}

} // namespace engine
