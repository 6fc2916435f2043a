#include "game/stage/PowerIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/stage/BarFill.h"

namespace game {

void PowerIcon::Reflect(engine::TypeDecl& d) {
    d.Field("Cooldown", &PowerIcon::Cooldown);
    d.Field("cdSize", &PowerIcon::cdSize);
    d.Operation("UpdateCD", &PowerIcon::UpdateCD);
}

void PowerIcon::Awake() { cdSize = FillSize(*Cooldown); }

void PowerIcon::UpdateCD(float percent) {
    // The hero divides a countdown by its last reload, which is 0 / 0 before the first pickup.
    const float share = std::isnan(percent) ? 0.0f : std::clamp(percent, 0.0f, 1.0f);
    if (auto rect = Cooldown->GetComponent<engine::RectTransform>()) rect->SetSize({cdSize.x, cdSize.y * share});
}

} // namespace game
