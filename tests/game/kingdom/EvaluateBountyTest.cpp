#include "game/kingdom/EvaluateBounty.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "game/GameWorld.h"
#include "game/core/Macros.h"
#include "game/kingdom/Castle.h"

using game::Macros;

namespace {

// The evaluation with its labels, bar, adventure button, a castle of three pieces and two titles.
std::string Scene(float timer, bool progressCheck) {
    return R"({"kind": "scene", "objects": [
  {"id": "audio", "name": "Audio", "components": [{"type": "ManagerAudio", "PlayerSFX": {"object": "sfx"}, "PlayerMP3": {"object": "sfx"}}]},
  {"id": "sfx", "name": "SFX", "parent": "audio", "components": [{"type": "AudioSource"}]},
  {"id": "castle", "name": "Castle", "components": [{"type": "Castle", "Parts": {"object": "pieces"}}]},
  {"id": "pieces", "name": "Pieces", "parent": "castle"},
  {"name": "Piece 0", "parent": "pieces", "active": false},
  {"name": "Piece 1", "parent": "pieces", "active": false},
  {"name": "Piece 2", "parent": "pieces", "active": false},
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

// The progress statics as a fresh process has them, then the saved keys a case starts from
// (no tier: a store that never saved).
void StartProcess(const std::string& folder, std::optional<int> tier, int fill, int score) {
    Macros::Tier = 1;
    Macros::Score = 0;
    Macros::ScoreFill = 0;
    Macros::ScoreBounty = 0;
    engine::PrefsStore store;
    ASSERT_TRUE(store.Open(folder));
    if (tier) {
        store.SetInt("Tier", *tier);
        store.SetInt("ScoreFill", fill);
        store.SetInt("Score", score);
    }
    ASSERT_TRUE(store.Save());
}

struct Saved {
    int tier, fill, score;
    bool operator==(const Saved&) const = default;
};

Saved OnDisk(const std::string& folder) {
    const auto saved = engine::PrefsStore::ReadSaved(folder);
    EXPECT_TRUE(saved);
    const auto get = [&saved](const char* key) { return saved && saved->contains(key) ? saved->at(key) : 0; };
    return {get("Tier"), get("ScoreFill"), get("Score")};
}

std::string Label(gametest::GameWorld& game, const char* name) { return game.FindComponent<engine::Text>(name)->text; }

class EvaluateBountyTest : public ::testing::Test {
protected:
    // Loads the evaluation scene in `game`, the process's pending bounty set first.
    static void Open(gametest::GameWorld& game, const std::string& sceneFile, int bounty) {
        Macros::ScoreBounty = bounty;
        ASSERT_TRUE(game.world->LoadSceneFileNow(sceneFile));
    }
    TempDir scenes;
};

TEST_F(EvaluateBountyTest, PendingBountyBecomesTiersSavedAndShown) {
    struct Case {
        const char* name;
        std::optional<int> tier;  // saved; none: a fresh store
        int fill, score, bounty;
        float timer = 300.0f;
        bool progressCheck = true;
        int frames = 420;
        // expected
        Saved saved;           // on disk afterwards
        int saves;             // saves that reached the disk during the visit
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
    const Case cases[] = {
        {"no pending bounty", 3, 200, 900, 0, 300, true, 62,
         {3, 200, 900}, 1, 0, "Wanderer", "tier 0.", "3", "200 / 4924", "Glory: 900", false, true, 0},
        {"first visit on a fresh store", std::nullopt, 0, 0, 0, 300, true, 62,
         {0, 0, 0}, 1, 0, "Wanderer", "tier 0.", "0", "0 / 1000", "Glory: 0", false, true, 0},
        {"1500 from tier 0", 0, 0, 0, 1500, 300, true, 420,
         {1, 500, 1500}, 3, 1, "Wanderer", "tier 0.", "1", "500 / 2219", "Glory: 1500", false, true, 0},
        {"a fill exactly at the cost", 0, 700, 100, 300, 300, true, 420,
         {1, 0, 400}, 3, 1, "Wanderer", "tier 0.", "1", "0 / 2219", "Glory: 400", false, true, 0},
        // Slices of 5000 raise a tier a frame; the last frame raises one and saves a fill that is
        // still past the next cost (3537), for the next visit's first slice.
        {"a slice bigger than the next cost", 0, 0, 0, 10000, 2, true, 70,
         {2, 6781, 10000}, 4, 2, "Wanderer", "tier 0.", "2", "6781 / 3537", "Glory: 10000", false, true, 0},
        {"tier 9 to 10", 9, 0, 0, 14625, 300, true, 420,
         {10, 500, 14625}, 3, 1, "Wanderer", "tier 1.", "0", "500 / 15761", "Glory: 14625", false, true, 1},
        {"a band past the last title", 35, 10, 0, 0, 300, true, 62,
         {35, 10, 0}, 1, 0, "Squire", "tier 3.", "5", "10 / 61623", "Glory: 0", false, true, 3},
        {"progressCheck false", 2, 50, 10, 500, 300, false, 400,
         {2, 50, 510}, 1, 0, "Wanderer", "tier 0.", "2", "50 / 3537", "Glory: 10", true, false, 0},
        {"a store edited to a negative tier", -7, 0, 0, 0, 300, true, 62,
         {0, 0, 0}, 1, 0, "Wanderer", "tier 0.", "0", "0 / 1000", "Glory: 0", false, true, 0},
        // 1000 / 300 rounds down in a float: 300 slices leave a sliver, and a 301st slice runs.
        {"a total that would pass the largest int", 4, 0, INT_MAX - 10, 1000, 300, true, 420,
         {4, 1003, INT_MAX}, 2, 0, "Wanderer", "tier 0.", "4", "1003 / 6365", "Glory: 2147483648", false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        StartProcess(data.path(), c.tier, c.fill, c.score);
        const std::string file = scenes.path() + "/evaluation.json";
        std::ofstream(file) << Scene(c.timer, c.progressCheck);
        const int tierUpsBefore = game::EvaluateBounty::tierUps;
        {
            gametest::GameWorld game(data.path());
            Open(game, file, c.bounty);
            game.Frame();
            EXPECT_EQ(Label(game, "Bounty"), "Bounty: " + std::to_string(c.bounty)) << "shown before the transfer";
            EXPECT_EQ(game.Find("Bounty")->activeSelf(), c.bounty > 0);
            game.Frames(c.frames - 1);

            EXPECT_EQ(Macros::Tier, c.saved.tier);
            EXPECT_EQ(Macros::ScoreBounty, 0);
            EXPECT_EQ(game.store().saves(), c.saves);
            EXPECT_EQ(game::EvaluateBounty::tierUps - tierUpsBefore, c.tierUps);
            EXPECT_EQ(Label(game, "Title"), c.title);
            EXPECT_EQ(Label(game, "Tier"), c.tierLabel);
            EXPECT_EQ(Label(game, "SubTier"), c.subTier);
            EXPECT_EQ(Label(game, "Progress"), c.progress);
            EXPECT_EQ(Label(game, "Total"), c.total);
            EXPECT_EQ(game.Find("Bounty")->activeSelf(), c.bountyShown);
            EXPECT_EQ(game.Find("Adventure")->activeSelf(), c.adventure);
            EXPECT_EQ(game.Played("tier_up"), c.tierUps);
            EXPECT_EQ(game.Played("evaluated"), c.adventure ? 1 : 0) << "the finished sound, once";
            int pieces = 0;
            for (const char* piece : {"Piece 0", "Piece 1", "Piece 2"}) pieces += game.Find(piece)->activeSelf() ? 1 : 0;
            EXPECT_EQ(pieces, c.pieces);
        }
        EXPECT_EQ(OnDisk(data.path()), c.saved);
    }
}

TEST_F(EvaluateBountyTest, WaitsOutItsDelayAndMovesTheBountyInEqualSlices) {
    TempDir data;
    StartProcess(data.path(), 0, 0, 0);
    const std::string file = scenes.path() + "/evaluation.json";
    std::ofstream(file) << Scene(300.0f, true);
    gametest::GameWorld game(data.path());
    Open(game, file, 600);
    game.Frames(60);
    EXPECT_EQ(Label(game, "Bounty"), "Bounty: 600") << "nothing moves during the one-second pause";
    int frames = 0;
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
    EXPECT_GE(frames, 300);
    EXPECT_LE(frames, 302) << "the transfer takes its 300 frames, and at most one more for a float remainder";
}

TEST_F(EvaluateBountyTest, AnEvaluationItCouldNotRunIsRefusedAtLoad) {
    struct Case {
        const char* name;
        std::string from, to;  // what the good scene says, what this file says instead
        const char* problem;
    };
    const Case cases[] = {
        {"no frames to spread the bounty over", R"("timer": 300.000000)", R"("timer": 0)", "timer: a number of frames above 0"},
        {"a negative timer", R"("timer": 300.000000)", R"("timer": -5)", "timer: a number of frames above 0"},
        {"one sound", R"("SFX": ["tier_up", "evaluated"])", R"("SFX": ["tier_up"])", "SFX: two sound clips"},
        {"no titles", R"("titleName": ["Wanderer", "Squire"])", R"("titleName": [])", "titleName: at least one title"},
    };
    TempDir data;
    gametest::GameWorld game(data.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = Scene(300.0f, true);
        ASSERT_NE(text.find(c.from), std::string::npos);
        text.replace(text.find(c.from), c.from.size(), c.to);
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::DataLoader::LoadText(*game.world, text, "evaluation.json", std::nullopt, problems));
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
        EXPECT_NE(problems[0].find("(EvaluateBounty."), std::string::npos) << problems[0];
    }
}

// The store a game killed during the transfer leaves holds one of the states the evaluation
// saved, with the fill each tier-up carried into its tier, never one from before the visit.
TEST_F(EvaluateBountyTest, AGameKilledDuringTheTransferKeepsEverythingUpToItsLastTierUp) {
    const std::string file = scenes.path() + "/evaluation.json";
    std::ofstream(file) << Scene(300.0f, true);
    constexpr int kBounty = 20000, kFrames = 380;
    // The states it saves, in order, from a run that is not stopped.
    std::vector<Saved> states;
    {
        TempDir data;
        StartProcess(data.path(), 0, 0, 0);
        gametest::GameWorld game(data.path());
        Open(game, file, kBounty);
        for (int f = 0; f < kFrames; ++f) {
            const int before = game.store().saves();
            game.Frame();
            if (game.store().saves() != before) states.push_back(OnDisk(data.path()));
        }
    }
    ASSERT_EQ(states.size(), 7u) << "opening, five tier-ups, the end";
    int carried = 0;
    for (std::size_t i = 1; i + 1 < states.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(states[i].tier, static_cast<int>(i));
        EXPECT_LT(states[i].fill, Macros::GetScoreLevel(states[i].tier + 1));
        carried += states[i].fill > 0 ? 1 : 0;
    }
    // Slices of 66.67 overshoot each cost by up to a slice (the first lands on 1000 to within a float).
    EXPECT_GE(carried, 4) << "the fill carried into a new tier is saved with it";

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir data;
        StartProcess(data.path(), 0, 0, 0);
        // The child plays `killAt` frames in step with the parent, then runs on freely until the
        // kill lands, at a random moment (possibly inside a save) a little later.
        const int killAt = 60 + static_cast<int>(rng() % (kFrames - 60));
        int toChild[2], fromChild[2];
        ASSERT_EQ(pipe(toChild), 0);
        ASSERT_EQ(pipe(fromChild), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            gametest::GameWorld game(data.path());
            Open(game, file, kBounty);
            for (int f = 0;; ++f) {
                char go = 0;
                if (f < killAt && read(toChild[0], &go, 1) != 1) _exit(4);
                if (f < kFrames) game.Frame();
                const int saves = game.store().saves();
                if (write(fromChild[1], &saves, sizeof saves) != sizeof saves) _exit(5);
            }
        }
        close(toChild[0]);
        close(fromChild[1]);
        int saves = 0, value = 0;
        for (int f = 0; f < killAt; ++f) {
            ASSERT_EQ(write(toChild[1], "g", 1), 1);
            ASSERT_EQ(read(fromChild[0], &value, sizeof value), static_cast<ssize_t>(sizeof value));
            saves = value;
        }
        usleep(rng() % 4000);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(toChild[1]);
        // What it reported before it died, running on.
        while (read(fromChild[0], &value, sizeof value) == sizeof value) saves = value;
        close(fromChild[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        ASSERT_GE(saves, 1);
        const Saved stored = OnDisk(data.path());
        const Saved& last = states[static_cast<std::size_t>(saves - 1)];
        const bool oneMore = static_cast<std::size_t>(saves) < states.size() && stored == states[static_cast<std::size_t>(saves)];
        EXPECT_TRUE(stored == last || oneMore) << "killed near frame " << killAt << ": tier " << stored.tier << ", fill "
                                               << stored.fill << ", score " << stored.score;
        EXPECT_EQ(stored.score, kBounty) << "the whole bounty is saved at opening";
    }
}

} // namespace
