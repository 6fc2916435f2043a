/*
 * Keeps the lists of enabled virtual cameras and camera brains of one world, steps the brains each
 * frame and picks the camera to show. The constructor publishes the system as a service of the
 * world, which is how a camera finds it in OnEnable; a camera enabled while there is no system is
 * not listed.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/BezierPath.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/FollowCamera.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

CameraSystem::CameraSystem(World& world) : world_(world) {
    world_.Provide<CameraSystem>(this);
    world_.AddSystem(this);
}

CameraSystem::~CameraSystem() {
    world_.RemoveSystem(this);
    world_.Provide<CameraSystem>(nullptr);
}

CameraSystem* CameraSystem::Current() { return World::HasCurrent() ? World::Current().Service<CameraSystem>() : nullptr; }

void CameraSystem::Add(VirtualCamera& camera) { cameras_.Add(camera); }
void CameraSystem::Remove(VirtualCamera& camera) { cameras_.Remove(camera); }
void CameraSystem::Add(CameraBrain& brain) { brains_.Add(brain); }
void CameraSystem::Remove(CameraBrain& brain) { brains_.Remove(brain); }

VirtualCamera* CameraSystem::Best() const {
    VirtualCamera* best = nullptr;
    for (const Handle<VirtualCamera>& h : cameras_) {
        VirtualCamera* c = h.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        // On equal priority the later stamp wins: cameras with priority 10 and stamp 3, 10 and 5,
        // and 5 and 9 give the second.
        if (!best || c->priority > best->priority || (c->priority == best->priority && c->liveSince() > best->liveSince())) best = c;
    }
    return best;
}

void CameraSystem::Step(float dt) {
    brains_.EachLive([dt](CameraBrain& brain) { brain.Step(dt); });
    // Best() skips empty handles itself, so pruning can wait until the brains have stepped.
    cameras_.Prune();
    brains_.Prune();
}

void RegisterCameraTypes() {
    auto& types = TypeRegistry::Get();
    types.Add<BezierPath>("BezierPath");
    types.Add<DollyCart>("DollyCart");
    types.AddAbstract<VirtualCamera>("VirtualCamera");
    types.Add<FollowCamera>("FollowCamera");
    types.Add<OrbitCamera>("OrbitCamera");
    types.Add<CameraBrain>("CameraBrain");
}

std::unique_ptr<CameraSystem> InstallCameras(World& world) {
    RegisterCameraTypes();
    return std::make_unique<CameraSystem>(world);
}

} // namespace engine
