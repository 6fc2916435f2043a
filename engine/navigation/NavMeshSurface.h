#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/LayerMask.h"

namespace engine {

// What a scene's navigation mesh is baked for. When a scene loads, the first surface of the scene
// bakes the mesh from the static solid colliders on its layers; a scene without one has no mesh
// (its agents are off the mesh). Metres and degrees; the loader refuses values out of range.
class NavMeshSurface : public Behaviour {
public:
    LayerMask layers = LayerMask::Everything();  // whose static solid colliders are ground
    float agentRadius = 0.5f;   // the mesh keeps this far from walls, 0-10
    float agentHeight = 2.0f;   // the headroom it needs, 0.1-50
    float agentClimb = 0.4f;    // the highest step it walks up, 0 up to the height
    float agentSlope = 45.0f;   // the steepest ground it walks, 0-89 degrees
    float cellSize = 0.2f;      // the grain across, 0.05-5 (finer is slower to bake)
    float cellHeight = 0.1f;    // the grain up, 0.02-5

    static void Reflect(TypeDecl& d);
};

} // namespace engine
