/*
 * Checks the things a hero picks up: power-up orbs, the spawners that replace them, and the light
 * rune that moves the lit stage. Collecting an orb restarts its spawner's countdown, which shows a
 * label on the world canvas and ends in a new clone of the orb's template. A rune places itself
 * inside a tagged cube when it starts and changes `Macros::LightStage` when collected. Orbs and
 * runes can each be touched several times in a step, so their tests collect twice and expect one
 * effect. The tests call `Collect` themselves instead of sending a hero through colliders.
 */
#include "game/course/Orb.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/TemplateStore.h"
#include "game/core/Macros.h"
#include "game/course/LightRune.h"
#include "game/course/SpawnerPowerUps.h"
#include "game/stage/CanvasWorld.h"
#include "game/stage/TextTimer.h"
#include "tests/game/course/CourseFixture.h"

namespace {

using game::LightRune;
using game::Orb;
using game::SpawnerPowerUps;

class PickupTest : public coursetest::CourseTest {
protected:
    // An orb with its spinning mesh; a template when `asTemplate` (the spawner clones it).
    engine::Handle<Orb> MakeOrb(const std::string& name, bool asTemplate = false) {
        // The running number keeps template names apart when a test asks for the same orb name
        // again, as the loop over the `SetMe` cases does.
        const std::string templateName = name + " " + std::to_string(++made_);
        const std::string text = R"({"kind": "template", "objects": [
          {"id": "orb", "name": ")" + name + R"(", "components": [{"type": "Orb", "mySFX": "pickup", "Mesh": {"object": "mesh"}, "rotangle": [0, 1, 0]}]},
          {"id": "mesh", "name": "Mesh", "parent": "orb"}]})";
        std::vector<std::string> problems;
        engine::GameObject* kept = game.world->templates().AddFromText(templateName, text, problems);
        EXPECT_TRUE(kept) << (problems.empty() ? "" : problems.front());
        // This is the template's own component. It is not part of the running scene, so `Count`
        // does not see it until a spawner has cloned it.
        if (asTemplate) return kept->GetComponent<Orb>();
        return engine::Instantiate(*kept).GetComponent<Orb>();
    }
    // A world canvas whose countdown labels are clones of a TextTimer template.
    engine::Handle<game::CanvasWorld> WorldCanvas() {
        std::vector<std::string> problems;
        game.world->templates().AddFromText("Countdown", R"({"kind": "template", "objects": [
          {"id": "t", "name": "Countdown", "components": [{"type": "TextTimer", "Text": {"object": "t"}}, {"type": "Text"}]}]})",
                                            problems);
        engine::GameObject& go = game.world->CreateGameObject("World Canvas");
        // The spawner test never hands this canvas to the spawner, yet finds the label beneath it.
        go.SetTag("WorldCanvas");
        auto canvas = go.AddComponent<game::CanvasWorld>();
        canvas->myTimer = game.world->templates().Find("Countdown", problems);
        return canvas;
    }
    int made_ = 0;
    // Objects of the running scene called `name`.
    int Count(const std::string& name) const {
        int n = 0;
        // Looks at root objects only, and leaves out those already marked for destruction, so an
        // orb stops counting as soon as it is due to go.
        for (engine::GameObject* root : game.world->RootObjects()) n += root->name() == name && !root->IsDestroyPending();
        return n;
    }
};

TEST_F(PickupTest, SetMeReplacesTheMainPowerUpOnly) {
    // The defaults are those of an orb with no special power, so a case names only the fields that
    // differ.
    struct Payload {
        float essense = 100, health = 0, multiMelee = 1, multiRange = 1, regenTimer = 0, speedTimer = 0;
        bool aegis = false;
    };
    struct Case {
        const char* name;
        Payload before;
        float ess, value;
        Payload after;
    };
    // `value` goes to the first active power only: with health 1 and speed 5, a value of 3 gives
    // health 3 and leaves speed at 5. Melee likewise comes before ranged. An `ess` of 0 keeps the
    // orb's power, while 40 replaces the 100. An aegis is a flag with no amount, so the value has
    // nowhere to go.
    const Case cases[] = {
        {"defaults", {}, 0, 0, {}},
        {"power replaced", {}, 40, 0, {.essense = 40}},
        {"health is first", {.health = 1, .speedTimer = 5}, 0, 3, {.health = 3, .speedTimer = 5}},
        {"melee before ranged", {.multiMelee = 2, .multiRange = 2}, 0, 4, {.multiMelee = 4, .multiRange = 2}},
        {"speed when alone", {.speedTimer = 5}, 0, 8, {.speedTimer = 8}},
        {"an aegis orb has nothing to replace", {.aegis = true}, 0, 9, {.aegis = true}},
        {"a multiplier of exactly 1 is not active", {.regenTimer = 2}, 0, 6, {.regenTimer = 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto orb = MakeOrb("Orb");
        orb->essense = c.before.essense;
        orb->aegis = c.before.aegis;
        orb->health = c.before.health;
        orb->multiMelee = c.before.multiMelee;
        orb->multiRange = c.before.multiRange;
        orb->regenTimer = c.before.regenTimer;
        orb->speedTimer = c.before.speedTimer;
        orb->SetMe({}, c.ess, c.value);
        EXPECT_EQ(orb->essense, c.after.essense);
        EXPECT_EQ(orb->aegis, c.after.aegis);
        EXPECT_EQ(orb->health, c.after.health);
        EXPECT_EQ(orb->multiMelee, c.after.multiMelee);
        EXPECT_EQ(orb->multiRange, c.after.multiRange);
        EXPECT_EQ(orb->regenTimer, c.after.regenTimer);
        EXPECT_EQ(orb->speedTimer, c.after.speedTimer);
    }
}

TEST_F(PickupTest, AnOrbIsCollectedOnceHoweverOftenItIsTouched) {
    auto orb = MakeOrb("Orb");
    engine::GameObject& spawnerObject = game.world->CreateGameObject("Spawner");
    auto spawner = spawnerObject.AddComponent<SpawnerPowerUps>();
    spawner->point = &spawnerObject.transform();
    spawner->timer = 0.0f;
    spawner->timerSet = 5.0f;
    orb->Spawner = spawner;
    EXPECT_FALSE(orb->Collected());
    orb->Collect();
    // A restart would set the countdown to 5, so a 2 that survives proves the second call did
    // nothing.
    spawner->timer = 2.0f;  // as if the countdown had run on
    orb->Collect();         // a second collider of the orb, in the same step
    EXPECT_TRUE(orb->Collected());
    EXPECT_EQ(spawner->timer, 2.0f) << "the countdown was not restarted a second time";
    EXPECT_EQ(Played(), std::vector<std::string>{"pickup"});
    // Destruction waits for the end of the frame, which is why a second touch in the same step can
    // still reach the orb.
    game.Frame();
    EXPECT_FALSE(orb) << "gone at the end of the frame";
}

TEST_F(PickupTest, ASpawnerMakesItsFirstOrbAfterTheDelayThenOneAfterEachCollection) {
    auto canvas = WorldCanvas();
    const auto item = MakeOrb("Power Orb", true);
    engine::GameObject& go = game.world->CreateGameObject("Spawner");
    go.transform().SetPosition({3, 1, 20});
    auto spawner = go.AddComponent<SpawnerPowerUps>();
    spawner->Item = {item};
    spawner->point = &go.transform();
    spawner->timer = 0.5f;
    spawner->timerSet = 1.0f;
    spawner->essense = 250.0f;
    // The delay of 0.5 s is 30 frames: nothing after 29, the orb on the next.
    game.Frames(29);
    EXPECT_EQ(Count("Power Orb"), 0);
    EXPECT_FALSE(spawner->myTimer) << "no label before the first orb";
    game.Frame();
    ASSERT_EQ(Count("Power Orb"), 1) << "on the frame the delay runs out";
    engine::Handle<Orb> orb;
    for (engine::GameObject* root : game.world->RootObjects())
        if (root->name() == "Power Orb") orb = root->GetComponent<Orb>();
    EXPECT_EQ(orb->transform().position(), engine::Vector3(3, 1, 20));
    EXPECT_EQ(orb->essense, 250.0f);
    EXPECT_EQ(orb->Spawner, spawner);
    // Twice the respawn time, so a countdown that ran without a collection would have made a
    // second orb.
    game.Frames(120);
    EXPECT_EQ(Count("Power Orb"), 1) << "an orb that is not collected is not replaced";

    orb->Collect();
    // A copy of the handle, so the label can still be asked about after the spawner has dropped or
    // replaced its own.
    const engine::Handle<game::TextTimer> label = spawner->myTimer;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->transform().parent(), &canvas->transform());
    game.Frame();
    EXPECT_EQ(label->Text->text, "1.0s");
    // 43 frames after the collection about 0.28 s remain, shown to one decimal as 0.3.
    game.Frames(42);
    EXPECT_EQ(label->Text->text, "0.3s");
    // Starts at the 43 frames already run, so the total counts from the collection. The limit of
    // 100 ends the loop if no orb comes.
    int frames = 43;
    while (Count("Power Orb") == 0 && frames < 100) {
        game.Frame();
        ++frames;
        if (Count("Power Orb") == 0) {
            EXPECT_TRUE(label) << "the label lasts while the countdown does";
        }
    }
    // One frame either way allows for rounding as the frame times add up.
    EXPECT_NEAR(frames, 60, 1) << "one second after the collection";
    EXPECT_FALSE(label) << "the label went in the frame the orb came";
}

TEST_F(PickupTest, ASpawnerWithoutARespawnDelayMakesOneOrbOnly) {
    const auto item = MakeOrb("Lone Orb", true);
    engine::GameObject& go = game.world->CreateGameObject("Spawner");
    // `timerSet` is left at its default here; `timer` alone brings the first orb.
    auto spawner = go.AddComponent<SpawnerPowerUps>();
    spawner->Item = {item};
    spawner->point = &go.transform();
    spawner->timer = 0.1f;
    game.Frames(10);
    ASSERT_EQ(Count("Lone Orb"), 1);
    for (engine::GameObject* root : game.world->RootObjects())
        if (root->name() == "Lone Orb") root->GetComponent<Orb>()->Collect();
    // Ten seconds, far longer than the 0.1 s that brought the first orb.
    game.Frames(600);
    EXPECT_EQ(Count("Lone Orb"), 0);
}

TEST_F(PickupTest, ARandomSpawnerDrawsAmongItsOrbs) {
    engine::GameObject& go = game.world->CreateGameObject("Spawner");
    auto spawner = go.AddComponent<SpawnerPowerUps>();
    spawner->Item = {MakeOrb("A", true), MakeOrb("B", true), MakeOrb("C", true)};
    spawner->point = &go.transform();
    spawner->timer = 0.0f;
    // -1 asks for a random orb instead of a fixed place in `Item`. No frame runs between the
    // calls, so the clones pile up and can be counted. Each orb is expected about 20 times in 60
    // draws, which makes a bound of 5 very unlikely to fail by chance.
    for (int i = 0; i < 60; ++i) spawner->Spawn(-1);
    EXPECT_GT(Count("A"), 5);
    EXPECT_GT(Count("B"), 5);
    EXPECT_GT(Count("C"), 5);
}

TEST(LightRuneStageTest, CollectingMovesTheLightToAnotherStage) {
    struct Case {
        int lit, scenes;
        // The expected stage is lit + step, less scenes - 2 once it goes past that number. With 8
        // scenes stages wrap after 6: 3 + 4 = 7 becomes 1, and 7 + 1 = 8 becomes 2. The lists stop
        // at scenes - 3 steps, one short of coming round to the lit stage again: five for 8
        // scenes, one for 4.
        std::vector<int> reached;  // for steps 1, 2, ...
    } cases[] = {
        {3, 8, {4, 5, 6, 1, 2}},
        {1, 8, {2, 3, 4, 5, 6}},
        {7, 8, {2, 3, 4, 5, 6}},
        {-1, 8, {0, 1, 2, 3, 4}},  // no lit stage drawn yet
        {1, 4, {2}},
        {2, 4, {1}},
    };
    for (const auto& c : cases) {
        for (std::size_t step = 1; step <= c.reached.size(); ++step) {
            EXPECT_EQ(LightRune::NextLightStage(c.lit, static_cast<int>(step), c.scenes), c.reached[step - 1])
                << "from " << c.lit << " of " << c.scenes << " by " << step;
        }
    }
}

class LightRuneTest : public PickupTest {
protected:
    // The rune has not started when it is returned, so a test can still place it before the first
    // frame.
    engine::Handle<LightRune> Rune() {
        engine::GameObject& go = game.world->CreateGameObject("Rune");
        engine::GameObject& mesh = game.world->CreateGameObject("Mesh", &go.transform());
        auto rune = go.AddComponent<LightRune>();
        rune->mesh = &mesh.transform();
        rune->mySFX = Clip("rune");
        return rune;
    }
};

TEST_F(LightRuneTest, ARuneHidesSomewhereInsideALightCube) {
    engine::GameObject& cube = game.world->CreateGameObject("Cube");
    cube.SetTag("LightCube");
    cube.transform().SetPosition({50, 0, 80});
    // Unequal scales make a mix-up of local and world units show: an offset in world units could
    // reach 6 along z, while the local one must stay within 1.
    cube.transform().SetLocalScale({4, 2, 6});
    cube.AddComponent<engine::MeshRenderer>();
    for (int i = 0; i < 20; ++i) {
        auto rune = Rune();
        // The rune chooses its place during its first frame; twenty runes give the random choice a
        // chance to stray.
        game.Frame();
        EXPECT_EQ(rune->transform().parent(), &cube.transform());
        const engine::Vector3 p = rune->transform().localPosition();
        for (float v : {p.x, p.y, p.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f) << "within the cube mesh's own size";
        }
        // Under a parent scaled by 4 in x, this holds only if the rune's local scale was brought
        // down to a quarter.
        EXPECT_NEAR(rune->transform().lossyScale().x, 1.0f, 1e-4f) << "keeps its own scale in the world";
    }
}

TEST_F(LightRuneTest, WithoutLightCubesTheRuneStaysAndSaysSoOnce) {
    auto rune = Rune();
    rune->transform().SetPosition({1, 2, 3});
    game.Frames(3);
    EXPECT_EQ(rune->transform().position(), engine::Vector3(1, 2, 3));
    EXPECT_TRUE(engine::Debug::Contains("no object tagged \"LightCube\""));
}

TEST_F(LightRuneTest, ARuneMovesTheLitStageOnceHoweverOftenItIsCollected) {
    auto rune = Rune();
    game.Frame();
    // The lit stage is static and outlives a test, so it is set to a known value, and only after
    // the rune's first frame has run.
    game::Macros::LightStage = 1;
    rune->Collect();
    // Read after the first collection, so the check does not depend on which stage was drawn, only
    // on the second call leaving it alone.
    const int lit = game::Macros::LightStage;
    rune->Collect();
    EXPECT_EQ(game::Macros::LightStage, lit);
    EXPECT_TRUE(rune->Collected());
    EXPECT_EQ(Played(), std::vector<std::string>{"rune"});
}

} // namespace
