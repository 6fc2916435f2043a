/*
 * Turns the server's box search into a search by distance in the current world.
 */
#include "engine/navigation/NavMesh.h"

#include "engine/navigation/NavigationSystem.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& point, NavMeshHit& hit, float maxDistance, int /*areaMask*/) {
    hit = NavMeshHit{};
    NavigationSystem* navigation = NavigationSystem::Current();
    if (!navigation || !(maxDistance >= 0.0f)) return false;
    Vector3 nearest;
    if (!navigation->server().Nearest(point, {maxDistance, maxDistance, maxDistance}, nearest)) return false;
    const float distance = Vector3::Distance(point, nearest);
    // The box reaches past maxDistance at its corners: with 1, a find at offset (0.9, 0.9, 0) is
    // 1.27 away and refused.
    if (distance > maxDistance) return false;
    hit = {nearest, distance, true};
    return true;
}

} // namespace engine
