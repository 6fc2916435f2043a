/*
 * Installs the data loader and the engine's modules on a world, and takes the modules down in
 * reverse.
 */
#include "engine/app/Modules.h"

#include "engine/data/DataLoader.h"

namespace engine {

void Modules::Reset() {
    // Same order as the members' own destruction, so calling Reset early changes when the modules
    // go, not their sequence.
    cameras.reset();
    animation.reset();
    audio.reset();
    input.reset();
    ui.reset();
    render.reset();
    navigation.reset();
    physics.reset();
}

Modules InstallModules(World& world, bool mute) {
    data::Install(world);
    const std::string& assets = world.settings().assetsDir;
    Modules m;
    m.physics = InstallPhysics(world);
    m.navigation = InstallNavigation(world);
    m.render = InstallRender(world);
    m.ui = InstallUi(world);
    m.input = InstallInput(world);
    m.audio = InstallAudio(world, {mute, assets + "/sounds"});
    m.animation = InstallAnimation(world, assets + "/animation");
    m.cameras = InstallCameras(world);
    return m;
}

} // namespace engine
