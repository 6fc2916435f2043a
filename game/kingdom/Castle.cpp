#include "game/kingdom/Castle.h"

#include <algorithm>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"

namespace game {

void Castle::Reflect(engine::TypeDecl& d) {
    d.Field("Parts", &Castle::Parts);
    d.Operation("UpdateCastle", &Castle::UpdateCastle);
    // The win card's forecast counts the pieces a bounty raises without the kingdom at hand.
    d.Check("Parts", +[](const Castle& c) -> std::string {
        return c.Parts && c.Parts->transform().childCount() == static_cast<std::size_t>(Macros::CastlePieces)
                   ? ""
                   : "an object with the castle's " + std::to_string(Macros::CastlePieces) + " pieces as its children (Macros::CastlePieces)";
    });
}

void Castle::Start() {
    UpdateCastle();
    settled_ = true;
}

void Castle::UpdateCastle() {
    const auto& pieces = Parts->transform().children();
    const int n = std::min(Macros::Band(Macros::Tier), static_cast<int>(pieces.size()));
    // A copy of the list: showing a piece runs its Awake, which may add children elsewhere.
    const std::vector<engine::Transform*> shown(pieces.begin(), pieces.begin() + std::max(n, 0));
    for (engine::Transform* piece : shown)
        if (!piece->gameObject().activeSelf()) piece->gameObject().SetActive(true);
    piecesShown = 0;
    for (const engine::Transform* piece : Parts->transform().children()) piecesShown += piece->gameObject().activeSelf() ? 1 : 0;
}

} // namespace game
