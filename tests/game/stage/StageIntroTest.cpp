// Every stage as shipped opens with its goal on the screen (the HUD's own animation shows a
// message, which leaves by itself) and says nothing of gates until a pair is near: the gate banner
// comes up as the hero runs toward one, a few seconds before it, and plays out.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"
#include "engine/ui/Text.h"
#include "game/GameWorld.h"
#include "game/player/Player.h"
#include "tests/game/pilot/Thumb.h"

namespace {

TEST(StageIntroTest, EachStageShowsItsGoalThenTheGateBannerOnlyAsAPairComesNear) {
    std::set<std::string> messages;
    for (int scene = 1; scene <= 6; ++scene) {
        SCOPED_TRACE("stage " + std::to_string(scene));
        TempDir data;
        gametest::GameWorld game(data.path());
        ASSERT_TRUE(game.world->LoadSceneNow(scene));
        game.Frames(60);
        const auto* message = game.FindComponent<engine::Text>("Message Text");
        ASSERT_NE(message, nullptr) << "no message a second in";
        EXPECT_FALSE(message->text.empty());
        messages.insert(message->text);
        game.Frames(240);
        EXPECT_EQ(game.Find("Message"), nullptr) << "the message freed itself";
        EXPECT_EQ(game.Find("Condition Banner"), nullptr) << "no gate is near the start";

        std::vector<float> pairs;  // how far down the course each gate pair stands
        for (engine::GameObject* root : game.world->RootObjects())
            if (root->name() == "Gate Pair") pairs.push_back(root->transform().position().z);
        ASSERT_FALSE(pairs.empty());
        gametest::Thumb thumb;
        game.input->SetPilot(&thumb);
        auto* hero = game.FindComponent<game::Player>("Hero");
        ASSERT_NE(hero, nullptr);
        const float first = *std::min_element(pairs.begin(), pairs.end());
        bool seen = false;
        for (int frame = 0; frame < 120 * 60 && hero->transform().position().z < first; ++frame) {
            game.Frame();
            if (seen || !game.Find("Condition Banner")) continue;
            seen = true;
            EXPECT_EQ(game.FindComponent<engine::Text>("Banner Text")->text, "Pass through the Gate");
            const float ahead = first - hero->transform().position().z;
            EXPECT_GT(ahead, 8.0f);
            EXPECT_LT(ahead, 30.0f);
        }
        game.input->SetPilot(nullptr);
        EXPECT_TRUE(seen) << "no banner before the first pair";
        game.Frames(240);
        EXPECT_EQ(game.Find("Condition Banner"), nullptr) << "the banner played out";
    }
    EXPECT_EQ(messages.size(), 6u) << "each stage says its own goal";
}

} // namespace
