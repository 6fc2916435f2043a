/*
 * Sends the model's sounds through one bounds-checked lookup and opens and closes the sword's
 * collider around a swing. The three operations are registered by name beside the fields, and the
 * data check asks for enough clips to reach the swing sound.
 */
#include "game/player/PlayerAnimator.h"

#include "engine/core/Debug.h"
#include "engine/math/TextFormat.h"
#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/services/ManagerAudio.h"

namespace game {

void PlayerAnimator::Reflect(engine::TypeDecl& d) {
    d.Field("colliderSword", &PlayerAnimator::colliderSword);
    d.Field("SFX", &PlayerAnimator::SFX);
    d.Operation("PlaySFX", &PlayerAnimator::PlaySFX);
    d.Operation("EnableSword", &PlayerAnimator::EnableSword);
    d.Operation("DisableSword", &PlayerAnimator::DisableSword);
    d.Check(&PlayerAnimator::CheckData);
}

void PlayerAnimator::CheckData(const PlayerAnimator& a, engine::DataCheck& check) {
    check.Expect(a.SFX.size() > SwingSound, "SFX", "at least 3 clips: land and jump, jump, swing");
}

void PlayerAnimator::PlaySFX(int num) {
    if (num < 0 || static_cast<std::size_t>(num) >= SFX.size()) {
        // Shared by all relays: after one warning, a bad number on another object is skipped
        // silently too.
        static bool told = false;
        if (!told)
            engine::Debug::LogWarning(engine::FormatText("PlayerAnimator on '{0}': no sound {1} in SFX (it holds {2}); skipped",
                                                         gameObject().name(), num, SFX.size()));
        told = true;
        return;
    }
    ManagerAudio::Play(SFX[static_cast<std::size_t>(num)], ManagerAudio::VariedPitch());
}

// If the swing clip is absent, PlaySFX just returns, so the collider still comes on.
void PlayerAnimator::EnableSword() {
    PlaySFX(SwingSound);
    colliderSword->SetEnabled(true);
}

void PlayerAnimator::DisableSword() { colliderSword->SetEnabled(false); }

} // namespace game
