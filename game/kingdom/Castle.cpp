#include "game/kingdom/Castle.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"

namespace game {

void Castle::Reflect(engine::TypeDecl& d) {
    d.Field("Parts", &Castle::Parts);
    d.Operation("UpdateCastle", &Castle::UpdateCastle);
}

int Castle::Band(int tier) {
    return std::max(0, static_cast<int>(std::floor(static_cast<float>(tier) * (1.0f / TiersPerPiece))));
}

void Castle::Start() {
    UpdateCastle();
    settled_ = true;
}

void Castle::UpdateCastle() {
    const auto& pieces = Parts->transform().children();
    const int n = std::min(Band(Macros::Tier), static_cast<int>(pieces.size()));
    // A copy of the list: showing a piece runs its Awake, which may add children elsewhere.
    const std::vector<engine::Transform*> shown(pieces.begin(), pieces.begin() + std::max(n, 0));
    for (engine::Transform* piece : shown)
        if (!piece->gameObject().activeSelf()) piece->gameObject().SetActive(true);
    piecesShown = 0;
    for (const engine::Transform* piece : Parts->transform().children()) piecesShown += piece->gameObject().activeSelf() ? 1 : 0;
}

} // namespace game
