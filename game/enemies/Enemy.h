#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class Text;
}

namespace game {

class Player;

// The power enemy: a stationary opponent whose strength is one number, its power, shown on a
// label. Damage reaches it only through TakeDamage (EnemyHitbox hands it the weapons' hits); at 0
// or less it is defeated: the hero gets twice its starting power, once, and it is removed. A
// defeated enemy ignores later damage.
class Enemy : public engine::Behaviour {
public:
    engine::Handle<Player> thePlayer;      // rewarded on defeat; the object tagged "Player", found at creation
    engine::Handle<engine::Text> textPower;  // shows the power, whole
    float power = 0.0f;     // current power
    float Maxpower = 0.0f;  // starting power

    // Power -= dmg (negative damage raises it); at 0 or less the defeat.
    void TakeDamage(float dmg);
    // The label shows the power rounded to a whole number.
    void UpdateUI();
    bool defeated() const { return defeated_; }

    static void Reflect(engine::TypeDecl& d);
    void Awake() override;
    void Start() override;

private:
    bool defeated_ = false;
};

} // namespace game
