/*
 * Drives the hero's sword, wand, melee sensor and sight through real physics steps and reads what
 * they leave behind. The fixture builds a hero of team 1 whose weapons read their owner from it,
 * and the tests place damageables of other teams around it. A weapon hangs on the hero as a child,
 * `Step` lets the overlaps happen, and the outcome is read from the recorded hits or from the
 * target fields. Types, audio and hero must exist before a test adds its weapon, so each test
 * starts from `SetUp`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/ChainIK.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsFixture.h"
#include "engine/scene/TemplateStore.h"
#include "game/player/CheckMelee.h"
#include "game/player/Player.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/RingBurst.h"
#include "game/player/RingShot.h"
#include "game/player/Sword.h"
#include "game/player/Wand.h"
#include "game/player/WandSight.h"
#include "game/player/WeaponTypes.h"
#include "tests/game/core/RecordingDamageable.h"

namespace {

using engine::GameObject;
using engine::Vector3;

using WeaponDummy = gametest::RecordingDamageable;

// Moves its object by `velocity` every frame (a target that runs).
class WeaponDrift : public engine::Behaviour {
public:
    Vector3 velocity;
    static void Reflect(engine::TypeDecl&) {}
    // Counts every update as a sixtieth of a second whatever the real frame time: a velocity of 3
    // moves the object 0.05 per update.
    void Update() override { transform().SetPosition(transform().position() + velocity * (1.0f / 60.0f)); }
};

// A hero of team 1 at the origin (a kinematic capsule; its Player does not run, the weapons only
// read it), and victims to place round it.
class WeaponsTest : public physicstest::PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        audio = engine::InstallAudio(*world, {true, std::string(ASSETS_DIR) + "/sounds"});
        // Registration comes before the first `AddComponent` and before the templates, which name
        // their components by string.
        engine::RegisterAnimationTypes();
        auto& types = engine::TypeRegistry::Get();
        types.Add<game::Player>("Player");
        game::RegisterWeaponTypes();
        WeaponDummy::Register();
        types.Add<WeaponDrift>("WeaponDrift");
        hero = &Thing("hero", {0, 0, 0});
        Body(*hero, true);
        auto capsule = hero->AddComponent<engine::CapsuleCollider>();
        Rejoined(*capsule);
        player = hero->AddComponent<game::Player>().Get();
        player->SetEnabled(false);
        player->myTeam = 1;
        player->myAnimator = hero->AddComponent<engine::Animator>();
        player->ConstraintRArm = hero->AddComponent<engine::ChainIK>();
    }

    // A bare object (the fixture's recorders would take a collider switched off and on again for a
    // second enter without an exit, which is what a swing is).
    GameObject& Thing(const std::string& name, const Vector3& at) {
        GameObject& go = world->CreateGameObject(name);
        go.transform().SetPosition(at);
        return go;
    }
    // Team 1 makes a friend of the hero, any other number an enemy. The world owns the object, so
    // the reference is good only while that object lives.
    WeaponDummy& Victim(const std::string& name, const Vector3& at, int team, float radius = 0.3f) {
        GameObject& go = Thing(name, at);
        Ball(go, radius);
        WeaponDummy& dummy = *go.AddComponent<WeaponDummy>();
        dummy.team = team;
        return dummy;
    }

    void TearDown() override {
        audio.reset();  // before its world
        PhysicsTest::TearDown();
    }

    std::unique_ptr<engine::AudioSystem> audio;
    GameObject* hero = nullptr;
    game::Player* player = nullptr;
};

// The push drops the rise of 5: the ground velocity (3, 0, 4) has length 5 and direction (0.6, 0,
// 0.8), and ten along that is (6, 0, 8). The two amounts show the multiplier applied per swing, 10
// at first and 30 after `SetMulti(3)`.
TEST_F(WeaponsTest, EachSwingHitsEachOverlappedEnemyOnceSparesItsTeamAndPushesAlongTheRun) {
    GameObject& blade = Thing("blade", {0, 1, 1});
    blade.transform().SetParent(&hero->transform());
    engine::BoxCollider& edge = Box(blade, {2, 1, 1}, true);
    // The victims already stand inside the blade, so it starts off; otherwise the first `Step`
    // would hurt them before any swing.
    edge.SetEnabled(false);
    auto sword = blade.AddComponent<game::Sword>();
    sword->Owner = player;
    sword->myTeam = 1;
    auto relay = hero->AddComponent<game::PlayerAnimator>();
    relay->colliderSword = &edge;
    relay->SFX.resize(3);
    player->myVelocity = {3, 5, 4};  // running along (0.6, 0, 0.8), rising

    WeaponDummy& left = Victim("left", {-0.6f, 1, 1}, 2);
    WeaponDummy& right = Victim("right", {0.6f, 1, 1}, 3);
    WeaponDummy& friendly = Victim("friendly", {0, 1, 1.3f}, 1);
    Ball(Thing("prop", {0, 1, 0.7f}), 0.2f);  // no damageable: nothing to hurt
    Step();

    relay->EnableSword();
    // The blade stays in its victims for five steps, yet a swing may count only once for each of
    // them.
    for (int i = 0; i < 5; ++i) Step();
    relay->DisableSword();
    // A step with the blade off lets the physics see the overlap end, so the second swing begins a
    // new one.
    Step();
    sword->SetMulti(3.0f);
    relay->EnableSword();
    for (int i = 0; i < 5; ++i) Step();

    for (WeaponDummy* victim : {&left, &right}) {
        SCOPED_TRACE(victim->gameObject().name());
        ASSERT_EQ(victim->hits.size(), 2u);
        EXPECT_FLOAT_EQ(victim->hits[0].amount, 10.0f);
        EXPECT_FLOAT_EQ(victim->hits[1].amount, 30.0f);
        EXPECT_EQ(victim->hits[0].push, Vector3(6, 0, 8));
    }
    EXPECT_TRUE(friendly.hits.empty());
}

// The multiplier is 2 at the firing and 5 while the shot is in the air. The expected 200 is 100
// times 2; a shot that read the wand on impact would deal 500.
TEST_F(WeaponsTest, ARingShotFliesThroughItsOwnTeamHomesOnARunnerAndHitsOnceWithTheMultiplierOfItsFiring) {
    std::vector<std::string> problems;
    ASSERT_TRUE(world->templates().AddFromText("Burst", R"({"kind": "template", "objects": [
      {"name": "Burst", "components": [{"type": "RingBurst"}]}]})", problems));
    // `myBody` refers to the shot's own object through its id, and `objectFX` names the Burst
    // template added above, which is why a `RingBurst` among the root objects proves the burst.
    ASSERT_TRUE(world->templates().AddFromText("Shot", R"({"kind": "template", "objects": [
      {"id": "shot", "name": "Shot", "components": [
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.2},
        {"type": "RingShot", "myBody": {"object": "shot"}, "objectFX": {"template": "Burst"}, "clipHit": "hit"}]}]})", problems))
        << problems.front();

    GameObject& staff = Thing("staff", {0, 1, 0});
    staff.transform().SetParent(&hero->transform());
    auto wand = staff.AddComponent<game::Wand>();
    wand->myPlayer = player;
    wand->bullet = world->templates().Find("Shot", problems)->GetComponent<game::RingShot>();
    wand->timerCD = 100.0f;  // one shot only
    wand->SetMulti(2.0f);

    // Two damageables on one spot: a shot that bursts on one must not hurt the other as well.
    WeaponDummy& runner = Victim("runner", {-4, 1, 12}, 2, 0.5f);
    WeaponDummy& twin = Victim("twin", {-4, 1, 12}, 2, 0.5f);
    runner.gameObject().AddComponent<WeaponDrift>()->velocity = {3, 0, 0};
    twin.gameObject().AddComponent<WeaponDrift>()->velocity = {3, 0, 0};
    Step();  // a frame without a target: the next one with a target fires
    wand->GetTarget(&runner.transform());
    Step();  // fired from inside the hero, which is of the shot's team
    wand->SetMulti(5.0f);
    // Stops at the first hit on either target, or after 120 steps if the shot misses. The further
    // step gives a wrong second hit the chance to show.
    for (int i = 0; i < 120 && runner.hits.empty() && twin.hits.empty(); ++i) Step();
    Step();

    // Which of the two overlapping targets is struck is left open, so the one with a hit is
    // examined and the sum below rules out a hit on both.
    const auto& hits = runner.hits.empty() ? twin.hits : runner.hits;
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].amount, 200.0f);
    EXPECT_EQ(hits[0].push, Vector3::zero);
    EXPECT_EQ(runner.hits.size() + twin.hits.size(), 1u);
    int shots = 0, bursts = 0;
    for (GameObject* root : world->RootObjects()) {
        shots += root->GetComponent<game::RingShot>() ? 1 : 0;
        bursts += root->GetComponent<game::RingBurst>() ? 1 : 0;
    }
    EXPECT_EQ(shots, 0);
    EXPECT_EQ(bursts, 1);
}

// The range reaches from z 0 to 2. Both damageables wait beyond it and are then moved in before
// the same step, so the sensor has to choose between a dead one and a living one.
TEST_F(WeaponsTest, TheMeleeSensorEngagesOnlyTheNewestLivingDamageable) {
    GameObject& range = Thing("range", {0, 1, 1});
    range.transform().SetParent(&hero->transform());
    Box(range, {2, 2, 2}, true);
    auto sensor = range.AddComponent<game::CheckMelee>();
    sensor->myPlayer = player;
    Step();

    Ball(Thing("crate", {0, 1, 5}), 0.4f);
    WeaponDummy& fallen = Victim("fallen", {0, 1, 6}, 2, 0.4f);
    // Zero before it enters, so the sensor meets it already dead.
    fallen.health = 0.0f;
    WeaponDummy& alive = Victim("alive", {0, 1, 7}, 2, 0.4f);
    for (GameObject* go : {&fallen.gameObject(), &alive.gameObject()}) go->transform().SetPosition({0, 1, 1});
    Step();
    EXPECT_EQ(player->targetMelee, &alive.gameObject());
    EXPECT_EQ(sensor->Target, &alive.gameObject());
    // The player is disabled, so its own update cannot count this down before it is read.
    EXPECT_FLOAT_EQ(player->timerAttack, 0.5f);

    fallen.gameObject().transform().SetPosition({0, 1, 9});
    Step();
    EXPECT_EQ(player->targetMelee, &alive.gameObject());  // another object left
    alive.gameObject().transform().SetPosition({0, 1, 9});
    Step();
    EXPECT_FALSE(player->targetMelee);
    EXPECT_FALSE(sensor->Target);
}

// The sight box covers z 0 to 10. From the hero, `near` is about 3.2 away and `far` about 8.1; the
// friend is closer than both but shares the hero's team.
TEST_F(WeaponsTest, TheSightHandsTheWandTheNearestLivingEnemyWhateverItHoldsAndTheNextWhenItFalls) {
    GameObject& eyes = Thing("eyes", {0, 1, 5});
    eyes.transform().SetParent(&hero->transform());
    Box(eyes, {6, 2, 10}, true);
    GameObject& staff = Thing("staff", {0, 1, 0});
    staff.transform().SetParent(&hero->transform());
    auto wand = staff.AddComponent<game::Wand>();
    wand->myPlayer = player;
    wand->SetEnabled(false);  // only its target matters here
    eyes.AddComponent<game::WandSight>()->myWand = wand;

    WeaponDummy& far = Victim("far", {1, 1, 8}, 2);
    WeaponDummy& near = Victim("near", {-1, 1, 3}, 2);
    Victim("friend", {0, 1, 1}, 1);
    Step();
    Step();
    EXPECT_EQ(wand->target, &near.transform());
    // It stays inside the box, so the wand must let go of it because of its health and not because
    // it left.
    near.health = 0.0f;
    Step();
    EXPECT_EQ(wand->target, &far.transform());
    // `far` never falls (a bouncer): one that comes nearer takes the wand from it.
    WeaponDummy& brawler = Victim("brawler", {0, 1, 9.5f}, 2);
    Step();
    brawler.gameObject().transform().SetPosition({0, 1, 4});
    Step();
    Step();
    EXPECT_EQ(wand->target, &brawler.transform());
    brawler.health = 0.0f;
    // With `far` out of the box and the others dead, only the friend is left in sight, and the
    // target must become empty.
    far.gameObject().transform().SetPosition({0, 1, 40});
    Step();
    Step();
    EXPECT_FALSE(wand->target);
}

} // namespace
