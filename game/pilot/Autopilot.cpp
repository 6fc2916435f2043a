#include "game/pilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "engine/camera/FollowCamera.h"
#include "engine/math/Mathf.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/core/IHero.h"
#include "game/kingdom/ManagerKingdom.h"
#include "game/pilot/PilotCourse.h"
#include "game/player/Player.h"
#include "game/stage/GameCanvas.h"

namespace game {

namespace {

// Where the thumb rests: the middle of the lower third, clear of the HUD.
const engine::Vector2 kHome{540.0f, 420.0f};
// The finger is lifted and put back at home before it leaves this band.
constexpr float kLeftmost = 90.0f, kRightmost = 990.0f;
// A player looks for a moment before touching: after a scene starts, after a respawn.
constexpr std::int64_t kLookFrames = 40;
constexpr std::int64_t kTapAgainFrames = 90;

// The middle of the lowest-ranked button on screen (reference pixels), looking over the screen
// as an eye would; `rank` says which buttons count (none: not one to tap).
template <class Rank>
std::optional<engine::Vector2> Spot(Rank rank) {
    struct Seen {
        engine::Vector2 sum;
        int count = 0;
        int rank = 0;
    };
    std::map<engine::Object*, Seen> seen;
    std::vector<engine::Vector2> grid, pixels;
    for (float y = 20.0f; y < engine::Screen::referenceHeight; y += 40.0f)
        for (float x = 20.0f; x < engine::Screen::referenceWidth; x += 40.0f) {
            grid.push_back({x, y});
            pixels.push_back(engine::Screen::FromReference({x, y}));
        }
    // One layout of the interface for the whole scan.
    const auto seenAt = engine::EventSystem::RaycastAll(pixels);
    for (std::size_t k = 0; k < grid.size(); ++k) {
        const auto& hits = seenAt[k];
        if (hits.empty()) continue;
        const auto button = hits.front()->GetComponentInParent<engine::Button>();
        if (!button || !button->interactable) continue;
        const std::optional<int> r = rank(*button);
        if (!r) continue;
        Seen& s = seen[button.object()];
        s.sum += grid[k];
        ++s.count;
        s.rank = *r;
    }
    const Seen* best = nullptr;
    for (const auto& [object, s] : seen)
        if (!best || s.rank < best->rank) best = &s;
    if (!best) return std::nullopt;
    return best->sum / static_cast<float>(best->count);
}

// Whether `button` loads a stage, and which (lower is better); 0 when it opens the stage list.
std::optional<int> StageOf(const engine::Button& button) {
    for (const engine::OperationCall& call : button.onClick) {
        if (call.operation == ManagerKingdom::OpButtonStage) {
            const int* stage = std::get_if<int>(&call.argument);
            return stage ? *stage : 1;
        }
        if (call.operation == ManagerKingdom::OpButtonGOAA) return 1000;  // opens the stage list: only when no stage shows
    }
    return std::nullopt;
}

float FlatDistance(const engine::Vector3& a, const engine::Vector3& b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

} // namespace

float Autopilot::HeadingTo(const engine::Vector3& from, const engine::Vector3& to) {
    const float degrees = std::atan2(to.x - from.x, to.z - from.z) * engine::Mathf::Rad2Deg;
    return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float Autopilot::DragFor(float error, float degreesPerPixel) {
    if (degreesPerPixel <= 0.0f) return 0.0f;
    // A share of the error each frame settles the heading without swinging past it.
    constexpr float kShare = 0.35f, kMaxStep = 60.0f;
    return std::clamp(kShare * error / degreesPerPixel, -kMaxStep, kMaxStep);
}

void Autopilot::Press(std::vector<engine::ScriptedTouch>& out, const engine::Vector2& at) {
    out.push_back({0, engine::ScriptedTouch::Kind::Down, 0, at});
    down_ = true;
    finger_ = at;
}

void Autopilot::Lift(std::vector<engine::ScriptedTouch>& out) {
    out.push_back({0, engine::ScriptedTouch::Kind::Up, 0, {}});
    down_ = false;
}

void Autopilot::Steer(std::vector<engine::ScriptedTouch>& out) {
    const auto heroObject = FindHero();
    const int scene = engine::SceneManager::ActiveSceneIndex();
    const auto hero = heroObject ? heroObject->GetComponent<Player>() : engine::Handle<Player>();
    // A new scene (a reload of the same stage too): look around first.
    if (scene != sceneIndex_ || !(heroObject == hero_)) {
        backPending_ = won_ && hero;
        won_ = false;
        sceneIndex_ = scene;
        hero_ = heroObject;
        frames_ = 0;
        waitUntil_ = kLookFrames;
        wasAlive_ = false;
        if (down_) Lift(out);
    }
    ++frames_;
    if (hero) Stage(*hero, out);
    else Kingdom(out);
}

void Autopilot::Kingdom(std::vector<engine::ScriptedTouch>& out) {
    if (frames_ < waitUntil_) return;
    if (down_) {
        Lift(out);
        waitUntil_ = frames_ + kTapAgainFrames;
        return;
    }
    // The stage list shows once the evaluation is over; then the stage it came back from.
    const auto spot = Spot([this](const engine::Button& b) -> std::optional<int> {
        const std::optional<int> stage = StageOf(b);
        if (stage && *stage == returnTo_) return 0;
        return stage;
    });
    if (!spot) {
        waitUntil_ = frames_ + kTapAgainFrames;
        return;
    }
    Press(out, *spot);
}

bool Autopilot::Back(std::vector<engine::ScriptedTouch>& out) {
    const auto spot = Spot([](const engine::Button& b) -> std::optional<int> {
        for (const engine::OperationCall& call : b.onClick)
            if (call.operation == GameCanvas::OpButtonGBTK) return 0;
        return std::nullopt;
    });
    if (!spot) return false;
    Press(out, *spot);
    returnTo_ = sceneIndex_;
    return true;
}

void Autopilot::Stage(Player& hero, std::vector<engine::ScriptedTouch>& out) {
    const bool alive = hero.health > 0.0f;
    if (!alive || hero.Finished) {
        if (down_) Lift(out);
        wasAlive_ = alive;
        won_ = won_ || (alive && hero.Finished);
        return;
    }
    if (backPending_ && !hero.Moving) {
        if (frames_ < waitUntil_) return;
        if (down_) {
            Lift(out);  // the tap's release, over the button: the kingdom loads
            waitUntil_ = frames_ + kTapAgainFrames;
            return;
        }
        if (Back(out)) return;
        backPending_ = false;  // no back button here: play the stage instead
    }
    const engine::Vector3 at = hero.transform().position();
    if (!wasAlive_) {  // spawned or respawned: on along the course from where the hero stands
        wasAlive_ = true;
        waitUntil_ = std::max(waitUntil_, frames_ + kLookFrames);
        next_ = ResumeFrom(at);
        from_ = at;
    }
    if (frames_ < waitUntil_) return;
    if (!hero.Moving || !down_) {
        // A run starts with a fresh touch.
        if (down_) Lift(out);
        else Press(out, kHome);
        return;
    }
    const engine::Vector3* target = Target(at);
    if (!target || !hero.myCameraBody) return;
    const float error = engine::Mathf::DeltaAngle(hero.myCameraBody->panAxis.Value(), HeadingTo(at, *target));
    const float dx = DragFor(error, hero.aimSmoothH);
    if (std::fabs(dx) < 0.01f) return;
    if (finger_.x + dx < kLeftmost || finger_.x + dx > kRightmost) {
        Lift(out);  // back to the middle next frame, as a thumb would
        return;
    }
    finger_.x += dx;
    out.push_back({0, engine::ScriptedTouch::Kind::Move, 0, finger_});
}

std::size_t Autopilot::ResumeFrom(const engine::Vector3& hero) const {
    const engine::Handle<PilotCourse> course = PilotCourse::current;
    if (!course || course->points.empty()) return 0;
    const auto& points = course->points;
    std::size_t nearest = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        if (FlatDistance(hero, points[i]) < FlatDistance(hero, points[nearest])) nearest = i;
    if (nearest + 1 >= points.size()) return nearest;
    const engine::Vector3& p = points[nearest];
    const engine::Vector3& q = points[nearest + 1];
    const float along = (hero.x - p.x) * (q.x - p.x) + (hero.z - p.z) * (q.z - p.z);
    return along > 0.0f ? nearest + 1 : nearest;
}

const engine::Vector3* Autopilot::Target(const engine::Vector3& hero) {
    const engine::Handle<PilotCourse> course = PilotCourse::current;
    if (!course) return nullptr;
    const auto& points = course->points;
    while (next_ < points.size()) {
        const engine::Vector3& p = points[next_];
        const engine::Vector3 segment{p.x - from_.x, 0.0f, p.z - from_.z};
        const engine::Vector3 done{hero.x - from_.x, 0.0f, hero.z - from_.z};
        const float length2 = segment.x * segment.x + segment.z * segment.z;
        const bool passed = length2 > 1e-4f && done.x * segment.x + done.z * segment.z >= length2;
        if (FlatDistance(hero, p) >= course->reach && !passed) break;
        from_ = p;
        ++next_;
    }
    return next_ < points.size() ? &points[next_] : nullptr;
}

} // namespace game
