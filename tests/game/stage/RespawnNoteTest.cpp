#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/player/Player.h"
#include "game/player/SpawnPoint.h"

namespace {

// The knock-out card says where the hero comes back: the start until it has run through a
// checkpoint, that checkpoint after.
TEST(RespawnNoteTest, TheKnockOutCardSaysTheStartThenTheCheckpoint) {
    TempDir data;
    gametest::GameWorld game(data.path());
    ASSERT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/Stage1.json"));
    game.Frames(2);
    auto* hero = game.FindComponent<game::Player>("Hero");
    ASSERT_NE(hero, nullptr);
    const auto card = [&] {
        const auto* note = game.FindComponent<engine::Text>("Respawn");
        return note ? note->text : std::string("(no card)");
    };

    hero->Hurt(100.0f, engine::Vector3::zero);
    game.Frames(2);
    EXPECT_EQ(card(), "Back in a moment,\nat the start");
    game.Frames(70);
    ASSERT_TRUE(hero->HasHealth());

    // Onto the first checkpoint: the spawn point moves there.
    const engine::Vector3 start = hero->pointSpawn->transform().position();
    hero->Teleport({0.0f, -1.45f, 66.0f});
    game.Frames(3);
    ASSERT_GT((hero->pointSpawn->transform().position() - start).magnitude(), 10.0f) << "the checkpoint took the spawn point";
    hero->Hurt(100.0f, engine::Vector3::zero);
    game.Frames(2);
    EXPECT_EQ(card(), "Back in a moment,\nat your last checkpoint");
}

} // namespace
