#pragma once
// The turret and runner templates on a small stage: the event hub, whatever objects a test adds
// (JSON, each ending in ",\n"), and a hero of team 1 standing where the test puts it (its Player
// does not run: it only takes hits and rewards).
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
        game::CombatTally::Reset();
    }
    void TearDown() override { game.reset(); }
    // A fresh world, for tables of cases.
    void Restart() {
        TearDown();
        SetUp();
    }

    // Loads the hub, `extra` and the hero at `heroAt`.
    void Load(const std::string& extra = "", const engine::Vector3& heroAt = {0, 0, 0}) {
        const std::string scene = R"({"kind": "scene", "objects": [
            {"name": "Events", "components": [{"type": "GameEvent"}]},
            )" + extra + R"({"name": "Marker"}]})";
        const std::string path = data.path() + "/stage.json";
        std::ofstream(path) << scene;
        ASSERT_TRUE(game->world->LoadSceneFileNow(path));
        hero = &game->world->CreateGameObject("Hero");
        hero->SetTag("Player");
        hero->SetLayer(engine::LayerMask::NameToLayer("Player"));
        hero->transform().SetPosition(heroAt);
        hero->AddComponent<engine::Rigidbody>()->isKinematic = true;
        auto capsule = hero->AddComponent<engine::CapsuleCollider>();
        capsule->center = {0, 0.9f, 0};
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->SetEnabled(false);  // joins again with its shape set
        capsule->SetEnabled(true);
        player = hero->AddComponent<game::Player>().Get();
        player->SetEnabled(false);
        player->myTeam = 1;
        player->myAnimator = hero->AddComponent<engine::Animator>();
        player->ConstraintRArm = hero->AddComponent<engine::ChainIK>();
        player->health = player->healthMax = 1000.0f;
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
    int Played(const std::string& clip) {
        int n = 0;
        for (const auto& p : game->device().played()) n += p.clip == clip ? 1 : 0;
        return n;
    }

    TempDir data;
    std::optional<gametest::GameWorld> game;
    engine::GameObject* hero = nullptr;
    game::Player* player = nullptr;
};

} // namespace enemytest
