/*
 * Steps the input system frame by frame and compares the touches, buttons and axes that game code
 * reads through Input. Events are queued first, by direct calls, a script or a pilot, and show up
 * at the next Step, so the checks follow the step that applies them. The parser tests run without
 * the fixture and compare commands or problem lines with literals. The last test joins both
 * halves: it records a mixed session to a file, loads that file as a script and expects the same
 * touches again.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../ui/UiFixture.h"
#include "engine/input/Input.h"
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"
#include "TempDir.h"

namespace {

using engine::Input;
using engine::InputSystem;
using engine::TouchPhase;
using engine::Vector2;

class InputSystemTest : public uitest::UiTest {
protected:
    // Two sources stand for two independent fingers. The source number does not decide the finger
    // id: A, made from 1, gets id 0 when it is pressed first.
    static constexpr std::int64_t A = InputSystem::ScriptSource(1), B = InputSystem::ScriptSource(2);
    // "fingerId:phase" for each touch of the frame just stepped.
    std::vector<std::string> Frame() {
        // Steps before it reads, so a test queues its events and then calls this; two calls in a
        // row are two frames.
        Step();
        std::vector<std::string> out;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const engine::Touch t = Input::GetTouch(i);
            // Indexed by the phase's numeric value, so the names must stay in the order of
            // TouchPhase's values.
            static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
            out.push_back(std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)]);
        }
        return out;
    }
    using Seen = std::vector<std::string>;
};

TEST_F(InputSystemTest, TouchesGoThroughTheirPhasesWithTheLowestFreeFingerIds) {
    input->Down(A, {100, 100});
    EXPECT_EQ(Frame(), (Seen{"0:Began"}));
    EXPECT_EQ(Frame(), (Seen{"0:Stationary"}));
    input->Move(A, {130, 90});
    input->Down(B, {500, 500});
    EXPECT_EQ(Frame(), (Seen{"0:Moved", "1:Began"}));
    // 130 - 100 = 30 and 90 - 100 = -10, measured from the position of the frame before.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 3.0f, 1e-6f) << "touch 0's movement times 0.1";
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1.0f, 1e-6f);
    input->Up(A);
    // B had no event in this frame and is still listed, as Stationary: a held touch stays in the
    // list until it ends.
    EXPECT_EQ(Frame(), (Seen{"0:Ended", "1:Stationary"}));
    input->Down(A, {10, 10});  // finger id 0 is free again
    input->Cancel(B);
    // The list is not sorted by finger id: the older touch, id 1, still comes ahead of the new one
    // that took id 0.
    EXPECT_EQ(Frame(), (Seen{"1:Canceled", "0:Began"}));
    EXPECT_EQ(Frame(), (Seen{"0:Stationary"}));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
    // An unknown axis reads as 0 and leaves a message in the log, so a misspelt name does not stop
    // the game.
    EXPECT_EQ(Input::GetAxis("Jump"), 0.0f);
    EXPECT_TRUE(engine::Debug::Contains("no axis named 'Jump'"));
    EXPECT_EQ(Input::GetTouch(5).phase, TouchPhase::Canceled) << "an index past the touches is safe";
}

TEST_F(InputSystemTest, ATapWithinOneFrameIsNotLost) {
    input->Down(A, {100, 100});
    // Both events arrive before one step, so the release is held back a frame: Began, then Ended,
    // then nothing. Applied together, they would leave no frame in which polling code sees the
    // button go down.
    input->Up(A);
    EXPECT_EQ(Frame(), (Seen{"0:Began"}));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Frame(), (Seen{"0:Ended"}));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Frame(), Seen{});
}

TEST_F(InputSystemTest, TheMouseIsTouchZeroAndDrivesTheAxes) {
    // This first position is the one the axis is measured from: 220 - 200 = 20, and a tenth of
    // that is the 2 expected below.
    input->MouseMoved({200, 200});
    Step();
    input->MouseMoved({220, 190});
    // A mouse that moves with no button pressed drives the axes but makes no touch.
    EXPECT_EQ(Frame(), Seen{});
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 2.0f, 1e-6f);
    EXPECT_EQ(Input::mousePosition(), Vector2(220, 190));
    input->Down(InputSystem::MouseSource, {220, 190});
    EXPECT_EQ(Frame(), (Seen{"0:Began"}));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST(TouchScriptTest, ReadsCommandsAndRefusesBrokenLines) {
    std::vector<std::string> problems;
    const auto script = engine::TouchScript::Parse(
        "# a tap, then a drag\n10 tap 0 100 200\n\n20 drag 1 0 0 100 50 2  # three frames\n", "s.txt", problems);
    ASSERT_TRUE(script) << problems.front();
    using K = engine::ScriptedTouch::Kind;
    // The tap at 10 goes down there and up one frame later. The two-frame drag goes down at 20 and
    // moves at 21 and 22, and its release shares frame 22 with the last move.
    const std::vector<std::pair<std::int64_t, K>> expected = {{10, K::Down}, {11, K::Up}, {20, K::Down},
                                                              {21, K::Move}, {22, K::Move}, {22, K::Up}};
    ASSERT_EQ(script->commands().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(script->commands()[i].frame, expected[i].first) << i;
        EXPECT_EQ(script->commands()[i].kind, expected[i].second) << i;
    }
    EXPECT_EQ(script->commands()[0].position, Vector2(100, 200)) << "a tap reads both of its coordinates";
    // Command 3 is the first of the drag's two moves, so it is halfway from (0, 0) to (100, 50).
    EXPECT_EQ(script->commands()[3].position, Vector2(50, 25));
    EXPECT_EQ(script->At(22).size(), 2u);

    std::string longDrags;  // 71 KB of these once asked for 2x10^8 events up front
    for (int i = 0; i < 10; ++i) longDrags += "1 drag 0 1 1 2 2 100000\n";

    struct Case {
        std::string line;
        std::string problem;
    } cases[] = {
        {"0 tap 0 1 1", "s.txt:1: a frame number from 1 expected, not '0'"},
        {"x tap 0 1 1", "s.txt:1: a frame number from 1 expected, not 'x'"},
        {"5 poke 0 1 1", "s.txt:1: one of down, move, up, cancel, tap, drag expected, not 'poke'"},
        {"5 down 0 1", "s.txt:1: 'down' takes FINGER X Y"},
        {"5 up", "s.txt:1: a command and a finger number 0-99 expected after the frame"},
        {"5 down 100 1 1", "s.txt:1: a command and a finger number 0-99 expected after the frame"},
        {"5 move 0 1 nan", "s.txt:1: positions are numbers of reference pixels"},
        {"5 drag 0 1 1 2 2 0", "s.txt:1: a number of frames 1-100000 expected at the end"},
        {longDrags, "s.txt:10: a script of at most 1000000 touch events expected (a drag is one a frame); this line goes past it"},
    };
    for (const Case& c : cases) {
        // The same vector goes to Parse for each case, so it is emptied to make the count of one
        // below belong to this line.
        problems.clear();
        EXPECT_FALSE(engine::TouchScript::Parse(c.line, "s.txt", problems)) << c.line;
        ASSERT_EQ(problems.size(), 1u) << c.line;
        EXPECT_EQ(problems[0], c.problem);
    }
}

// Only regular files are scripts: a FIFO would wait for a writer for ever, a folder read as empty.
TEST(TouchScriptTest, RefusesWhatIsNoRegularFile) {
    TempDir dir;
    const std::string fifo = dir.path() + "/fifo.txt";
    // Opening a FIFO for reading normally blocks until a writer comes, so a loader that opened
    // first and checked later would hang here. Mode 0600 lets the owner read it, so the refusal is
    // about the kind of file.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string problem;
    } cases[] = {
        {fifo, fifo + ": the touch script could not be read: a regular file expected, not a device, pipe or socket"},
        {dir.path(), dir.path() + ": the touch script could not be read: a regular file expected, not a folder"},
        {dir.path() + "/none.txt", dir.path() + "/none.txt: the touch script could not be read: a readable file expected (it is missing or cannot be opened)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_FALSE(engine::TouchScript::Load(c.path, problems)) << c.path;
        EXPECT_EQ(problems, std::vector<std::string>{c.problem});
    }
}

TEST_F(InputSystemTest, AScriptPlaysAtItsFramesInReferencePixelsScaledToTheScreen) {
    // Half of 1080 x 1920 both ways, so the script's (1080, 1920) must arrive as (540, 960).
    engine::Screen::SetSize(540, 960);
    std::vector<std::string> problems;
    auto script = engine::TouchScript::Parse("2 down 3 1080 1920\n3 up 3\n", "s", problems);
    ASSERT_TRUE(script);
    input->SetScript(std::move(*script));
    EXPECT_EQ(Frame(), Seen{});
    // The script's finger 3 still gets id 0, as ids are handed out lowest first.
    EXPECT_EQ(Frame(), (Seen{"0:Began"}));
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(540, 960));
    EXPECT_EQ(Frame(), (Seen{"0:Ended"}));
}

// Plays one finger over a few frames, at positions a screen scale does not round back exactly.
class StepPilot : public engine::TouchPilot {
public:
    int frame = 0;
    void Steer(std::vector<engine::ScriptedTouch>& out) override {
        using K = engine::ScriptedTouch::Kind;
        // Counted up before use, so the first call is frame 1, in line with the test's own count.
        ++frame;
        if (frame == 2) out.push_back({0, K::Down, 0, {100.1f, 333.3f}});
        // Moves run from frame 3 to 6. The first lands at x = 100.1 + 17.77 * 3 = 153.41, and each
        // later one adds 17.77.
        if (frame > 2 && frame < 7) out.push_back({0, K::Move, 0, {100.1f + 17.77f * static_cast<float>(frame), 333.3f}});
        if (frame == 7) out.push_back({0, K::Up, 0, {}});
    }
};

TEST_F(InputSystemTest, ARecordingOfPilotAndPlatformTouchesReplaysTheSameTouches) {
    engine::Screen::SetSize(540, 960);
    TempDir dir;
    const std::string file = dir.path() + "/touches.txt";
    // Hides the fixture's alias of the same name. This one keeps positions as numbers, and its
    // equality compares floats exactly.
    struct Seen {
        int id;
        engine::TouchPhase phase;
        Vector2 position, delta;
        bool operator==(const Seen&) const = default;
    };
    // Runs nine frames and calls `before` ahead of each step, so an event queued there belongs to
    // that same frame. The played and the replayed run share it to be comparable by index.
    auto frames = [&](auto before) {
        std::vector<std::vector<Seen>> out;
        for (int f = 1; f <= 9; ++f) {
            before(f);
            Step();
            out.emplace_back();
            for (int i = 0; i < Input::touchCount(); ++i) {
                const engine::Touch t = Input::GetTouch(i);
                out.back().push_back({t.fingerId, t.phase, t.position, t.deltaPosition});
            }
        }
        return out;
    };
    StepPilot pilot;
    engine::TouchRecorder recorder;
    std::string why;
    ASSERT_TRUE(recorder.Open(file, why)) << why;
    input->SetPilot(&pilot);
    input->SetRecorder(&recorder);
    const auto played = frames([&](int f) {
        if (f == 3) input->Down(A, {50.3f, 70.9f});  // from the window, in screen pixels
        if (f == 5) input->Up(A);
    });
    // Both were handed over as pointers to locals. They are detached so that the pilot does not
    // steer the replay and the recorder is out of use before it closes.
    input->SetPilot(nullptr);
    input->SetRecorder(nullptr);
    ASSERT_TRUE(recorder.Close(why)) << why;

    // The replay starts from a reset clock, so that the script's frame numbers line up with those
    // of the recording.
    engine::Time::Reset();
    std::vector<std::string> problems;
    auto script = engine::TouchScript::Load(file, problems);
    ASSERT_TRUE(script) << problems.front();
    input->SetScript(std::move(*script));
    // Queues nothing: the touches of this run have to come from the script.
    const auto replayed = frames([](int) {});
    ASSERT_EQ(played.size(), replayed.size());
    for (std::size_t f = 0; f < played.size(); ++f) {
        SCOPED_TRACE("frame " + std::to_string(f + 1));
        EXPECT_EQ(played[f].size(), replayed[f].size());
        // A differing count is already reported above; the shared part is still compared, without
        // reading past the shorter list.
        for (std::size_t i = 0; i < std::min(played[f].size(), replayed[f].size()); ++i) {
            EXPECT_EQ(played[f][i].id, replayed[f][i].id);
            EXPECT_EQ(played[f][i].phase, replayed[f][i].phase);
            // The pilot's own touches come back exactly; the window's to within float rounding.
            EXPECT_NEAR(played[f][i].position.x, replayed[f][i].position.x, 1e-3f);
            EXPECT_NEAR(played[f][i].position.y, replayed[f][i].position.y, 1e-3f);
            EXPECT_NEAR(played[f][i].delta.x, replayed[f][i].delta.x, 1e-3f);
        }
    }
    // Index 5 is frame 6, the pilot's last move. The window's touch ended in frame 5, so this
    // frame holds the pilot's touch alone and can be compared exactly.
    EXPECT_EQ(played[5], replayed[5]) << "the pilot's drag replays bit for bit";
}

} // namespace
