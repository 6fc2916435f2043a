/*
 * Applies what the hero touches: an Orb pays its payload, and failing that a LightRune pays a
 * bonus computed from the hero's current power. Both pay power through Player::AddPower, so the
 * hero's hit multiplier scales it once more. Each pickup is marked collected at the end, which
 * turns away its later contacts.
 */
#include "game/player/Collector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/core/Macros.h"
#include "game/course/LightRune.h"
#include "game/course/Orb.h"
#include "game/player/Player.h"

namespace game {

void Collector::Reflect(engine::TypeDecl& d) {
    d.Field("myMaster", &Collector::myMaster);
    d.Field("compOrb", &Collector::compOrb).Optional();
}

int Collector::RuneGain(float power, int tier, float exponent) {
    // Power 10, tier 4 and exponent 0.5 give 10 * 2 = 20. Double holds both int limits exactly, so
    // the clamp below is exact.
    const double gain = std::trunc(static_cast<double>(power) * std::pow(static_cast<double>(tier), static_cast<double>(exponent)));
    if (!std::isfinite(gain)) return 0;
    // Clamped before the cast, since casting a double outside the int range is undefined.
    return static_cast<int>(std::clamp(gain, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void Collector::OnTriggerEnter(engine::Collider& other) {
    Player& hero = *myMaster;
    if (!hero.HasHealth()) return;
    engine::GameObject& object = other.gameObject();
    compOrb = object.GetComponent<Orb>();
    if (compOrb) {
        Orb& orb = *compOrb;
        if (orb.Collected()) return;
        hero.AddPower(orb.essense);
        if (orb.aegis) hero.AegisVail();
        if (orb.health > 0.0f) hero.AddHealth(orb.health);
        if (orb.multiMelee > 1.0f) hero.SetMultiMelee(orb.multiMelee);
        if (orb.multiRange > 1.0f) hero.SetMultiRange(orb.multiRange);
        if (orb.regenTimer > 0.0f) hero.TimerRegen(orb.regenTimer);
        if (orb.speedTimer > 0.0f) hero.TimerSpeed(orb.speedTimer);
        if (orb.obfuscate) hero.Obfuscate();
        orb.Collect();
        return;
    }
    auto rune = object.GetComponent<LightRune>();
    if (!rune || rune->Collected()) return;
    // An out-of-range difficulty uses the nearest end of the table.
    const std::size_t difficulty = static_cast<std::size_t>(std::clamp(Macros::Difficulty, 0, static_cast<int>(Macros::rate.size()) - 1));
    hero.AddPower(static_cast<float>(RuneGain(hero.power, Macros::Tier, Macros::rate[difficulty])));
    rune->Collect();
}

} // namespace game
