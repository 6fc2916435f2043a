/*
 * Passes animation cues on to the INpc on another object, looked up anew for each cue.
 */
#include "game/enemies/AnimatorTools.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/INpc.h"

namespace game {

void AnimatorTools::Reflect(engine::TypeDecl& d) {
    d.Field("Owner", &AnimatorTools::Owner);
    d.Operation("Strike", &AnimatorTools::Strike);
    d.Operation("FreeUp", &AnimatorTools::FreeUp);
    d.Check(&AnimatorTools::CheckData);
}

void AnimatorTools::CheckData(const AnimatorTools& a, engine::DataCheck& check) {
    // An empty Owner passes this check; one that is set but has no INpc fails it.
    check.Expect(!a.Owner || a.Owner->GetComponent<INpc>(), "Owner",
                 "an object whose actor strikes and frees up on cue (a Stickman or a Cannon)");
}

// Owner must be set by the time a cue arrives.
void AnimatorTools::Strike() { Owner->GetComponent<INpc>()->StrikeCheck(); }

void AnimatorTools::FreeUp() { Owner->GetComponent<INpc>()->FreeUp(); }

} // namespace game
