// Every stage as shipped opens with its goal on the screen: the HUD's own animation shows a
// message, then the gate banner where the stage has gates; both leave by themselves.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "game/GameWorld.h"

namespace {

TEST(StageIntroTest, EachStageShowsItsGoalAndTheGateBannerWhereItHasGatesThenClearsThem) {
    struct Case {
        int scene;
        bool gates;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {5, true}, {6, true}};
    std::set<std::string> messages;
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.scene));
        TempDir data;
        gametest::GameWorld game(data.path());
        ASSERT_TRUE(game.world->LoadSceneNow(c.scene));
        game.Frames(60);
        const auto* message = game.FindComponent<engine::Text>("Message Text");
        ASSERT_NE(message, nullptr) << "no message a second in";
        EXPECT_FALSE(message->text.empty());
        messages.insert(message->text);
        game.Frames(150);
        EXPECT_EQ(game.Find("Message"), nullptr) << "the message freed itself";
        const auto* banner = game.FindComponent<engine::Text>("Banner Text");
        if (c.gates) {
            ASSERT_NE(banner, nullptr) << "no gate banner";
            EXPECT_EQ(banner->text, "Pass through the Gate");
        } else {
            EXPECT_EQ(banner, nullptr);
        }
        game.Frames(240);
        EXPECT_EQ(game.Find("Condition Banner"), nullptr) << "the banner played out";
    }
    EXPECT_EQ(messages.size(), std::size(cases)) << "each stage says its own goal";
}

} // namespace
