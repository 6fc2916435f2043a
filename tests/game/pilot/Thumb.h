#pragma once
// A newcomer's thumb as a touch pilot, for tests that play a stage as a person would rather than
// as the autopilot does: the finger goes down in the lower third and stays there; with swerves,
// every so often it is dragged a tenth of the screen's width to one side (the sides as the
// pattern says), then lifted and put down again in the middle. A hero waiting after a respawn
// gets a fresh touch.
#include <cstdint>
#include <vector>

#include "engine/input/TouchPilot.h"
#include "engine/scene/GameObject.h"
#include "game/player/Player.h"

namespace gametest {

class Thumb : public engine::TouchPilot {
public:
    // `pattern`: the side of each swerve in turn (+1 right, -1 left, 0 none); empty: the finger
    // only stays down. `every`: frames from one swerve to the next. `repeat` false: once through
    // the pattern, then the finger is only lifted and put down again.
    explicit Thumb(std::vector<int> pattern = {}, int every = 100, bool repeat = true)
        : pattern_(std::move(pattern)), every_(every), repeat_(repeat) {}

    void Steer(std::vector<engine::ScriptedTouch>& out) override {
        ++frame_;
        const auto heroObject = engine::GameObject::FindWithTag("Player");
        const auto hero = heroObject ? heroObject->GetComponent<game::Player>() : engine::Handle<game::Player>();
        if (!hero) return;
        if (!down_) {
            if (frame_ >= nextDown_) Put(out, {kHomeX, kHomeY});
            return;
        }
        // Back after a knock-out: the held finger starts nothing, a new touch does.
        if (hero->HasHealth() && !hero->Moving && !hero->Finished && frame_ - downAt_ > 20) {
            Lift(out, 15);
            return;
        }
        if (pattern_.empty() || !hero->Moving) return;
        const std::int64_t t = frame_ - downAt_;
        if (t >= 1 && t <= kDragFrames) {
            x_ += side_ * kTenth / kDragFrames;
            out.push_back({0, engine::ScriptedTouch::Kind::Move, 0, {x_, kHomeY}});
        } else if (t == kDragFrames + kHoldFrames) {
            Lift(out, every_ - kDragFrames - kHoldFrames);
        }
    }

private:
    static constexpr float kHomeX = 540.0f, kHomeY = 420.0f;  // the middle of the lower third
    static constexpr float kTenth = 108.0f;                    // a tenth of the width, reference pixels
    static constexpr std::int64_t kDragFrames = 8, kHoldFrames = 12;

    void Put(std::vector<engine::ScriptedTouch>& out, engine::Vector2 at) {
        out.push_back({0, engine::ScriptedTouch::Kind::Down, 0, at});
        down_ = true;
        downAt_ = frame_;
        x_ = at.x;
        const bool done = pattern_.empty() || (!repeat_ && next_ >= pattern_.size());
        side_ = done ? 0.0f : static_cast<float>(pattern_[next_++ % pattern_.size()]);
    }
    void Lift(std::vector<engine::ScriptedTouch>& out, std::int64_t pause) {
        out.push_back({0, engine::ScriptedTouch::Kind::Up, 0, {}});
        down_ = false;
        nextDown_ = frame_ + std::max<std::int64_t>(pause, 2);
    }

    std::vector<int> pattern_;
    int every_;
    bool repeat_;
    std::int64_t frame_ = 0, downAt_ = 0, nextDown_ = 30;
    bool down_ = false;
    float x_ = kHomeX, side_ = 0.0f;
    std::size_t next_ = 0;
};

} // namespace gametest
