#pragma once
// The enemy templates on a small stage: the event hub, whatever objects a test adds (JSON, each
// ending in ",\n"), and a hero standing where the test puts it (its Player does not run: it only
// takes hits and rewards).
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ChainIK.h"
#include "engine/math/Random.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/TemplateStore.h"
#include "game/GameWorld.h"
#include "game/core/CombatTally.h"
#include "game/core/GameEvent.h"
#include "game/player/Player.h"

namespace enemytest {

class EnemyStage : public ::testing::Test {
protected:
    void SetUp() override {
        game.emplace(data.path());
    }
    void TearDown() override { game.reset(); }
    // A fresh world, for tables of cases.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Loads the hub, `extra` and the hero of team 1 at `heroAt`.
    void Load(const std::string& extra = "", const engine::Vector3& heroAt = {0, 0, 0}) {
        LoadScene(R"({"name": "Events", "components": [{"type": "GameEvent"}]},
            )" + extra);
        MakeHero(heroAt, 1000.0f);
        player->myTeam = 1;
    }
    // Loads a stage of `objects` (JSON, each ending in ",\n").
    void LoadScene(const std::string& objects) const {
        const std::string path = data.path() + "/stage.json";
        std::ofstream(path) << R"({"kind": "scene", "objects": [
            )" + objects + R"({"name": "Marker"}]})";
        ASSERT_TRUE(game->world->LoadSceneFileNow(path));
    }
    // The hero ("Player", on its layer): a kinematic body with its capsule, a Player that does not
    // run, standing on the ground with `health`.
    void MakeHero(const engine::Vector3& at, float health) {
        hero = &game->world->CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->SetLayer(engine::LayerMask::NameToLayer("Player"));
        hero->transform().SetPosition(at);
        hero->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto capsule = hero->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->SetEnabled(false);  // joins again with its shape set
        capsule->SetEnabled(true);
        player = hero->AddComponent<game::Player>().Get();
        player->SetEnabled(false);
        player->myAnimator = hero->AddComponent<engine::Animator>();
        player->ConstraintRArm = hero->AddComponent<engine::ChainIK>();
        player->health = player->healthMax = health;
        player->grounded = true;  // a standing hero: rewards count once
    }
    engine::GameObject& Place(const std::string& name, const engine::Vector3& at, float yaw = 0.0f) {
        std::vector<std::string> problems;
        engine::GameObject* original = game->world->templates().Find(name, problems);
        EXPECT_TRUE(original) << (problems.empty() ? "" : problems.front());
        return engine::Instantiate(*original, at, engine::Quaternion::Euler(0, yaw, 0));
    }
    void Frames(int n) { game->Frames(n); }
    void Seconds(float s) { game->Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    int Played(const std::string& clip) const { return game->Played(clip); }

    TempDir data;
    std::optional<gametest::GameWorld> game;
    engine::GameObject* hero = nullptr;
    game::Player* player = nullptr;
};

} // namespace enemytest
