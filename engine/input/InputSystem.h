#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/TouchPilot.h"
#include "engine/input/TouchRecorder.h"
#include "engine/input/TouchScript.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/World.h"

namespace engine {

// The input module: collects what the platform (or a script, or a test) says about pointers
// between frames, and at the frame's input phase turns it into the frame's touches and axes and
// hands the pointers to the interface's event system.
//
// A source is one pointer of one origin: the mouse (MouseSource), a platform finger (its own
// id, 0 or more), a script finger (ScriptSource(n)). Each source down is one touch, numbered with
// the lowest free finger id. A press and release within one frame still shows as Began in that
// frame and Ended in the next, so that no tap is lost.
class InputSystem final : public FrameSystem {
public:
    static constexpr std::int64_t MouseSource = -1;
    static constexpr std::int64_t ScriptSource(int finger) { return -1000 - finger; }

    explicit InputSystem(World& world);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem* Of(const World& world);

    // Happenings for the next input phase, in order; positions in screen pixels.
    void Down(std::int64_t source, const Vector2& position);
    void Move(std::int64_t source, const Vector2& position);
    void Up(std::int64_t source);
    void Cancel(std::int64_t source);
    // The mouse moved with no button held (for the axes and mousePosition).
    void MouseMoved(const Vector2& position);
    // Played from its frame numbers on; replaces any earlier script.
    void SetScript(TouchScript script) { script_ = std::move(script); }
    // Asked for its commands at every input phase, after the script's; null for none. Not owned.
    void SetPilot(TouchPilot* pilot) { pilot_ = pilot; }
    // Every touch that reaches the frame (platform, script or pilot) is written to it; null for
    // none. Not owned.
    void SetRecorder(TouchRecorder* recorder) { recorder_ = recorder; }

    // The input phase.
    void InputStep(float unscaledDeltaTime) override;

    const std::vector<Touch>& touches() const { return touches_; }
    Vector2 axes() const { return axes_; }
    Vector2 mousePosition() const { return mousePosition_; }
    bool buttonHeld() const { return buttonHeld_; }
    bool buttonDown() const { return buttonDown_; }
    bool buttonUp() const { return buttonUp_; }

private:
    struct Raw {
        enum class Kind { Down, Move, Up, Cancel, Hover } kind;
        std::int64_t source;
        Vector2 position;
        // Reference pixels as a script or the pilot gave them, so a recording keeps them exactly.
        std::optional<Vector2> reference;
    };
    struct Finger {
        std::int64_t source;
        int fingerId;
        Vector2 position, lastFramePosition;
        bool began = true;
        bool ended = false;
        bool cancelled = false;
        bool endNextFrame = false;
        bool cancelNextFrame = false;
        double lastChange = 0.0;
    };
    Finger* Find(std::int64_t source);
    int FreeId() const;
    void Apply(const Raw& raw, Vector2& mouseMotion);
    void PlayScript();
    void PlayCommands(const std::vector<ScriptedTouch>& commands);
    void Record(const Raw& raw, int fingerId);

    World& world_;
    std::vector<Raw> pending_;
    std::vector<Finger> fingers_;
    std::vector<Touch> touches_;
    std::optional<TouchScript> script_;
    TouchPilot* pilot_ = nullptr;
    TouchRecorder* recorder_ = nullptr;
    Vector2 axes_;
    Vector2 mousePosition_;
    bool buttonHeld_ = false, buttonDown_ = false, buttonUp_ = false;
    double clock_ = 0.0;
};

// The input module for this world; install it after the interface, which it feeds.
std::unique_ptr<InputSystem> InstallInput(World& world);

} // namespace engine
