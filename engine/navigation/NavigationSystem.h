#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavWorld.h"
#include "engine/scene/FrameSystem.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;
class World;

// The world's navigation: the mesh of the scene, and the crowd of agents, moved in the navigation
// step. When a scene has loaded, its first NavMeshSurface says what the mesh is for: the mesh
// baked ahead beside the scene file (NavMeshFile) is taken when it was baked from the ground the
// physics world now holds (the static solid colliders on the surface's layers); otherwise the
// mesh is baked there and then, which takes tens of milliseconds (a mesh found stale or damaged
// is logged as an error; a scene with none, such as a test's, bakes quietly). In edit mode
// nothing is baked at a load.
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
    // and puts every enabled agent back on the new mesh. A failure is returned ("" when it baked
    // or had nothing to bake) and, outside edit mode, logged; the scene then has no mesh.
    std::string Bake(const NavMeshSurface* surface);
    // The running scene's first surface, if any.
    const NavMeshSurface* SceneSurface() const;
    // Why the last scene load could not take a mesh baked ahead ("Stage2.navmesh: ..., rebuild it
    // with tools/bake-navmesh"); empty when it took one or the scene has no surface.
    const std::string& bakedAheadProblem() const { return bakedAheadProblem_; }
    // For the content tools: bakes the running scene's mesh now and writes it beside the scene's
    // file; a scene without a surface has that file removed. True with what was done in `said`;
    // false with why not.
    bool BakeAhead(std::string& said);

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
    navigation::BakeInput InputFor(const NavMeshSurface& surface) const;
    // Takes the mesh baked ahead for the running scene when it was baked from `input`.
    bool TakeBakedAhead(const navigation::BakeInput& input);
    void PlaceAgents();

    World& world_;
    navigation::NavWorld server_;
    std::vector<NavMeshAgent*> agents_;
    bool fullReported_ = false;
    std::string bakedAheadProblem_;
};

std::unique_ptr<NavigationSystem> InstallNavigation(World& world);
void RegisterNavigationTypes();

} // namespace engine
