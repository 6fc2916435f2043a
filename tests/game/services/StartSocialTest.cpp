/*
 * Checks how the social service is started, retried after a failure and paused for, using a
 * stand-alone stage whose service counts its calls. The starter acts while its scene loads: the
 * first success initialises the service, and later loads only report a launch. The same scene also
 * carries three event systems, of which one may remain.
 */
#include "game/services/StartSocial.h"

#include <gtest/gtest.h>

#include "engine/scene/Time.h"
#include "tests/game/stage/StageWorld.h"

namespace {

class StartSocialTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage.Scene("Kingdom.json", R"({"name": "Social", "components": [{"type": "StartSocial"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]})");
        stage.Scene("StageA.json", "");
    }
    stagetest::StageWorld stage;
};

TEST_F(StartSocialTest, TheFirstStartInitialisesLaterOnesOnlyReportTheLaunch) {
    ASSERT_TRUE(stage.Load(0));
    EXPECT_EQ(stage.social.inits(), 1);
    EXPECT_EQ(stage.social.activations(), 1) << "the init-complete callback reports the launch";
    stage.world->LoadSceneAsync(0);
    // An asynchronous load needs a frame to take effect, unlike the direct load above, whose
    // counts can be read at once.
    stage.Frame();
    EXPECT_EQ(stage.social.inits(), 1);
    EXPECT_EQ(stage.social.activations(), 2);
}

TEST_F(StartSocialTest, AFailedStartIsLoggedAndTheNextLoadTriesAgain) {
    // Set before the load, because the initialisation is attempted during it.
    stage.social.failInit = true;
    ASSERT_TRUE(stage.Load(0));
    EXPECT_TRUE(engine::Debug::Contains("Couldn't initialize"));
    EXPECT_EQ(stage.social.activations(), 0);
    stage.social.failInit = false;
    stage.world->LoadSceneAsync(0);
    stage.Frame();
    EXPECT_EQ(stage.social.inits(), 2);
    EXPECT_EQ(stage.social.activations(), 1);
}

TEST_F(StartSocialTest, TheGameIsPausedWhileTheServiceCoversIt) {
    ASSERT_TRUE(stage.Load(0));
    stage.social.HideGame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    stage.social.ShowGame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StartSocialTest, OneEventSystemRemainsAfterItsFirstFrame) {
    ASSERT_TRUE(stage.Load(0));
    // Right after the load all three are still there; the surplus ones go during the first frame.
    EXPECT_EQ(stage.Count("EventSystem"), 3);
    stage.Frame();
    EXPECT_EQ(stage.Count("EventSystem"), 1);
}

} // namespace
