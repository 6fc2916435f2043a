#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

// The navigation server: one mesh baked with Recast, queries and one crowd of agents with Detour.
// Components reach it through the navigation system; nothing of Recast or Detour shows here.
namespace engine::navigation {

// What the bake takes from the scene: the agents it is made for (metres, degrees) and its grain.
struct BakeSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentClimb = 0.4f;   // highest step
    float agentSlope = 45.0f;  // steepest walkable ground
    float cellSize = 0.2f;     // across
    float cellHeight = 0.1f;   // up
};

// What a mesh is baked from: the ground's triangles (x, y, z per vertex; three indices a triangle
// a, b, c, a face can be ground when Cross(b - a, c - a) points up) and the settings.
struct BakeInput {
    std::vector<float> vertices;
    std::vector<int> triangles;
    BakeSettings settings;
};

struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s²
};

class NavWorld {
public:
    // Room for this many agents at once.
    static constexpr int kMaxAgents = 1024;
    // Most cells of the height field a bake may span (across x and z). The stages span about
    // 220,000; the bake's time and memory grow faster than the cells (here 4M cells took 2 s and
    // 250 MB, 64M took 4.4 GB), so a ground past this is refused rather than stalling a phone.
    static constexpr long long kMaxCells = 4ll << 20;

    NavWorld();
    ~NavWorld();
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    // Builds the mesh over the input's triangles, replacing the old one and its agents. Nothing to
    // walk on bakes nothing (and is no failure). False, with `problem` said, when the ground spans
    // more than kMaxCells or Recast cannot build what it was given.
    bool Bake(const BakeInput& input, std::string& problem);
    // The mesh as Detour keeps it, what Bake made or Load took (empty without one): the bytes a
    // mesh baked ahead is shipped as.
    const std::vector<unsigned char>& meshData() const;
    // Takes a mesh that Bake made (its meshData) for agents of `settings`, replacing the old one
    // and its agents. False, with `problem` said, when Detour refuses the bytes (another version,
    // another byte order, damaged); the old mesh is gone then too.
    bool Load(const std::vector<unsigned char>& data, const BakeSettings& settings, std::string& problem);
    void Clear();
    bool hasMesh() const;
    int polygonCount() const;

    // The nearest point of the mesh inside the box of `halfExtents` around `point`.
    bool Nearest(const Vector3& point, const Vector3& halfExtents, Vector3& nearest) const;

    // An agent at the nearest mesh point within `halfExtents` of `position`; -1 when there is
    // none, no mesh, or no room.
    int AddAgent(const Vector3& position, const Vector3& halfExtents, const AgentParams& params);
    void RemoveAgent(int agent);
    void SetParams(int agent, const AgentParams& params);
    // Walk toward the mesh point nearest `target` (within `halfExtents`); false when there is none.
    bool SetTarget(int agent, const Vector3& target, const Vector3& halfExtents);
    void ClearTarget(int agent);
    bool hasTarget(int agent) const;
    // The crowd moves every agent by dt seconds.
    void Update(float dt);
    Vector3 Position(int agent) const;
    Vector3 Velocity(int agent) const;
    // Along the path to the target, metres; 0 without one.
    float RemainingDistance(int agent) const;
    int agentCount() const;
    // The mesh's surface as triangles, three points each, world space (debug drawing).
    void Triangles(std::vector<Vector3>& corners) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine::navigation
