#include "game/pilot/Thumb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Random.h"
#include "game/GameWorld.h"
#include "game/core/RunStats.h"
#include "game/course/Checkpoint.h"

namespace {

using Harm = game::RunStats::Harm;

struct Outcome {
    bool won = false;
    int deaths[game::RunStats::HarmCount] = {};
    std::string where;  // where each life ended: the hero's last footing before it went down
    int checkpoints = 0, reached = 0;  // of the stage, and of those the hero passed
    int Deaths(Harm h) const { return deaths[static_cast<int>(h)]; }
    int Deaths() const { return deaths[0] + deaths[1] + deaths[2]; }
};

// One stage played from its first frame by `thumb`, for at most 160 s or until it is won.
Outcome Play(const std::string& stage, gametest::Thumb thumb) {
    TempDir data;
    gametest::GameWorld game(data.path());
    game.input->SetPilot(&thumb);
    EXPECT_TRUE(game.world->LoadSceneFileNow(std::string(ASSETS_DIR) + "/scenes/" + stage + ".json"));
    engine::Random::InitState(1);
    const int won = game::RunStats::stagesWon;
    const game::RunCounts::ByHarm before = game::RunStats::deathsBy.get();
    int deaths = game::RunStats::deaths;
    engine::Vector3 footing;
    Outcome o;
    for (int frame = 0; frame < 160 * 60 && game::RunStats::stagesWon == won; ++frame) {
        game.Frame();
        const auto* hero = game.FindComponent<game::Player>("Hero");
        if (hero && hero->grounded && hero->HasHealth()) footing = hero->transform().position();
        if (game::RunStats::deaths == deaths) continue;
        deaths = game::RunStats::deaths;
        char line[120];
        std::snprintf(line, sizeof line, " [down at %.0f s, last footing %.1f %.1f %.1f]", frame / 60.0, footing.x, footing.y, footing.z);
        o.where += line;
    }
    for (engine::GameObject* root : game.world->RootObjects())
        if (const auto checkpoint = root->GetComponent<game::Checkpoint>()) {
            ++o.checkpoints;
            o.reached += checkpoint->reached ? 1 : 0;
        }
    game.input->SetPilot(nullptr);
    o.won = game::RunStats::stagesWon > won;
    for (int h = 0; h < game::RunStats::HarmCount; ++h)
        o.deaths[h] = game::RunStats::deathsBy.get()[static_cast<std::size_t>(h)] - before[static_cast<std::size_t>(h)];
    return o;
}

// A newcomer's thumb on every stage: one finger held down, or held and swerved by small drags (a
// tenth of the width either way, lifted and put down again between). The course holds the hero
// whatever the thumb does: no life ends in a fall. A thumb that holds still, or swerves back and
// forth, finishes every stage, and the one that only holds wins stage 1 without a knock-out. So
// does one that turned the hero a little once and then only holds: the heading stays, and the
// lane's walls, bends and narrowings must slide the hero on rather than hold it in a corner, and
// nothing may throw it back for ever: turned late, such a hero met stage 4's half sigil. A
// thumb that drifts one way (right, back, right, back) may still lose lives in the course's
// traps, which it never looks at, but never falls off. One test a stage, so the stages play side
// by side.
class ThumbTest : public ::testing::TestWithParam<const char*> {};

// A pattern that only holds for `touches` touches, then swerves once to `side`.
std::vector<int> Late(int side, std::size_t touches) {
    std::vector<int> sides(touches, 0);
    sides.push_back(side);
    return sides;
}

TEST_P(ThumbTest, TheStageHoldsAThumbAndOneHeldOrSwervingFinishes) {
    const std::string stage = GetParam();
    struct Script {
        const char* name;
        std::vector<int> sides;  // of the swerves in turn
        int every;               // frames between them
        bool repeat;             // false: once through, then only held
        bool finishes;
    } scripts[] = {
        {"held", {}, 100, true, true},
        {"swerving right first", {1, -1, -1, 1}, 100, true, true},
        {"swerving left first, quicker", {-1, 1, 1, -1}, 70, true, true},
        {"turned a little right, then held", {1}, 100, false, true},
        {"turned a little left, then held", {-1}, 100, false, true},
        {"turned a little left at 40 s, then held", Late(-1, 24), 100, false, true},
        {"turned a little right at 40 s, then held", Late(1, 24), 100, false, true},
        {"drifting right", {1, -1}, 90, true, false},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(stage + ", " + s.name);
        const Outcome o = Play(stage, gametest::Thumb(s.sides, s.every, s.repeat));
        EXPECT_EQ(o.Deaths(Harm::Fall), 0) << o.where;
        if (s.finishes) {
            EXPECT_TRUE(o.won) << o.where;
        }
        if (s.sides.empty() && stage == "Stage1") {
            EXPECT_EQ(o.Deaths(), 0) << o.where;
        }
        // Down the middle, the hero passes every checkpoint, however high a jump carries it there.
        if (s.sides.empty()) {
            EXPECT_EQ(o.reached, o.checkpoints);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, ThumbTest, ::testing::Values("Stage1", "Stage2", "Stage3", "Stage4", "Stage5", "Stage6"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
