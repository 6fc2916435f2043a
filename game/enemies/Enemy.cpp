/*
 * Keeps an enemy's single power number, its label and its one-time defeat in step; TakeDamage
 * drives all three once Start has filled the power.
 */
#include "game/enemies/Enemy.h"

#include "engine/math/TextFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/core/CombatTally.h"
#include "game/core/IHero.h"
#include "game/player/Player.h"

namespace game {

void Enemy::Reflect(engine::TypeDecl& d) {
    d.Field("thePlayer", &Enemy::thePlayer).Optional();
    d.Field("textPower", &Enemy::textPower);
    d.Field("power", &Enemy::power);
    d.Field("Maxpower", &Enemy::Maxpower);
    d.Operation("TakeDamage", &Enemy::TakeDamage);
    d.Operation("UpdateUI", &Enemy::UpdateUI);
}

void Enemy::Awake() {
    thePlayer = FindHero<Player>();
}

void Enemy::Start() {
    // Overwrites whatever `power` the scene gave; `Maxpower` alone sets the starting strength.
    power = Maxpower;
    CombatTally::Spawned("Enemy");
    UpdateUI();
}

void Enemy::UpdateUI() { textPower->text = engine::ToFixed(power, 0); }

void Enemy::TakeDamage(float dmg) {
    // Until it is removed at the end of the frame, more hits may come: the reward is paid once.
    if (defeated_) return;
    power -= dmg;
    CombatTally::Dealt(dmg);
    if (power <= 0.0f) {
        defeated_ = true;
        CombatTally::KnockedOut("Enemy");
        // Paid from `Maxpower`, so overkill changes nothing: at 40, hits of 30 and 25 leave -15
        // and pay 80.
        if (thePlayer) thePlayer->AddPower(Maxpower * 2.0f);
        engine::Destroy(&gameObject());
    }
    UpdateUI();
}

} // namespace game
