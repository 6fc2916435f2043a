/*
 * Checks the combat data at load time, without running a frame. One test looks up each enemy and
 * weapon template by name; the other feeds one-object scenes with a single broken component to the
 * loader and expects a refusal that points at the faulty field. Both go through the GameWorld
 * built in SetUp, which has the component types the files refer to.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/data/DataLoader.h"
#include "engine/scene/TemplateStore.h"
#include "game/GameWorld.h"

namespace {

// The fighting's files as the game loads them.
class CombatDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace(data.path());
    }
    // Drops the world while its data directory still exists.
    void TearDown() override { game.reset(); }
    TempDir data;
    std::optional<gametest::GameWorld> game;
};

TEST_F(CombatDataTest, EveryEnemyAndWeaponTemplateLoads) {
    for (const char* name : {"Enemies/Stickman", "Enemies/Zombie", "Enemies/PowerEnemy", "Weapons/RingShot", "Weapons/RingBurst"}) {
        std::vector<std::string> problems;
        EXPECT_TRUE(game->world->templates().Find(name, problems)) << name << ": " << (problems.empty() ? "" : problems.front());
    }
}

// Lists and numbers the steps index by, which the file alone shows wrong.
TEST_F(CombatDataTest, ABrokenListOrCountIsRefusedAtLoadWithItsField) {
    // The path is the field's place inside the broken component, and the message is a fragment of
    // the expected text, so the rest of the wording may change freely.
    struct Bad {
        const char* name;
        const char* component;  // one component of the file's only object
        const char* path;
        const char* message;
    };
    // Each entry breaks one rule at its edge or by absence. For example, countCall is 2 while
    // listCall holds one entry, and SFX has two clips where three are needed.
    const Bad cases[] = {
        {"a spawner without mobs", R"({"type": "Spawner", "Mob": [], "listCall": [0]})", "Mob", "at least one mob template"},
        {"a queue count past the queue", R"({"type": "Spawner", "Mob": [{"template": "Enemies/Stickman"}], "countCall": 2, "listCall": [0]})",
         "countCall", "from 0 to the length of listCall"},
        {"a spawner that starts busy with no room to queue", R"({"type": "Spawner", "Mob": [{"template": "Enemies/Stickman"}], "timer": 2})",
         "listCall", "room for at least one request"},
        {"a manager without spawners", R"({"type": "ManagerSpawn", "mySpawner": []})", "mySpawner", "at least one spawner"},
        {"a relay with nothing to relay to", R"({"type": "AnimatorTools", "Owner": {"object": "it"}})", "Owner",
         "an object whose actor strikes and frees up"},
        {"an animation relay short of its sounds", R"({"type": "PlayerAnimator", "colliderSword": {"object": "it", "component": "BoxCollider"},
           "SFX": ["land", "jump"]})", "SFX", "at least 3 clips"},
    };
    std::vector<std::string> loaded;
    // Done ahead of the loop so that cases naming this template find it already loaded, and the
    // object counts compared below concern the scene alone.
    ASSERT_TRUE(game->world->templates().Find("Enemies/Stickman", loaded));  // templates stay once loaded
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.name);
        // The valid BoxCollider takes index 0, so the broken component is always components[1] in
        // the reported path. It is also the collider that the PlayerAnimator case refers to.
        const std::string text = std::string(R"({"kind": "scene", "objects": [{"id": "it", "name": "It", "components": [
            {"type": "BoxCollider", "isTrigger": true}, )") + bad.component + "]}]}";
        std::vector<std::string> problems;
        const std::size_t objects = game->world->ObjectCount();
        EXPECT_FALSE(engine::DataLoader::LoadText(*game->world, text, "bad.json", std::nullopt, problems));
        const std::string at = std::string("bad.json: $.objects[0].components[1].") + bad.path;
        // One matching problem is enough; the loader may report others beside it.
        EXPECT_TRUE(std::ranges::any_of(problems, [&](const std::string& p) {
            return p.starts_with(at) && p.find(bad.message) != std::string::npos;
        })) << (problems.empty() ? "no problem reported" : problems.front());
        // A refused scene must leave none of its objects behind in the world.
        EXPECT_EQ(game->world->ObjectCount(), objects);
    }
}

} // namespace
