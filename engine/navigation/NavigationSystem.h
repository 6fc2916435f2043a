#pragma once
#include <memory>
#include <vector>

#include "engine/navigation/NavWorld.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class World;

// The world's navigation: the mesh, baked when a scene has loaded (from the physics world's static
// solid colliders, as the scene's NavMeshSurface says), and the crowd of agents, moved in the
// navigation step.
class NavigationSystem final : public FrameSystem {
public:
    // Joins `world` as its service and a frame system until destroyed (before the world).
    explicit NavigationSystem(World& world);
    ~NavigationSystem() override;

    static NavigationSystem* Current();
    navigation::NavWorld& server() { return server_; }

    void SceneLoaded() override;
    void NavigationStep(float deltaTime) override;
    // Bakes now from what the physics world holds, with `surface`'s settings (none: nothing),
    // and puts every enabled agent back on the new mesh. The bake's failures are logged.
    void Bake(const NavMeshSurface* surface);

    // For the agents.
    void Join(NavMeshAgent& agent);
    void Leave(NavMeshAgent& agent);
    bool Place(NavMeshAgent& agent, const Vector3& position);

    // The run report's "navigation" section.
    struct Report {
        int polygons = 0;
        int agents = 0;
        int onMesh = 0;
    };
    Report report() const;
    void AddToReport(ReportSection& report) const override;

private:
    void Send(NavMeshAgent& agent);

    World& world_;
    navigation::NavWorld server_;
    std::vector<NavMeshAgent*> agents_;
    bool fullReported_ = false;
};

std::unique_ptr<NavigationSystem> InstallNavigation(World& world);
void RegisterNavigationTypes();

} // namespace engine
