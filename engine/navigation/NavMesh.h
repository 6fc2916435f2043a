#pragma once
#include "engine/math/Vector3.h"

namespace engine {

// Where a query met the navigation mesh.
struct NavMeshHit {
    Vector3 position;       // on the mesh
    float distance = 0.0f;  // from the point asked about, metres
    bool hit = false;
};

// Questions to the running world's navigation mesh.
class NavMesh {
public:
    // Every area (the mesh has one area: walkable ground).
    static constexpr int AllAreas = -1;

    // The nearest point of the mesh within maxDistance (metres) of `point`; false (and `hit`
    // cleared) when there is none, no mesh, or no navigation in the world.
    static bool SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int areaMask = AllAreas);
};

} // namespace engine
