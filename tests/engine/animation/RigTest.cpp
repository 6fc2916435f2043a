/*
 * Plays the rigs in the assets folder as they are, to check that their templates, controllers and
 * clips fit together. The fixture sets up a world with the render types, the data loader and the
 * animation system; Rig() then makes a copy of a template, gives it a relay for its events and
 * binds it again. Tests set the animator's parameters, run time at 60 steps a second, and compare
 * the states reached and the list of calls. Changing a clip's length or its events in the assets
 * can therefore fail these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Debug.h"
#include "engine/data/DataLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/TemplateStore.h"
#include "engine/scene/Time.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"

namespace {

// Holds the calls in the order they came, which lets one comparison check both the count and the
// sequence.
std::vector<std::string> calls;

// Stands in for the game's relays on the models (the sword's switch, the brawler's strike).
class RigRelay : public engine::Behaviour {
public:
    void EnableSword() { calls.push_back("EnableSword"); }
    void DisableSword() { calls.push_back("DisableSword"); }
    void Strike() { calls.push_back("Strike"); }
    void FreeUp() { calls.push_back("FreeUp"); }
    static void Reflect(engine::TypeDecl& d) {
        d.Operation("EnableSword", &RigRelay::EnableSword);
        d.Operation("DisableSword", &RigRelay::DisableSword);
        d.Operation("Strike", &RigRelay::Strike);
        d.Operation("FreeUp", &RigRelay::FreeUp);
    }
};

class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetConsole(false);
        engine::Debug::Clear();
        engine::Time::Reset();
        calls.clear();
        // Must come before any template is read.
        engine::RegisterRenderTypes(ASSETS_DIR);  // the rigs are made of mesh renderers
        engine::TypeRegistry::Get().Add<RigRelay>("RigTestRelay");
        engine::ProjectSettings s;
        s.assetsDir = ASSETS_DIR;
        world = std::make_unique<engine::World>(s);
        engine::data::Install(*world);
        animation = engine::InstallAnimation(*world, std::string(ASSETS_DIR) + "/animation");
    }
    void TearDown() override {
        // The system was installed on the world and has to go before it.
        animation.reset();
        world.reset();
    }
    engine::Animator& Rig(const char* name) {
        std::vector<std::string> problems;
        engine::GameObject* rig = world->templates().Find(name, problems);
        EXPECT_TRUE(rig) << (problems.empty() ? "" : problems[0]);
        engine::GameObject& copy = world->Instantiate(*rig);
        // Gives the clips' events something to call; without it their operations would be reported
        // as undeclared.
        copy.AddComponent<RigRelay>();
        auto& animator = *copy.GetComponent<engine::Animator>();
        engine::Debug::Clear();  // the copy woke before its relay was added
        // Binds the events again now that the relay is there. The log was emptied just before, so
        // what it holds afterwards comes from this binding or from the play that follows.
        animator.Rebind();
        return animator;
    }
    void Run(float seconds) {
        // Counts whole steps instead of adding up time; the half rounds to the nearest, so 0.3
        // seconds is 18 steps even if the product falls slightly under.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) animation->Step(1.0f / 60.0f);
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::AnimationSystem> animation;
};

TEST_F(RigTest, TheHeroSwingsItsSwordOnAndOffOncePerSwingAndRunsMovesItsLegs) {
    engine::Animator& hero = Rig("Rigs/Hero");
    auto& leg = *hero.transform().Find("Body/LegL");
    hero.SetInteger("Move", 1);
    Run(0.3f);
    EXPECT_EQ(hero.currentState(), "Run");
    EXPECT_GT(engine::Quaternion::Angle(leg.localRotation(), engine::Quaternion::identity), 10.0f);
    hero.SetBool("Attack", true);
    Run(1.0f);  // two half-second swings
    hero.SetBool("Attack", false);
    // Move is still 1, so with the attack over the hero must be back in Run, and no third swing
    // may have begun.
    Run(0.6f);
    EXPECT_EQ(calls, (std::vector<std::string>{"EnableSword", "DisableSword", "EnableSword", "DisableSword"}));
    EXPECT_EQ(hero.currentState(), "Run");
    for (const char* state : {"Air", "Hurt", "Finish"}) {
        // Air is a bool that holds until cleared, so it is put back to false before the next state
        // is asked for; Hurt and Finish are triggers.
        if (std::string(state) == "Air") hero.SetBool("Air", true);
        else hero.SetTrigger(state);
        Run(0.1f);
        EXPECT_EQ(hero.currentState(), state);
        hero.SetBool("Air", false);
    }
    EXPECT_TRUE(engine::Debug::Lines().empty()) << engine::Debug::Lines().front().text;  // every event and track bound
}

TEST_F(RigTest, TheBrawlerStrikesOncePerAttackAndItsKnockOutEndsWithFreeUp) {
    engine::Animator& brawler = Rig("Rigs/Brawler");
    brawler.SetBool("Attack", true);
    // Two strikes are expected in these 2 seconds, so a third attack must not reach its strike
    // within them.
    Run(2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"Strike", "Strike"}));
    // From here on the list covers the aerial stretch and the knock-out together: neither may
    // strike, and FreeUp must come once.
    calls.clear();
    brawler.SetBool("Attack", false);
    brawler.SetBool("Aerial", true);
    Run(0.3f);
    EXPECT_EQ(brawler.currentState(), "Aerial");
    brawler.SetTrigger("KO");
    Run(2.0f);
    // The state stays KO after FreeUp has been called; the clip's end does not lead out of it.
    EXPECT_EQ(brawler.currentState(), "KO");
    EXPECT_EQ(calls, std::vector<std::string>{"FreeUp"});
}

} // namespace
