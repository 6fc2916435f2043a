#include "game/stage/Healthbar.h"

#include "engine/scene/TypeRegistry.h"
#include "game/stage/BarFill.h"

namespace game {

void Healthbar::Reflect(engine::TypeDecl& d) {
    d.Field("myBar", &Healthbar::myBar);
    d.Field("barsize", &Healthbar::barsize);
}

void Healthbar::Awake() { barsize = FillSize(*myBar); }

void Healthbar::UpdateBar(float am, float mam) { SetFill(*myBar, barsize, am, mam, "Healthbar", toldZeroMaximum_); }

} // namespace game
