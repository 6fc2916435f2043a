/*
 * Keeps a world's navigation mesh in step with its loaded scene and moves the joined agents over
 * it. A scene load either takes the stored mesh, if its input still matches, or bakes one outside
 * edit mode, and agents are then placed again from where their transforms stand. Each step sends
 * changed agent settings to the crowd, advances it, and copies the results back to the transforms.
 * An agent's agent_ is its index in the crowd, -1 while it has no place there, and slot_ is its
 * index in agents_.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/Debug.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// How far an agent looks for the mesh when it is placed or sent somewhere.
const Vector3 kPlacement{2.0f, 3.0f, 2.0f};

// The values are matched by position, so this order must follow the fields of AgentParams.
navigation::AgentParams ParamsOf(const NavMeshAgent& a) { return {a.radius, a.height, a.speed, a.acceleration}; }

} // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {
    world_.Provide<NavigationSystem>(this);
    world_.AddSystem(this);
}

NavigationSystem::~NavigationSystem() {
    // Agents still joined are cut loose, so that none keeps a pointer to a destroyed system.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->agent_ = -1;
    }
    world_.RemoveSystem(this);
    world_.Provide<NavigationSystem>(nullptr);
}

NavigationSystem* NavigationSystem::Current() {
    return World::HasCurrent() ? World::Current().Service<NavigationSystem>() : nullptr;
}

// Roots are searched in the world's order and the first surface found wins; further ones have no
// effect on the mesh.
const NavMeshSurface* NavigationSystem::SceneSurface() const {
    for (GameObject* root : world_.RootObjects()) {
        const auto found = root->GetComponentsInChildren<NavMeshSurface>();
        if (!found.empty()) return found.front().Get();
    }
    return nullptr;
}

void NavigationSystem::SceneLoaded() {
    bakedAheadProblem_.clear();
    const NavMeshSurface* surface = SceneSurface();
    // Without a physics system there is no ground to compare a stored mesh with, so none is taken.
    if (surface && world_.Service<PhysicsSystem>() && TakeBakedAhead(InputFor(*surface))) return;
    // Bake is called for a null surface too, which clears the mesh of the scene before.
    if (!world_.editMode()) Bake(surface);
}

// Both the check of a stored mesh and every bake take their input from here, so like is compared
// with like. Without a physics system the vertices and triangles stay empty.
navigation::BakeInput NavigationSystem::InputFor(const NavMeshSurface& surface) const {
    navigation::BakeInput in;
    if (PhysicsSystem* physics = world_.Service<PhysicsSystem>())
        physics->server().StaticTriangles(surface.layers.value, in.vertices, in.triangles);
    in.settings.agentRadius = surface.agentRadius;
    in.settings.agentHeight = surface.agentHeight;
    in.settings.agentClimb = surface.agentClimb;
    in.settings.agentSlope = surface.agentSlope;
    in.settings.cellSize = surface.cellSize;
    in.settings.cellHeight = surface.cellHeight;
    return in;
}

bool NavigationSystem::TakeBakedAhead(const navigation::BakeInput& input) {
    const std::string path = navigation::NavMeshFile::PathFor(world_.ActiveScenePath());
    const bool exists = std::filesystem::exists(path);
    navigation::NavMeshFile file;
    std::string why;
    // Differs is asked only after a successful read, and an empty answer means a match. Either way
    // `why` ends up holding the reason for a refusal.
    if (!file.Read(path, why) || !(why = file.Differs(input)).empty()) {
        bakedAheadProblem_ = path + ": " + why + "; rebuild it with tools/bake-navmesh";
        // A scene without a mesh of its own (a test's) bakes as it always did; one whose mesh is
        // stale or damaged says so, and the author's check refuses it.
        if (exists && !world_.editMode()) Debug::LogError("navigation: " + bakedAheadProblem_ + " (baked now instead)");
        return false;
    }
    // The old indices must go before the mesh is replaced: Place hands agent_ to RemoveAgent, and
    // a stale index could name another agent's place.
    for (NavMeshAgent* a : agents_) a->agent_ = -1;
    if (!server_.Load(file.mesh, input.settings, why)) {
        bakedAheadProblem_ = path + ": " + why + "; rebuild it with tools/bake-navmesh";
        if (!world_.editMode()) Debug::LogError("navigation: " + bakedAheadProblem_ + " (baked now instead)");
        return false;
    }
    PlaceAgents();
    return true;
}

std::string NavigationSystem::Bake(const NavMeshSurface* surface) {
    for (NavMeshAgent* a : agents_) a->agent_ = -1;
    server_.Clear();
    std::string problem;
    // A missing surface or physics system is not a failure: the condition stops early and
    // `problem` stays empty.
    const bool failed = surface && world_.Service<PhysicsSystem>() && !server_.Bake(InputFor(*surface), problem);
    // In edit mode the content tools say it themselves.
    if (failed && !world_.editMode()) Debug::LogError("navigation mesh of '" + surface->gameObject().name() + "' not baked: " + problem);
    PlaceAgents();
    return problem;
}

void NavigationSystem::PlaceAgents() {
    for (NavMeshAgent* a : agents_) Place(*a, a->transform().position());
}

bool NavigationSystem::BakeAhead(std::string& said) {
    const std::string scene = world_.ActiveScenePath();
    const std::string path = navigation::NavMeshFile::PathFor(scene);
    const NavMeshSurface* surface = SceneSurface();
    if (!surface) {
        std::error_code ec;
        // Removing a file that does not exist returns false but sets no error, so a scene that
        // never had a mesh still succeeds.
        const bool removed = std::filesystem::remove(path, ec);
        said = scene + (removed ? ": no NavMeshSurface; " + path + " removed" : ": no NavMeshSurface, nothing to bake");
        return !ec;
    }
    navigation::NavMeshFile file;
    // The input is written along with the mesh, for a later load to compare with the ground it
    // finds.
    file.input = InputFor(*surface);
    std::string problem;
    if (!server_.Bake(file.input, problem)) {
        said = scene + ": the navigation mesh could not be baked: " + problem;
        return false;
    }
    PlaceAgents();
    file.mesh = server_.meshData();
    if (!file.Write(path, problem)) {
        said = path + ": " + problem;
        return false;
    }
    // The triangle list holds three indices for each triangle, so 36 entries are reported as 12.
    said = path + ": " + std::to_string(server_.polygonCount()) + " polygons from " + std::to_string(file.input.triangles.size() / 3) +
           " triangles of ground";
    return true;
}

// The agent stays listed even when Place fails, so a later bake or load tries it again. Joining
// twice does nothing.
void NavigationSystem::Join(NavMeshAgent& agent) {
    if (agent.system_) return;
    agent.system_ = this;
    agent.slot_ = agents_.size();
    agents_.push_back(&agent);
    Place(agent, agent.transform().position());
}

void NavigationSystem::Leave(NavMeshAgent& agent) {
    if (agent.system_ != this) return;
    server_.RemoveAgent(agent.agent_);
    agent.agent_ = -1;
    agent.system_ = nullptr;
    // The last agent fills the gap, which avoids a search but changes the order. With five agents,
    // when slot 1 leaves, the agent from slot 4 moves to 1 and its slot_ is updated before the
    // list shrinks.
    agents_[agent.slot_] = agents_.back();
    agents_[agent.slot_]->slot_ = agent.slot_;
    agents_.pop_back();
}

// (Re)joins the crowd at the mesh point nearest `position` and puts the object there.
bool NavigationSystem::Place(NavMeshAgent& agent, const Vector3& position) {
    Vector3 on;
    // With no mesh in reach it returns before touching the crowd, so an agent already placed keeps
    // its place.
    if (!server_.Nearest(position, kPlacement, on)) return false;
    server_.RemoveAgent(agent.agent_);
    agent.agent_ = server_.AddAgent(on, kPlacement, ParamsOf(agent));
    if (agent.agent_ < 0) {
        if (!fullReported_) Debug::LogError("navigation: the crowd is full (" + std::to_string(navigation::NavWorld::kMaxAgents) +
                                            " agents); raise NavWorld::kMaxAgents");
        // Set once and not reset, so a full crowd is logged a single time in the system's life.
        fullReported_ = true;
        return false;
    }
    // AddAgent has just received these values; recording them keeps Send from repeating them at
    // the next step.
    agent.sentSpeed_ = agent.speed;
    agent.sentAcceleration_ = agent.acceleration;
    agent.sentRadius_ = agent.radius;
    agent.sentHeight_ = agent.height;
    agent.transform().SetPosition(on);
    return true;
}

void NavigationSystem::Send(NavMeshAgent& a) {
    if (a.speed == a.sentSpeed_ && a.acceleration == a.sentAcceleration_ && a.radius == a.sentRadius_ &&
        a.height == a.sentHeight_)
        return;
    a.sentSpeed_ = a.speed;
    a.sentAcceleration_ = a.acceleration;
    a.sentRadius_ = a.radius;
    a.sentHeight_ = a.height;
    server_.SetParams(a.agent_, ParamsOf(a));
}

void NavigationSystem::NavigationStep(float deltaTime) {
    // Written as a negated comparison so that a NaN time step is refused along with zero and
    // negative ones.
    if (!server_.hasMesh() || !(deltaTime > 0.0f)) return;
    for (NavMeshAgent* a : agents_)
        if (a->agent_ >= 0) Send(*a);
    server_.Update(deltaTime);
    for (NavMeshAgent* a : agents_) {
        if (a->agent_ < 0) continue;
        Transform& t = a->transform();
        t.SetPosition(server_.Position(a->agent_));
        // An agent has arrived once the distance left is at most stoppingDistance; its target is
        // then dropped.
        if (server_.hasTarget(a->agent_) && server_.RemainingDistance(a->agent_) <= a->stoppingDistance)
            server_.ClearTarget(a->agent_);
        const Vector3 v = server_.Velocity(a->agent_);
        const Vector3 flat(v.x, 0.0f, v.z);
        // Below about 0.01 units per second the direction is too weak to face. The turn is capped
        // for each step: an angularSpeed of 120 over 0.02 s allows 2.4.
        if (a->updateRotation && flat.sqrMagnitude() > 1e-4f)
            t.SetRotation(Quaternion::RotateTowards(t.rotation(), Quaternion::LookRotation(flat), a->angularSpeed * deltaTime));
    }
}

void NavigationSystem::AddToReport(ReportSection& report) const {
    const Report r = this->report();
    report.push_back({"navigation", ReportSection{{"polygons", r.polygons}, {"agents", r.agents}, {"agents_on_mesh", r.onMesh}}});
}

NavigationSystem::Report NavigationSystem::report() const {
    Report r;
    r.polygons = server_.polygonCount();
    r.agents = static_cast<int>(agents_.size());
    // Agents that joined but found no mesh nearby or no room in the crowd make this smaller than
    // r.agents.
    for (const NavMeshAgent* a : agents_) r.onMesh += a->agent_ >= 0 ? 1 : 0;
    return r;
}

void RegisterNavigationTypes() {
    auto& types = TypeRegistry::Get();
    types.Add<NavMeshSurface>("NavMeshSurface");
    types.Add<NavMeshAgent>("NavMeshAgent");
}

// The caller owns the system, and must keep it for as long as the world needs navigation.
std::unique_ptr<NavigationSystem> InstallNavigation(World& world) {
    RegisterNavigationTypes();
    return std::make_unique<NavigationSystem>(world);
}

} // namespace engine
