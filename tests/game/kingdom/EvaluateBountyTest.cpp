/*
 * Runs the kingdom's bounty evaluation in a scene built from text and compares what it shows with
 * what it stores. A case first writes a save folder, then opens a game on it and loads the scene;
 * the opening works out the final tier, fill and score and saves them in one go. After a pause of
 * about a second, labels, bar, sounds and castle pieces count toward that result over a set number
 * of frames. The remaining tests leave during the count, time it frame by frame, and load scenes
 * the evaluation must refuse.
 */
#include "game/kingdom/EvaluateBounty.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "game/GameWorld.h"
#include "game/core/Macros.h"
#include "game/kingdom/Castle.h"
#include "tests/game/core/SavedProgress.h"

using game::Macros;

namespace {

// The evaluation with its labels, bar, adventure button, the castle's pieces and two titles.
std::string Scene(float timer, bool progressCheck) {
    // The castle's pieces are generated from the game's own constant, so the good scene always has
    // the number that the castle demands. Each entry ends in a comma because more objects follow,
    // and all start inactive, so the pieces found active later are those the evaluation showed.
    std::string pieces;
    for (int i = 0; i < Macros::CastlePieces; ++i)
        pieces += R"(  {"name": "Piece )" + std::to_string(i) + R"(", "parent": "pieces", "active": false},
)";
    // The adventure button starts inactive, so seeing it active proves that the evaluation opened
    // it. to_string writes the timer with six decimals, as 300.000000, and the refusal test below
    // searches for exactly that text.
    return R"({"kind": "scene", "objects": [
  {"id": "audio", "name": "Audio", "components": [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "sfx"}}]},
  {"id": "sfx", "name": "SFX", "parent": "audio", "components": [{"type": "AudioSource"}]},
  {"id": "castle", "name": "Castle", "components": [{"type": "Castle", "Parts": {"object": "pieces"}}]},
  {"id": "pieces", "name": "Pieces", "parent": "castle"},
)" + pieces + R"(
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}]},
  {"id": "bar", "name": "Bar", "parent": "canvas", "components": [{"type": "RectTransform", "sizeDelta": [400, 40]}, {"type": "Healthbar", "myBar": {"object": "fill"}}]},
  {"id": "fill", "name": "Fill", "parent": "bar", "components": [{"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5], "sizeDelta": [400, 40]}, {"type": "Image"}]},
  {"id": "adventure", "name": "Adventure", "parent": "canvas", "active": false, "components": [{"type": "RectTransform"}]},
  {"id": "progress", "name": "Progress", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "title", "name": "Title", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "total", "name": "Total", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "bounty", "name": "Bounty", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "tier", "name": "Tier", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"id": "subtier", "name": "SubTier", "parent": "canvas", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
  {"name": "Evaluation", "components": [{"type": "EvaluateBounty", "SFX": ["tier_up", "evaluated"],
    "ButtonAdventure": {"object": "adventure"}, "theCastle": {"object": "castle"}, "barProgress": {"object": "bar"},
    "textProgress": {"object": "progress"}, "textTitle": {"object": "title"}, "textTotal": {"object": "total"},
    "textBounty": {"object": "bounty"}, "textTier": {"object": "tier"}, "textSubTier": {"object": "subtier"},
    "titleName": ["Wanderer", "Squire"], "timer": )" +
           std::to_string(timer) + R"(, "progressCheck": )" + (progressCheck ? "true" : "false") + "}]}]}";
}

// The store a case starts from: no tier is a store that never saved; `bounty` is what stages won
// since the last visit left pending.
void StartProcess(const std::string& folder, std::optional<int> tier, int fill, int score, int bounty = 0) {
    // The store lives only inside this helper, so it is closed before the game opens the same
    // folder. A fatal assertion here ends the helper alone, and the calling test goes on.
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(folder));
    // Without a tier the three keys are left out altogether rather than written as 0, which is how
    // a store that never saved looks.
    if (tier) {
        store.SetInt("Tier", *tier);
        store.SetInt("ScoreFill", fill);
        store.SetInt("Score", score);
    }
    if (bounty > 0) store.SetInt(Macros::kScoreBountyKey, bounty);
    ASSERT_TRUE(store.Save());
}

std::string Label(gametest::GameWorld& game, const char* name) { return game.FindComponent<engine::Text>(name)->text; }

class EvaluateBountyTest : public ::testing::Test {
protected:
    // Loads the evaluation scene with `timer` and `progressCheck` in `game`.
    void Open(gametest::GameWorld& game, float timer = 300.0f, bool progressCheck = true) const {
        // The scene goes into the fixture's folder, apart from the folder that holds the saved
        // progress.
        const std::string file = scenes.path() + "/evaluation.json";
        // The unnamed stream is destroyed at the end of this statement, which writes the file out
        // before the next line loads it.
        std::ofstream(file) << Scene(timer, progressCheck);
        ASSERT_TRUE(game.world->LoadSceneFileNow(file));
    }
    TempDir scenes;
};

// The store holds where the visit ends from its opening: the count that follows only shows it.
TEST_F(EvaluateBountyTest, PendingBountyBecomesTiersSavedAtTheOpeningAndShown) {
    struct Case {
        const char* name;
        std::optional<int> tier;  // saved; none: a fresh store
        int fill, score, bounty;
        // The number of frames the bounty is spread over, not seconds. At 300 a bounty of 1500
        // moves 5 a frame; at 2 a bounty of 10000 moves 5000 a frame.
        float timer = 300.0f;
        bool progressCheck = true;
        // The default covers the pause of about 60 frames and the 300 of the transfer, with some
        // to spare. Cases without a bounty use 62, just past the pause.
        int frames = 420;
        // expected
        gametest::SavedProgress saved;  // on disk from the opening on (the pending bounty cleared)
        int tierUps;
        const char* title;
        const char* tierLabel;
        const char* subTier;
        const char* progress;  // "{fill} / {cost}"
        const char* total;
        bool bountyShown;      // the bounty label still active
        bool adventure;        // the adventure button shown
        int pieces;            // castle pieces shown
    };
    // Each tier's cost is taken off the fill in turn. From tier 0, 3285 pays 1000 and 2219 and
    // leaves 66 at tier 2; from tier 9, 14625 pays 14125 and leaves 500 at tier 10. The labels
    // split the tier into tens and units, so 35 reads "tier 3." and "5", with three castle pieces
    // shown. The capped total is saved as the largest int, while its label shows 2147483648, the
    // nearest float to it.
    const Case cases[] = {
        {"no pending bounty", 3, 200, 900, 0, 300, true, 62,
         {3, 200, 900}, 0, "Wanderer", "tier 0.", "3", "200 / 4924", "Glory: 900", false, true, 0},
        {"first visit on a fresh store", std::nullopt, 0, 0, 0, 300, true, 62,
         {0, 0, 0}, 0, "Wanderer", "tier 0.", "0", "0 / 1000", "Glory: 0", false, true, 0},
        {"1500 from tier 0", 0, 0, 0, 1500, 300, true, 420,
         {1, 500, 1500}, 1, "Wanderer", "tier 0.", "1", "500 / 2219", "Glory: 1500", false, true, 0},
        {"a fill exactly at the cost", 0, 700, 100, 300, 300, true, 420,
         {1, 0, 400}, 1, "Wanderer", "tier 0.", "1", "0 / 2219", "Glory: 400", false, true, 0},
        // Slices of 5000 raise a tier a frame; the last frame raises one and leaves a fill that
        // is still past the next cost (3537), for the next visit's first slice.
        {"a slice bigger than the next cost", 0, 0, 0, 10000, 2, true, 70,
         {2, 6781, 10000}, 2, "Wanderer", "tier 0.", "2", "6781 / 3537", "Glory: 10000", false, true, 0},
        {"tier 9 to 10", 9, 0, 0, 14625, 300, true, 420,
         {10, 500, 14625}, 1, "Wanderer", "tier 1.", "0", "500 / 15761", "Glory: 14625", false, true, 1},
        {"a band past the last title", 35, 10, 0, 0, 300, true, 62,
         {35, 10, 0}, 0, "Squire", "tier 3.", "5", "10 / 61623", "Glory: 0", false, true, 3},
        // The count never runs, but the store has the visit's end all the same.
        {"progressCheck false", 2, 50, 10, 500, 300, false, 400,
         {2, 550, 510}, 0, "Wanderer", "tier 0.", "2", "50 / 3537", "Glory: 10", true, false, 0},
        {"a store edited to a negative tier", -7, 0, 0, 0, 300, true, 62,
         {0, 0, 0}, 0, "Wanderer", "tier 0.", "0", "0 / 1000", "Glory: 0", false, true, 0},
        // 1000 / 300 is no whole slice: the 300 slices are whole numbers that add up to it.
        {"a total that would pass the largest int", 4, 0, INT_MAX - 10, 1000, 300, true, 420,
         {4, 1000, INT_MAX}, 0, "Wanderer", "tier 0.", "4", "1000 / 6365", "Glory: 2147483648", false, true, 0},
        {"a bounty that is no multiple of the slices", 0, 0, 0, 3285, 300, true, 420,
         {2, 66, 3285}, 2, "Wanderer", "tier 0.", "2", "66 / 3537", "Glory: 3285", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        StartProcess(data.path(), c.tier, c.fill, c.score, c.bounty);
        {
            // The inner block ends the game before the last check of the case, so that closing it
            // is also shown to leave the saved progress as it was.
            gametest::GameWorld game(data.path());
            Open(game, c.timer, c.progressCheck);
            game.Frame();
            // One frame is enough for the opening, so the label must still show the whole bounty.
            // With nothing pending its text is set all the same, but the object is hidden.
            EXPECT_EQ(Label(game, "Bounty"), "Bounty: " + std::to_string(c.bounty)) << "shown before the transfer";
            EXPECT_EQ(game.Find("Bounty")->activeSelf(), c.bounty > 0);
            // Read from disk while the game is still running, so the result is known to be stored
            // before the count has moved anything.
            EXPECT_EQ(gametest::ReadSavedProgress(data.path()), c.saved) << "the opening saves where the visit ends";
            EXPECT_EQ(game.store().saves(), 1);
            game.Frames(c.frames - 1);

            EXPECT_EQ(Macros::Tier, c.saved.tier);
            EXPECT_EQ(Macros::ScoreBounty, 0);
            // Still the single save from the opening, even in the cases where several tiers were
            // raised on screen.
            EXPECT_EQ(game.store().saves(), 1) << "the count is only shown";
            EXPECT_EQ(game::EvaluateBounty::tierUps, c.tierUps);
            EXPECT_EQ(Label(game, "Title"), c.title);
            EXPECT_EQ(Label(game, "Tier"), c.tierLabel);
            EXPECT_EQ(Label(game, "SubTier"), c.subTier);
            EXPECT_EQ(Label(game, "Progress"), c.progress);
            EXPECT_EQ(Label(game, "Total"), c.total);
            EXPECT_EQ(game.Find("Bounty")->activeSelf(), c.bountyShown);
            EXPECT_EQ(game.Find("Adventure")->activeSelf(), c.adventure);
            EXPECT_EQ(game.Played("tier_up"), c.tierUps);
            // The sound and the adventure button go together: both come when the evaluation
            // finishes, and neither when progressCheck is off.
            EXPECT_EQ(game.Played("evaluated"), c.adventure ? 1 : 0) << "the finished sound, once";
            int pieces = 0;
            for (const engine::Transform* piece : game.Find("Pieces")->transform().children()) pieces += piece->gameObject().activeSelf() ? 1 : 0;
            EXPECT_EQ(pieces, c.pieces);
            // With progressCheck off the shown fill stays where the visit began, 50 in that case,
            // while the store already holds 550, so the two are compared only after a finished
            // count.
            if (c.adventure) {
                EXPECT_EQ(Macros::ScoreFill, c.saved.fill) << "the count ends where the store has it";
            }
        }
        EXPECT_EQ(gametest::ReadSavedProgress(data.path()), c.saved);
    }
}

// Leaving the kingdom before the count is over (a stage button) goes on from the visit's end.
TEST_F(EvaluateBountyTest, LeftDuringTheCountTheGameGoesOnFromTheVisitsEnd) {
    TempDir data;
    StartProcess(data.path(), 0, 0, 0, 1500);
    gametest::GameWorld game(data.path());
    Open(game);
    // A bounty of 1500 moves 5 a frame after the pause, so about 39 slices, or 195 points, are in
    // by now. That is well short of the 1000 the first tier costs.
    game.Frames(100);
    ASSERT_EQ(Macros::Tier, 0) << "still counting";
    const std::string stage = scenes.path() + "/stage.json";
    std::ofstream(stage) << R"({"kind": "scene", "objects": []})";
    ASSERT_TRUE(game.world->LoadSceneFileNow(stage));
    // These are the values in memory, not on disk: leaving the scene must bring them from the
    // half-finished count to the visit's end, 1500 less the first tier's 1000.
    EXPECT_EQ(Macros::Tier, 1);
    EXPECT_EQ(Macros::ScoreFill, 500);
}

TEST_F(EvaluateBountyTest, WaitsOutItsDelayAndMovesTheBountyInEqualSlices) {
    TempDir data;
    StartProcess(data.path(), 0, 0, 0, 600);
    gametest::GameWorld game(data.path());
    Open(game);
    // Starts the frame count below at the end of the nominal second, so that the pause and the
    // transfer can be told apart.
    game.Frames(60);
    EXPECT_EQ(Label(game, "Bounty"), "Bounty: 600") << "nothing moves during the one-second pause";
    int frames = 0;
    // The bounty label is hidden when the transfer is over, which ends the loop. The limit of 400
    // keeps a transfer that never finishes from hanging the test; the check on 301 then fails
    // instead.
    while (game.Find("Bounty")->activeSelf() && frames < 400) {
        game.Frame();
        ++frames;
        if (frames == 150) {
            // Sixty frames of a float 1/60 leave a sliver of the pause: the 61st frame still waits.
            EXPECT_EQ(Label(game, "Progress"), "298 / 1000") << "2 a frame, 149 slices in";
            EXPECT_EQ(Label(game, "Bounty"), "Bounty: 302");
            EXPECT_EQ(Label(game, "Total"), "Glory: 298") << "the lifetime total counts up with the bar";
        }
    }
    EXPECT_EQ(frames, 301) << "the pause's last sliver, then the transfer's 300 frames and not one more";
}

// Also a castle with another number of pieces than the win card's forecast counts.
TEST_F(EvaluateBountyTest, AnEvaluationItCouldNotRunIsRefusedAtLoad) {
    struct Case {
        const char* name;
        // Each case swaps one piece of the good scene's text, so that only the rule under test is
        // broken. An empty replacement removes the text.
        std::string from, to;  // what the good scene says, what this file says instead
        const char* problem;
        // The component a problem must name. Most cases break the evaluation itself; the two about
        // pieces are reported by the castle and give their own value.
        const char* owner = "(EvaluateBounty.";
    };
    // Pieces are numbered from 0, so "Piece 12" is the last of 13. Removing it leaves 12, and
    // following it with a "Piece 13" makes 14; both are refused, since the number must match
    // exactly.
    const Case cases[] = {
        {"no frames to spread the bounty over", R"("timer": 300.000000)", R"("timer": 0)", "timer: a number of frames above 0"},
        {"a negative timer", R"("timer": 300.000000)", R"("timer": -5)", "timer: a number of frames above 0"},
        {"one sound", R"("SFX": ["tier_up", "evaluated"])", R"("SFX": ["tier_up"])", "SFX: two sound clips"},
        {"no titles", R"("titleName": ["Wanderer", "Squire"])", R"("titleName": [])", "titleName: at least one title"},
        {"a castle a piece short", R"({"name": "Piece 12", "parent": "pieces", "active": false},)", "",
         "Parts: an object with the castle's 13 pieces as its children", "(Castle.Parts on 'Castle')"},
        {"a castle a piece over", R"({"name": "Piece 12", "parent": "pieces", "active": false},)",
         R"({"name": "Piece 12", "parent": "pieces"}, {"name": "Piece 13", "parent": "pieces"},)",
         "Parts: an object with the castle's 13 pieces as its children", "(Castle.Parts on 'Castle')"},
    };
    TempDir data;
    // One world serves all the cases, as none of these files is expected to load.
    gametest::GameWorld game(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Scene(300.0f, true);
        // Guards the replacement below: if the scene's wording changes and the text is no longer
        // found, the test stops here, where replace would otherwise throw on a position past the
        // end.
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::DataLoader::LoadText(*game.world, text, "evaluation.json", std::nullopt, problems));
        // Exactly one problem shows that the swapped text broke nothing else. It also has to stop
        // the test, because the checks below read the first entry.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find(c.owner), std::string::npos) << problems[0];
    }
}

} // namespace
