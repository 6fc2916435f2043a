#include "game/kingdom/CastleSite.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/TypeRegistry.h"
#include "game/kingdom/Castle.h"

namespace game {

void CastleSite::Reflect(engine::TypeDecl& d) {
    d.Field("myCastle", &CastleSite::myCastle);
    d.Field("showBefore", &CastleSite::showBefore);
}

bool CastleSite::Begun() const {
    const auto& pieces = myCastle->Parts->transform().children();
    return !pieces.empty() && pieces.front()->gameObject().activeSelf();
}

void CastleSite::Start() { Show(); }

// The first piece rises during a visit's count: the site gives way to it in that frame.
void CastleSite::Update() { Show(); }

void CastleSite::Show() {
    const bool show = !Begun();
    for (const auto& object : showBefore)
        if (object && object->activeSelf() != show) object->SetActive(show);
}

} // namespace game
