#pragma once
#include <memory>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// The engine's modules for one world, in floor order (which is also the order their systems run
// within a phase). They must go before the world they joined: declare them after it, or Reset.
struct Modules {
    std::unique_ptr<PhysicsSystem> physics;
    std::unique_ptr<NavigationSystem> navigation;
    std::unique_ptr<RenderSystem> render;
    std::unique_ptr<UiSystem> ui;
    std::unique_ptr<InputSystem> input;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<AnimationSystem> animation;
    std::unique_ptr<CameraSystem> cameras;

    // Takes them away, the last installed first.
    void Reset();
};

// The data loader and every module on `world`, in floor order, for a run, --check and tests alike:
// the modules register their component types and asset kinds, so files check as in a run. Sounds
// and controllers come from the world's assets folder; `mute` plays sound on the silent device.
Modules InstallModules(World& world, bool mute);

} // namespace engine
