#pragma once
#include <memory>
#include <vector>

#include "engine/scene/ComponentList.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

// The world's camera step: every camera brain follows its best virtual camera.
class CameraSystem final : public FrameSystem {
public:
    // Joins `world` until destroyed, which must come before the world goes.
    explicit CameraSystem(World& world);
    ~CameraSystem() override;
    static CameraSystem* Current();

    void Step(float dt);
    void CameraStep(float dt) override { Step(dt); }

    // Live virtual cameras (enabled on active objects) and brains.
    void Add(VirtualCamera& camera);
    void Remove(VirtualCamera& camera);
    void Add(CameraBrain& brain);
    void Remove(CameraBrain& brain);
    // The live camera a brain should show: highest priority, of equals the one live last; nullptr
    // when none.
    VirtualCamera* Best() const;
    unsigned long NextLiveStamp() { return ++stamp_; }

private:
    ComponentList<VirtualCamera> cameras_;
    ComponentList<CameraBrain> brains_;
    unsigned long stamp_ = 0;
    World& world_;
};

// The camera system for `world`, its component types registered; the caller owns the system and
// destroys it before the world.
std::unique_ptr<CameraSystem> InstallCameras(World& world);
void RegisterCameraTypes();

} // namespace engine
