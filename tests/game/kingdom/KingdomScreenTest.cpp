// The kingdom scene as shipped: its castle, its camera under drags, its nested lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/GameWorld.h"
#include "engine/camera/OrbitCamera.h"
#include "engine/render/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/Macros.h"
#include "game/kingdom/Castle.h"
#include "game/kingdom/CastleCamera.h"
#include "game/kingdom/CastlePiece.h"
#include "game/kingdom/ManagerKingdom.h"
#include "game/services/ManagerAudio.h"

using game::Macros;

namespace {

// One id for down, move and up makes the three calls one touch; a lift under another id would
// leave the finger down.
constexpr std::int64_t kFinger = 7;

// Each test starts with Open, since game is null until then. The helpers act on the live world
// through real touches and frames, so a check reads what the scene did, and Restart shows what
// survives in the store alone.
class KingdomScreenTest : public ::testing::Test {
protected:
    // Opens the kingdom on a store that holds `tier` (and `saved`) and runs its first frame;
    // `bounty` pending.
    void Open(int tier, int bounty = 0, const std::map<std::string, int>& saved = {}) {
        // The old world goes first, while the folder it was opened on still exists; the next line
        // then replaces that folder.
        game.reset();
        data = std::make_unique<TempDir>();
        {
            // The inner block closes this store before Restart builds a world on the same path, so
            // the game reads a finished save.
            engine::PrefsStore store;
            ASSERT_TRUE(store.Open(data->path()));
            store.SetInt("Tier", tier);
            // Without a bounty the key is left out altogether, so the store looks like one that
            // never had it.
            if (bounty > 0) store.SetInt(Macros::kScoreBountyKey, bounty);
            for (const auto& [key, value] : saved) store.SetInt(key, value);
            ASSERT_TRUE(store.Save());
        }
        Restart();
    }
    // A new process on the same store: the kingdom opened again and its first frame run.
    void Restart() {
        // Resetting first matters: assigning the new world straight away would build it while the
        // old one still lived, with both on one store. The data folder is kept, so only what was
        // saved carries over.
        game.reset();
        game = std::make_unique<gametest::GameWorld>(data->path());
        ASSERT_TRUE(game->world->LoadSceneNow(0));
        game->Frame();
    }
    // Press and lift each get their own frame, so the interface sees a finger down and then the
    // same finger up at the same place.
    void Tap(engine::Vector2 at) {
        game->input->Down(kFinger, at);
        game->Frame();
        game->input->Up(kFinger);
        game->Frame();
    }
    // Looked up through the static instance at each call, so after a Restart it gives the new
    // world's source; a reference kept from before would dangle.
    static engine::AudioSource& Effects() { return *game::ManagerAudio::instance->PlayerSFX; }
    static engine::AudioSource& Music() { return *game::ManagerAudio::instance->PlayerMP3; }
    // Pieces not yet earned stay in the scene as inactive children, so the children are filtered
    // by their own active flag; childCount would give every place.
    int PiecesShown() const {
        int n = 0;
        for (const engine::Transform* piece : game->Find("Pieces")->transform().children()) n += piece->gameObject().activeSelf() ? 1 : 0;
        return n;
    }
    engine::OrbitCamera& orbit() const { return *game->FindComponent<engine::OrbitCamera>("Castle Orbit"); }
    // A finger down at `from`, moved by `step` each frame for `frames` frames, then lifted.
    void Drag(engine::Vector2 from, engine::Vector2 step, int frames) {
        game->input->Down(kFinger, from);
        game->Frame();
        for (int i = 1; i <= frames; ++i) {
            // Positions are measured from the start point, not added up: a step of (10, 0) over 5
            // frames from x 270 ends at x 320. The press frame before the loop moves nothing, and
            // the lift frame after it is already the first one without the finger.
            game->input->Move(kFinger, from + step * static_cast<float>(i));
            game->Frame();
        }
        game->input->Up(kFinger);
        game->Frame();
    }
    // The screen point (pixels) at the middle of an interface element's rectangle, found by
    // asking the event system what lies under a grid of points.
    engine::Vector2 PointOn(const std::string& name) const {
        // The grid covers the 540 x 960 screen at 20 px spacing, row by row from the smallest y,
        // and the first match is returned. An element narrower than the spacing can fall between
        // points.
        for (float y = 10; y < 960; y += 20)
            for (float x = 10; x < 540; x += 20) {
                const auto hits = engine::EventSystem::RaycastAll({x, y});
                // Only the front hit counts, so an element covered at a point by another is not
                // reported there, and a tap on the returned point meets the named element first.
                if (!hits.empty() && hits.front()->name() == name) return {x, y};
            }
        // ASSERT macros need a function returning void, so the failure is recorded here and a zero
        // point is returned for the test to go on with.
        ADD_FAILURE() << "nothing named '" << name << "' is under any point of the screen";
        return {};
    }

    // Declared before game so that it is destroyed after it: members go in reverse order, and the
    // folder must outlive the world that uses it.
    std::unique_ptr<TempDir> data;
    std::unique_ptr<gametest::GameWorld> game;
};

TEST_F(KingdomScreenTest, TheCastleShowsAPieceForEveryTenTiers) {
    // One piece for each full ten tiers, rounded down and capped by the pieces there are: 9 gives
    // 0, 25 gives 2, 95 gives 9, and 5000 stops at CastlePieces.
    struct Case {
        int tier, pieces;
    } cases[] = {{0, 0}, {9, 0}, {10, 1}, {25, 2}, {95, 9}, {5000, Macros::CastlePieces}};
    for (const Case& c : cases) {
        SCOPED_TRACE("tier " + std::to_string(c.tier));
        Open(c.tier);
        EXPECT_EQ(PiecesShown(), c.pieces);
        // The static count must agree with the objects really switched on in the scene.
        EXPECT_EQ(game::Castle::piecesShown, c.pieces);
        // A few more frames, so that an arrival wrongly begun at opening would have had time to
        // show.
        game->Frames(3);
        for (const auto& piece : game->world->RootObjects().front()->GetComponentsInChildren<game::CastlePiece>())
            EXPECT_FALSE(piece->arriving());
        EXPECT_FALSE(game->Find("Showcase Camera")->activeSelf()) << "pieces earned before the visit just stand there";
    }
    EXPECT_GE(game->Find("Pieces")->transform().childCount(), 10u);
}

TEST_F(KingdomScreenTest, APieceEarnedDuringTheVisitRisesWithItsSoundAndTheCameraOnIt) {
    // Tier 19 stands at one piece, and 31356 pays the 31346 for tier 20 with 10 to spare, so the
    // second piece is earned while the scene runs.
    Open(19, 31346 + 10);  // the cost of tier 20, and a little more
    // Pins the cost the bounty was chosen for: if the formula changes, the test stops here and not
    // at the end of a long wait.
    ASSERT_EQ(Macros::GetScoreLevel(20), 31346);
    ASSERT_EQ(PiecesShown(), 1);
    engine::GameObject& second = game->Find("Pieces")->transform().GetChild(1).gameObject();
    // Read while the piece is still hidden and has not been moved, because the arrival changes
    // this same localPosition.
    const engine::Vector3 rest = second.transform().localPosition();
    // The count takes as long as it takes, up to 400 frames; the bound turns a piece that never
    // comes into a failure instead of a hang. Stopping at the first active frame also lets the
    // checks below see the start of the rise.
    int frames = 0;
    while (!second.activeSelf() && frames++ < 400) game->Frame();
    ASSERT_TRUE(second.activeSelf()) << "the tier-up to 20 raises the second piece";
    auto piece = second.GetComponent<game::CastlePiece>();
    EXPECT_TRUE(piece->arriving());
    EXPECT_LT(second.transform().localPosition().y, rest.y - 1.0f) << "it starts below its place";
    EXPECT_TRUE(game->Find("Showcase Camera")->activeSelf());
    EXPECT_EQ(game->Played("castle_piece"), 1);
    EXPECT_TRUE(engine::Debug::Contains("Reached 20 Level!")) << "the analytics starter the kingdom makes hears it";
    game->Frames(150);
    EXPECT_FALSE(piece->arriving());
    EXPECT_EQ(second.transform().localPosition(), rest) << "and lands on it";
    game->Frames(60);
    EXPECT_FALSE(game->Find("Showcase Camera")->activeSelf()) << "then the view goes back to the player's";
}

// A first visit sees where the castle will stand, drawn in light, and the line that wins build
// it; the first piece takes their place as it rises, and they stay gone.
TEST_F(KingdomScreenTest, TheCastleSiteShowsUntilTheFirstPieceRisesInItsPlace) {
    // Tier 9 has no piece yet, and 14135 covers the 14125 for tier 10, so the site is seen first
    // and then replaced within one visit.
    Open(9, 14125 + 10);  // the cost of tier 10, and a little more
    ASSERT_EQ(PiecesShown(), 0);
    // Checked through the hierarchy, so a hidden parent would fail it too; after the rise
    // activeSelf is used, which demands that the objects themselves were switched off.
    EXPECT_TRUE(game->Find("Castle To Come")->activeInHierarchy());
    EXPECT_TRUE(game->Find("Site Line")->activeInHierarchy());
    engine::GameObject& first = game->Find("Pieces")->transform().GetChild(0).gameObject();
    for (int frames = 0; !first.activeSelf() && frames < 400; ++frames) game->Frame();
    ASSERT_TRUE(first.activeSelf()) << "tier 10 raises the first piece";
    EXPECT_FALSE(game->Find("Castle To Come")->activeSelf());
    EXPECT_FALSE(game->Find("Site Line")->activeSelf());
    // The new world knows only the store, so this also needs the tier just reached to have been
    // saved.
    Restart();
    EXPECT_FALSE(game->Find("Castle To Come")->activeSelf()) << "a castle begun shows no site";
}

// What the kingdom says stands clear of what it asks to be pressed, and all of it on the screen,
// on a portrait phone, a tall one and a landscape desktop window (where its interface is drawn
// larger than a fit of the whole portrait reference): a hint half behind "Adventure!" or a line
// on the castle to come running into the tier cannot be read.
TEST_F(KingdomScreenTest, ItsWordsStandClearOfItsButtonsOnEveryScreenShape) {
    struct Box {
        float x0, y0, x1, y1;
        // The comparisons are strict, so boxes that merely touch do not overlap: one from 0 to 10
        // and one from 10 to 20 are apart. It relies on x0 <= x1 and y0 <= y1.
        bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    for (const auto& [w, h] : {std::pair{540, 960}, std::pair{1080, 2340}, std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Open(0);  // a new world: a 540 x 960 screen
        // Set after Open, which would put the size back, and before the wait, so the layout has
        // frames to settle in the new shape.
        engine::Screen::SetSize(w, h);
        for (int frames = 0; !game->Find("Adventure")->activeInHierarchy() && frames < 600; ++frames) game->Frame();
        ASSERT_TRUE(game->Find("Adventure")->activeInHierarchy()) << "the count is over";
        std::map<std::string, Box> drawn;
        for (const auto& e : engine::UiSystem::Of(*game->world)->Walk(true)) {
            const engine::Vector3 lo = e.toOutput.MultiplyPoint3x4({e.rect.min.x, e.rect.min.y, 0});
            const engine::Vector3 hi = e.toOutput.MultiplyPoint3x4({e.rect.max().x, e.rect.max().y, 0});
            // The transform to output may flip an axis and turn the lower corner into the upper
            // one; sorting the coordinates keeps the order Overlaps needs.
            const Box box{std::min(lo.x, hi.x), std::min(lo.y, hi.y), std::max(lo.x, hi.x), std::max(lo.y, hi.y)};
            // Keyed by name, so of several elements with one name the last walked stays; the
            // bounds check below still sees each of them.
            drawn[e.graphic->gameObject().name()] = box;
            EXPECT_TRUE(box.x0 > -0.5f && box.y0 > -0.5f && box.x1 < w + 0.5f && box.y1 < h + 0.5f)
                << e.graphic->gameObject().name() << " from " << box.x0 << ", " << box.y0 << " to " << box.x1 << ", " << box.y1;
        }
        const std::pair<const char*, const char*> apart[] = {
            {"Hint", "Adventure"}, {"Hint", "Quick Start"}, {"Hint", "Progress Bar"}, {"Progress Caption", "Adventure"},
            {"Glory Caption", "Progress Bar"}, {"Site Line", "Tier"}, {"Site Line", "SubTier"}};
        for (const auto& [a, b] : apart) {
            // Asked before indexing: operator[] would add a missing name as an all-zero box, which
            // overlaps nothing on the screen, and an element that was not drawn would pass.
            ASSERT_TRUE(drawn.count(a) && drawn.count(b)) << a << ", " << b;
            EXPECT_FALSE(drawn[a].Overlaps(drawn[b])) << a << " runs into " << b;
        }
    }
    // The size is set through a static call and belongs to no single world, so it is put back to
    // the one PointOn's grid is made for.
    engine::Screen::SetSize(540, 960);
}

TEST_F(KingdomScreenTest, DraggingSwingsTheCameraWrappingRoundAndClampedInHeight) {
    Open(30);
    engine::OrbitCamera& cam = orbit();
    // Ten degrees short of a full turn, so the drag has to cross 360.
    cam.horizontalAxis.Set(350.0f);
    const float smooth = game->FindComponent<game::CastleCamera>("Castle Orbit")->aimSmooth;
    Drag({270, 480}, {10, 0}, 5);
    // With a smooth of 0.5, for example, 350 + 25 + 4.8 - 360 gives 19.8. The 4.8 is the lift
    // frame in Drag, which coasts at 0.96 of the last move. The formula holds only if 59.6 *
    // smooth exceeds 10, or the heading would not wrap.
    EXPECT_NEAR(cam.horizontalAxis.Value(), 350.0f + 50.0f * smooth + 10.0f * smooth * 0.96f - 360.0f, 0.05f)
        << "right: five moves of 10 px, then the first frame of coasting, wrapped past 360";
    // At 0.96 a frame, 400 frames leave less than a millionth of the swing, so ten more must not
    // move the heading.
    game->Frames(400);
    const float settled = cam.horizontalAxis.Value();
    game->Frames(10);
    EXPECT_NEAR(cam.horizontalAxis.Value(), settled, 1e-3f) << "the swing dies away";

    // Eight steps of 60 px make 480 px, far enough to run into the bound; the finger ends below
    // the screen, at y -180.
    Drag({270, 300}, {0, -60}, 8);  // downward: the camera climbs to its top ring and stays there
    EXPECT_FLOAT_EQ(cam.verticalAxis.Value(), 1.0f);
    Drag({270, 300}, {0, 60}, 8);
    // Lets the coasting after the lift push on against the lower bound as well, which must hold
    // without a finger too.
    game->Frames(200);
    EXPECT_FLOAT_EQ(cam.verticalAxis.Value(), 0.0f);
}

TEST_F(KingdomScreenTest, DragSensitivityIsClampedToZeroToOne) {
    // Degrees are the 10 px times aimSmooth held between 0 and 1: 0.5 gives 5, 4 counts as 1 and
    // gives 10, and -2 counts as 0 and does not turn the camera backwards.
    struct Case {
        float aimSmooth, degrees;  // heading change for one 10 px move
    } cases[] = {{0.0f, 0.0f}, {0.5f, 5.0f}, {1.0f, 10.0f}, {4.0f, 10.0f}, {-2.0f, 0.0f}};
    Open(0);
    auto* camera = game->FindComponent<game::CastleCamera>("Castle Orbit");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aimSmooth);
        camera->aimSmooth = c.aimSmooth;
        // One world serves all the cases, so the coasting left by the last one is cleared, or it
        // would add to this heading.
        camera->velocity = {};
        orbit().horizontalAxis.Set(100.0f);
        game->input->Down(kFinger, {270, 480});
        game->Frame();
        game->input->Move(kFinger, {280, 480});
        game->Frame();
        // Measured before the lift, because the frame after it would add a step of coasting.
        EXPECT_NEAR(orbit().horizontalAxis.Value(), 100.0f + c.degrees, 1e-3f);
        game->input->Up(kFinger);
        game->Frame();
    }
}

TEST_F(KingdomScreenTest, DragsOnTheLevelListMoveTheListsNotTheCamera) {
    Open(0);
    game->Frames(70);  // the evaluation ends and the way on appears
    ASSERT_TRUE(game->Find("Adventure")->activeSelf());
    game->FindComponent<engine::Button>("Adventure")->Press();
    game->Frame();
    ASSERT_TRUE(game->Find("Level Selector")->activeSelf());
    // Taken before the first drag and compared for equality at the end, so even a slight turn by
    // either drag would show.
    const float heading = orbit().horizontalAxis.Value(), height = orbit().verticalAxis.Value();
    auto& pages = *game->FindComponent<engine::RectTransform>("Pages Content");
    auto& list = *game->FindComponent<engine::RectTransform>("Stage List Content");
    // Copies, while pages and list are references to the live rectangles that the drags will move.
    const engine::Vector2 pagesAt = pages.anchoredPosition, listAt = list.anchoredPosition;
    const engine::Vector2 onStage = PointOn("Stage 1");

    // Sideways on the vertical list: the pages beside it move, the list does not.
    game->input->Down(kFinger, onStage);
    game->Frame();
    for (int i = 1; i <= 8; ++i) {
        // 12 px to the left each frame and a single pixel up in all: the drag is plainly sideways,
        // yet has a vertical part that the list must not take.
        game->input->Move(kFinger, onStage + engine::Vector2(-12.0f * static_cast<float>(i), 1.0f));
        game->Frame();
    }
    EXPECT_LT(pages.anchoredPosition.x, pagesAt.x - 50.0f);
    EXPECT_EQ(list.anchoredPosition, listAt);
    // Noted before the lift, so that the movement after it can be told from the drag itself.
    const float pagesLetGo = pages.anchoredPosition.x;
    game->input->Up(kFinger);
    game->Frames(120);
    EXPECT_LT(pages.anchoredPosition.x, pagesLetGo - 50.0f) << "the drag's end reached the pages: let go, they glide on";

    // Up and down on it: the list moves (springing back, it holds one stage), the pages do not.
    const engine::Vector2 pagesNow = pages.anchoredPosition;
    // Searched again because the pages, and the stage button with them, have moved since the first
    // drag.
    const engine::Vector2 onStageNow = PointOn("Stage 1");
    game->input->Down(kFinger, onStageNow);
    game->Frame();
    for (int i = 1; i <= 8; ++i) {
        game->input->Move(kFinger, onStageNow + engine::Vector2(1.0f, 10.0f * static_cast<float>(i)));
        game->Frame();
    }
    // Checked with the finger still down, as the list springs back once it is let go.
    EXPECT_GT(list.anchoredPosition.y, listAt.y + 5.0f);
    EXPECT_EQ(pages.anchoredPosition.x, pagesNow.x);
    game->input->Up(kFinger);
    game->Frame();

    EXPECT_EQ(orbit().horizontalAxis.Value(), heading) << "no drag that began on the interface turned the camera";
    EXPECT_EQ(orbit().verticalAxis.Value(), height);
    // Both drags went down on the stage button, and frames have run since, so a click taken from
    // either would have loaded the stage by now.
    EXPECT_EQ(game->world->ActiveSceneIndex(), 0) << "a drag is not a tap on the stage button";
}

TEST_F(KingdomScreenTest, TheInterfaceTogglesAndTheSelectorOpensAndCloses) {
    Open(0);
    auto& kingdom = *game->FindComponent<game::ManagerKingdom>("Kingdom");
    engine::GameObject& ui = *game->Find("UI");
    const bool shown = ui.activeSelf();
    EXPECT_TRUE(shown);
    // Called directly, without its button, and compared with the state found at the start: one
    // call must change it and a second restore it.
    kingdom.ButtonSH();
    EXPECT_NE(ui.activeSelf(), shown);
    kingdom.ButtonSH();
    EXPECT_EQ(ui.activeSelf(), shown);
    engine::GameObject& selector = *game->Find("Level Selector");
    EXPECT_FALSE(selector.activeSelf());
    kingdom.ButtonGOAA();
    EXPECT_TRUE(selector.activeSelf());
    game->Frame();
    game->FindComponent<engine::Button>("Close")->Press();
    EXPECT_FALSE(selector.activeSelf());
}

TEST_F(KingdomScreenTest, TheLevelSelectorListsEveryStageOfTheBuildList) {
    Open(0);
    // The list fills itself when the selector is first opened (its Awake).
    game->FindComponent<game::ManagerKingdom>("Kingdom")->ButtonGOAA();
    game->Frame();
    // The count includes the kingdom at index 0, so the stages run from 1 to scenes - 1; with
    // three scenes, Stage 1 and Stage 2 exist and Stage 3 must not.
    const int scenes = game->world->SceneCount();
    for (int index = 1; index < scenes; ++index) {
        SCOPED_TRACE(index);
        engine::GameObject* stage = game->Find("Stage " + std::to_string(index));
        ASSERT_NE(stage, nullptr);
        const auto& calls = stage->GetComponent<engine::Button>()->onClick;
        // Exactly one call: a copied button that kept its model's call beside its own would start
        // two stages.
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].operation, "ButtonStage");
        EXPECT_EQ(std::get<int>(calls[0].argument), index);
        // Its label and, under it, its name: the first button's as well as the copies'.
        const auto texts = stage->GetComponentsInChildren<engine::Text>(true);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_EQ(texts[0]->text, "Stage " + std::to_string(index));
        const std::string star = "\u2605";
        std::string stars;
        // One star per stage number, up to five: stage 3 shows three, stage 7 five.
        for (int k = 0; k < std::min(index, 5); ++k) stars += star;
        EXPECT_EQ(texts[1]->text, stars) << "its stars";
    }
    EXPECT_EQ(game->Find("Stage " + std::to_string(scenes)), nullptr);
}

TEST_F(KingdomScreenTest, TheSoundAndMusicSwitchesMuteWithOneTapAndARestartKeepsIt) {
    Open(0);
    ASSERT_TRUE(game::ManagerAudio::instance);
    EXPECT_FALSE(Effects().mute);
    EXPECT_FALSE(game->Find("Sound Off")->activeSelf());
    // The icon may have parts that are nearly or fully transparent, on which dimming would not
    // show, so the most opaque one is followed.
    engine::Handle<engine::Graphic> icon;  // its most opaque part
    for (const auto& g : game->Find("Sound Icon")->GetComponentsInChildren<engine::Graphic>(true))
        if (!icon || g->color.a > icon->color.a) icon = g;
    ASSERT_TRUE(icon && icon->color.a > 0.0f);
    // A copy of the value, since icon points at the live graphic that the tap will dim.
    const float lit = icon->color.a;
    Tap(PointOn("Sound Switch"));
    EXPECT_TRUE(Effects().mute);
    EXPECT_FALSE(Music().mute) << "one switch, one source";
    EXPECT_TRUE(game->Find("Sound Off")->activeSelf()) << "struck through";
    EXPECT_LT(icon->color.a, lit * 0.5f) << "and dimmed";
    // Built in memory, so the check needs no sound from the assets.
    const auto clip = engine::AssetRef<engine::AudioClip>{
        std::make_shared<engine::AudioClip>("blip", 1000, std::vector<std::int16_t>(500)), "blip"};
    game::ManagerAudio::Play(clip, 1.0f);
    // The muted play must still reach the device and be silent there, with an audible level of 0;
    // this also guards back() against an empty list.
    ASSERT_FALSE(game->device().played().empty());
    EXPECT_FLOAT_EQ(game->device().played().back().audible, 0.0f);
    Tap(PointOn("Music Switch"));
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(game->Find("Music Off")->activeSelf());

    Restart();
    EXPECT_TRUE(Effects().mute);
    EXPECT_TRUE(Music().mute);
    EXPECT_TRUE(game->Find("Sound Off")->activeSelf());
    // Only the effects are switched back on, so the next restart must tell a saved off from a
    // saved on and keep the music muted.
    Tap(PointOn("Sound Switch"));
    Restart();
    EXPECT_FALSE(Effects().mute) << "switched back on is remembered too";
    EXPECT_TRUE(Music().mute);
}

TEST_F(KingdomScreenTest, OnlyASavedOneStartsASourceMuted) {
    // Only the value 1 mutes. A missing key, 0, 7 and -1 all leave the source on, so a plain test
    // for non-zero would fail the last case.
    struct Case {
        const char* what;
        std::map<std::string, int> saved;
        bool effectsOff, musicOff;
    } cases[] = {
        {"a store from before the switches", {}, false, false},
        {"effects off", {{"MuteSFX", 1}}, true, false},
        {"music off, effects on", {{"MuteSFX", 0}, {"MuteMP3", 1}}, false, true},
        {"values that are not ours", {{"MuteSFX", 7}, {"MuteMP3", -1}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh store for each case, so no key from the one before is left in it.
        Open(0, 0, c.saved);
        EXPECT_EQ(Effects().mute, c.effectsOff);
        EXPECT_EQ(Music().mute, c.musicOff);
        // The strike-through has to follow the saved value at opening, before any tap has set it.
        EXPECT_EQ(game->Find("Sound Off")->activeSelf(), c.effectsOff);
        EXPECT_EQ(game->Find("Music Off")->activeSelf(), c.musicOff);
    }
}

} // namespace
