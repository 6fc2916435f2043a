/*
 * Hides the two placement markers in Start; each is checked first, so a spawn point set up without
 * them starts normally.
 */
#include "game/player/SpawnPoint.h"

#include "engine/scene/TypeRegistry.h"

namespace game {

void SpawnPoint::Reflect(engine::TypeDecl& d) {
    d.Field("lookPosition", &SpawnPoint::lookPosition).Optional();
    d.Field("Sphere", &SpawnPoint::Sphere).Optional();
    d.Field("SphereAim", &SpawnPoint::SphereAim).Optional();
}

void SpawnPoint::Start() {
    if (Sphere) Sphere->SetActive(false);
    if (SphereAim) SphereAim->SetActive(false);
}

} // namespace game
