// The wand's ring shot over the game's own layers: it homes on the middle of its target's body, so
// it flies over open ground to the target, and the floor bursts it where the floor stands between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/TypeRegistry.h"
#include "game/enemies/EnemyStage.h"
#include "game/player/RingShot.h"
#include "tests/game/core/RecordingDamageable.h"

namespace {

using engine::Vector3;


class RingShotFlightTest : public enemytest::EnemyStage {
protected:
    void SetUp() override {
        EnemyStage::SetUp();
        gametest::RecordingDamageable::Register();
    }
    // A brawler's body: a capsule from its feet (its position) to 2 m up, that keeps every hit.
    gametest::RecordingDamageable& Target(const Vector3& feet) {
        engine::GameObject& go = game->world->CreateGameObject("Target");
        go.SetLayer(engine::LayerMask::NameToLayer("Enemy"));
        go.transform().SetPosition(feet);
        go.AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto body = go.AddComponent<engine::CapsuleCollider>();
        body->center = {0, 1, 0};
        body->radius = 0.45f;
        body->height = 2.0f;
        body->SetEnabled(false);  // joins again with its shape set
        body->SetEnabled(true);
        return *go.AddComponent<gametest::RecordingDamageable>();
    }
};

TEST_F(RingShotFlightTest, ItHomesOnTheBodysMiddleAndTheFloorBurstsItWhereItStandsBetween) {
    struct Case {
        const char* name;
        Vector3 feet;
        bool hit;
    } cases[] = {
        {"on the floor ahead", {0, 0, 12}, true},
        {"to one side", {6, 0, 8}, true},
        {"under the floor", {0, -4, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Load(R"({"name": "Floor", "layer": "Ground", "transform": {"position": [0, -0.5, 10]}, "components": [{"type": "BoxCollider", "size": [30, 1, 40]}]},
)", {-20, 0, -20});
        const gametest::RecordingDamageable& target = Target(c.feet);
        game::RingShot& shot = *Place("Weapons/RingShot", {0, 50, 0}).GetComponent<game::RingShot>();
        shot.SetShot(&target.transform(), {0, 1, 0}, {0, 0, 1}, 1, 1.0f);
        const engine::Handle<engine::GameObject> flying(&shot.gameObject());
        Seconds(2.0f);
        EXPECT_EQ(target.hits.size(), c.hit ? 1u : 0u);
        EXPECT_FALSE(flying) << "burst on the target or on the floor";
    }
}

} // namespace
