/*
 * Pointer events are only queued as they arrive; InputStep drains the queue once a frame and
 * publishes the touches, button edges and axes that the getters return. It first retires finished
 * fingers, then lets the script and the pilot append to the same queue, so every origin passes
 * through Apply. Apply updates the finger list and sends accepted changes to Record; the loop
 * after it derives phases and deltas from that list for the touches and the interface. Flags on a
 * finger carry a quick tap's ending into the next step, so the order retire, apply, publish
 * matters.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Time.h"
#include "engine/ui/UiSystem.h"

namespace engine {

InputSystem::InputSystem(World& world) : world_(world) {
    world_.Provide<InputSystem>(this);
    world_.AddSystem(this);
}

InputSystem::~InputSystem() {
    world_.RemoveSystem(this);
    // Another input system may have been provided since; the service is cleared only while it
    // still points here.
    if (world_.Service<InputSystem>() == this) world_.Provide<InputSystem>(nullptr);
}

InputSystem* InputSystem::Of(const World& world) { return world.Service<InputSystem>(); }

void InputSystem::Down(std::int64_t source, const Vector2& p) { pending_.push_back({Raw::Kind::Down, source, p, {}}); }
void InputSystem::Move(std::int64_t source, const Vector2& p) { pending_.push_back({Raw::Kind::Move, source, p, {}}); }
void InputSystem::Up(std::int64_t source) { pending_.push_back({Raw::Kind::Up, source, {}, {}}); }
void InputSystem::Cancel(std::int64_t source) { pending_.push_back({Raw::Kind::Cancel, source, {}, {}}); }
void InputSystem::MouseMoved(const Vector2& p) { pending_.push_back({Raw::Kind::Hover, MouseSource, p, {}}); }

InputSystem::Finger* InputSystem::Find(std::int64_t source) {
    // Finished fingers stay listed until the next step but no longer match, so their source can go
    // down again as a new finger.
    for (Finger& f : fingers_)
        if (f.source == source && !f.ended && !f.cancelled) return &f;
    return nullptr;
}

int InputSystem::FreeId() const {
    // Fingers that ended this frame still hold their number. With 0 and 2 listed the answer is 1.
    for (int id = 0;; ++id)
        if (std::none_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.fingerId == id; })) return id;
}

void InputSystem::Apply(const Raw& raw, Vector2& mouseMotion) {
    // Up and Cancel carry a zero position; letting them through would throw the pointer to the
    // origin and add a false jump to the motion.
    if (raw.source == MouseSource && raw.kind != Raw::Kind::Up && raw.kind != Raw::Kind::Cancel) {
        mouseMotion += raw.position - mousePosition_;
        mousePosition_ = raw.position;
    }
    Finger* f = Find(raw.source);
    switch (raw.kind) {
    case Raw::Kind::Hover: break;
    case Raw::Kind::Down:
        // A source already down gets no second finger: the press counts as a move, and is recorded
        // as one so that a replay takes the same path.
        if (f) {
            f->position = raw.position;
            Record({Raw::Kind::Move, raw.source, raw.position, raw.reference}, f->fingerId);
            break;
        }
        fingers_.push_back({raw.source, FreeId(), raw.position, raw.position});
        fingers_.back().lastChange = clock_;
        Record(raw, fingers_.back().fingerId);
        break;
    case Raw::Kind::Move:
        if (!f) break;
        f->position = raw.position;
        Record(raw, f->fingerId);
        break;
    case Raw::Kind::Up:
    case Raw::Kind::Cancel: {
        // Without a live finger there is nothing to end, and nothing is recorded.
        if (!f) break;
        Record(raw, f->fingerId);
        const bool cancel = raw.kind == Raw::Kind::Cancel;
        // Gone in the frame it came: it still gets its Began frame first.
        if (f->began) (cancel ? f->cancelNextFrame : f->endNextFrame) = true;
        else (cancel ? f->cancelled : f->ended) = true;
        break;
    }
    }
}

void InputSystem::PlayScript() {
    if (script_) PlayCommands(script_->At(Time::frameCount()));
    if (!pilot_) return;
    std::vector<ScriptedTouch> commands;
    // Commands are played at once and their frame field is not read here, so the pilot's take
    // effect in this step.
    pilot_->Steer(commands);
    PlayCommands(commands);
}

void InputSystem::PlayCommands(const std::vector<ScriptedTouch>& commands) {
    for (const ScriptedTouch& c : commands) {
        const std::int64_t source = ScriptSource(c.finger);
        const Vector2 p = Screen::FromReference(c.position);
        switch (c.kind) {
        // The script's own coordinates travel along, sparing a recording the rounding of a trip to
        // screen pixels and back.
        case ScriptedTouch::Kind::Down: pending_.push_back({Raw::Kind::Down, source, p, c.position}); break;
        case ScriptedTouch::Kind::Move: pending_.push_back({Raw::Kind::Move, source, p, c.position}); break;
        case ScriptedTouch::Kind::Up: Up(source); break;
        case ScriptedTouch::Kind::Cancel: Cancel(source); break;
        }
    }
}

void InputSystem::Record(const Raw& raw, int fingerId) {
    if (!recorder_) return;
    using K = ScriptedTouch::Kind;
    // Hover would fall through to Cancel, but Apply never passes one in.
    const K kind = raw.kind == Raw::Kind::Down ? K::Down
                   : raw.kind == Raw::Kind::Move ? K::Move
                   : raw.kind == Raw::Kind::Up   ? K::Up
                                                 : K::Cancel;
    const Vector2 reference = raw.reference ? *raw.reference : Screen::ToReference(raw.position);
    recorder_->Write(Time::frameCount(), kind, fingerId, reference);
}

void InputSystem::InputStep(float unscaledDeltaTime) {
    // Unscaled time keeps touch timing independent of the game's time scale.
    clock_ += unscaledDeltaTime;
    // Last frame's endings are over; last frame's quick taps end now.
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.ended || f.cancelled; }),
                   fingers_.end());
    // A deferred ending becomes real here, after its Began frame was published; the finger is then
    // erased at the start of the following step.
    for (Finger& f : fingers_) {
        f.began = false;
        if (f.endNextFrame) f.ended = true;
        if (f.cancelNextFrame) f.cancelled = true;
    }
    // Must come before the loop below, which then applies these commands in the same frame, after
    // the platform's events.
    PlayScript();
    Vector2 mouseMotion;
    for (const Raw& raw : pending_) Apply(raw, mouseMotion);
    pending_.clear();

    touches_.clear();
    std::vector<PointerInput> pointers;
    const bool wasHeld = buttonHeld_;
    buttonHeld_ = false;
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        // A finger pressed at x = 100 and moved to 120 within one frame begins at 120 with no
        // delta.
        t.deltaPosition = f.began ? Vector2::zero : f.position - f.lastFramePosition;
        const bool moved = t.deltaPosition.sqrMagnitude() > 0.0f;
        t.phase = f.began ? TouchPhase::Began
                  : f.cancelled ? TouchPhase::Canceled
                  : f.ended ? TouchPhase::Ended
                  : moved ? TouchPhase::Moved
                          : TouchPhase::Stationary;
        // A resting finger keeps its old lastChange and reports 0. After three still frames of
        // 0.02 s, a move in the fourth reports 0.08 s.
        if (f.began || moved || f.ended || f.cancelled) {
            t.deltaTime = static_cast<float>(clock_ - f.lastChange);
            f.lastChange = clock_;
        }
        f.lastFramePosition = f.position;
        touches_.push_back(t);
        // The button follows finger number 0, whatever its source, not the mouse alone.
        if (t.fingerId == 0 && !f.ended && !f.cancelled) buttonHeld_ = true;
        const PointerInput::Phase phase = t.phase == TouchPhase::Began      ? PointerInput::Phase::Pressed
                                          : t.phase == TouchPhase::Ended    ? PointerInput::Phase::Released
                                          : t.phase == TouchPhase::Canceled ? PointerInput::Phase::Cancelled
                                                                            : PointerInput::Phase::Held;
        pointers.push_back({t.fingerId, t.position, t.deltaPosition, phase});
    }
    buttonDown_ = buttonHeld_ && !wasHeld;
    buttonUp_ = !buttonHeld_ && wasHeld;
    // The fallback takes the oldest touch, whatever its number: if finger 0 lifts while 1 stays
    // down, a new finger 0 is listed after 1.
    if (mouseMotion.sqrMagnitude() == 0.0f && !touches_.empty()) mouseMotion = touches_.front().deltaPosition;
    if (!touches_.empty() && touches_.front().fingerId == 0) mousePosition_ = touches_.front().position;
    axes_ = mouseMotion * 0.1f;
    // Comes last, so that interface code run from here finds this frame's touches, buttons and
    // axes already in place.
    if (UiSystem* ui = UiSystem::Of(world_)) ui->ProcessPointers(pointers);
}

std::unique_ptr<InputSystem> InstallInput(World& world) { return std::make_unique<InputSystem>(world); }

} // namespace engine
