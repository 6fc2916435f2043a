/*
 * Checks how a power enemy loses power, shows it on a label and rewards the hero when defeated.
 * Each case builds the enemy, label and hitbox by hand, steps once to start them, applies all its
 * damage within one frame and steps again to let the removal happen. Damage enters both directly
 * and through the hitbox, and both ways must act on the same power.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneFixture.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyHitbox.h"
#include "game/player/Player.h"

namespace {

using engine::GameObject;

class EnemyTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::RegisterUiTypes(ASSETS_DIR);
        // Added after the base SetUp, so that the components created by the cases have registered
        // types.
        auto& types = engine::TypeRegistry::Get();
        types.Add<game::Player>("Player");
        types.Add<game::Enemy>("Enemy");
        types.Add<game::EnemyHitbox>("EnemyHitbox");
    }
};

// A power enemy with its label, and (unless a case has none) a standing hero that it rewards.
TEST_F(EnemyTest, DamageWearsThePowerDownAndTheDefeatPaysTwiceTheStartOnce) {
    struct Case {
        const char* name;
        float maxpower;
        bool hero;
        std::vector<float> damage;  // in one frame, in order
        float reward;               // the hero's power afterwards
        bool removed;
        const char* label;
    };
    // The reward is twice Maxpower, so 50 pays 100 whatever the last hit was. In the third case 60
    // brings the label to -10, and the later 10 and 5 leave it there. Damage of -12.6 gives 62.6,
    // shown as 63, so the label rounds and does not cut off.
    const Case cases[] = {
        {"a hit short of the power", 50, true, {20}, 0, false, "30"},
        {"a hit that leaves exactly 0 defeats it", 50, true, {20, 30}, 100, true, "0"},
        // Until its removal at the end of the frame it still takes calls: they pay nothing more.
        {"hits after the defeat change nothing", 50, true, {60, 10, 5}, 100, true, "-10"},
        {"negative damage raises the power", 50, true, {-12.6f}, 0, false, "63"},
        {"without a hero the defeat pays nothing and still removes it", 50, false, {80}, 0, true, "-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        game::Player* player = nullptr;
        if (c.hero) {
            GameObject& hero = world->CreateGameObject("Hero");
            hero.SetTag("Player");
            player = hero.AddComponent<game::Player>().Get();
            // With the player switched off, only the reward can change its power.
            player->SetEnabled(false);
            player->grounded = true;  // gains count once
        }
        GameObject& go = world->CreateGameObject("Power");
        auto label = world->CreateGameObject("Label").AddComponent<engine::Text>();
        game::Enemy& enemy = *go.AddComponent<game::Enemy>();
        enemy.textPower = label;
        // Set before the first step, where the enemy takes its starting power and writes the
        // label.
        enemy.Maxpower = c.maxpower;
        auto hitbox = go.AddComponent<game::EnemyHitbox>();
        hitbox->myEnemy = &enemy;
        Step();
        EXPECT_EQ(label->text, std::to_string(static_cast<int>(c.maxpower)));
        EXPECT_TRUE(hitbox->HasHealth());

        for (std::size_t i = 0; i < c.damage.size(); ++i) {
            // Alternates by index: in the exact-0 case the 20 goes straight to the enemy and the
            // 30 through the hitbox.
            if (i % 2 == 0) enemy.TakeDamage(c.damage[i]);
            else hitbox->Hurt(c.damage[i], {0, 0, 10});  // the weapons' way in
        }
        EXPECT_EQ(label->text, c.label);
        // The hitbox must report the defeat at once, while the enemy object still exists.
        EXPECT_EQ(hitbox->HasHealth(), !c.removed);
        if (player) {
            EXPECT_FLOAT_EQ(player->power, c.reward);
        }
        // The enemy is only marked for removal here, so its address is still good; the step below
        // is what frees it.
        const engine::Handle<game::Enemy> handle(&enemy);
        Step();
        EXPECT_EQ(!handle, c.removed);
        CheckLifecycle();
    }
}

} // namespace
