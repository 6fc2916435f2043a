#pragma once
#include <cstdint>
#include <vector>

#include "engine/input/TouchPilot.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Handle.h"

namespace engine {
class GameObject;
}

namespace game {

class Player;

// Plays the game through touches alone, as a player would. In the kingdom it waits for the
// evaluation to end, opens the stage list and taps the stage it last came back from (stage 1 at
// first). In a stage it waits a moment, gives the first touch that sets the hero running, then
// holds the finger down and drags it sideways to turn the follow camera toward the next point of
// the stage's PilotCourse; after a death it touches again once the hero is back. When the stage
// after a won one has loaded, it taps the HUD's back button instead, so the bounty goes into the
// kingdom and a run goes round kingdom, stage, next stage, kingdom, ... for as long as it lasts.
// It decides from what the last frame left, so a run of it is as repeatable as the run itself.
class Autopilot : public engine::TouchPilot {
public:
    void Steer(std::vector<engine::ScriptedTouch>& out) override;

    // Heading in degrees (0 along +z, 90 along +x, in 0-360) from `from` to `to`, flat.
    static float HeadingTo(const engine::Vector3& from, const engine::Vector3& to);
    // The reference pixels to drag sideways this frame for a heading error of `error` degrees, on
    // a camera turning `degreesPerPixel` per reference pixel of drag: about a third of the error a
    // frame, at most 60 reference pixels.
    static float DragFor(float error, float degreesPerPixel);

private:
    void Kingdom(std::vector<engine::ScriptedTouch>& out);
    // Taps the HUD's back button of a stage it has not started; false when none shows.
    bool Back(std::vector<engine::ScriptedTouch>& out);
    void Stage(Player& hero, std::vector<engine::ScriptedTouch>& out);
    void Press(std::vector<engine::ScriptedTouch>& out, const engine::Vector2& at);
    void Lift(std::vector<engine::ScriptedTouch>& out);
    // The course point to head for now; advances past points reached or passed.
    const engine::Vector3* Target(const engine::Vector3& hero);
    // The course point to head for from `hero` after a (re)spawn: the nearest one, or the one
    // after it when the hero already stands past it (a checkpoint along the course).
    std::size_t ResumeFrom(const engine::Vector3& hero) const;

    int sceneIndex_ = -2;                        // the scene it is playing
    engine::Handle<engine::GameObject> hero_;    // and its hero; another one: a new scene
    std::int64_t frames_ = 0;                    // frames in this scene
    std::int64_t waitUntil_ = 0;                 // does nothing before this frame of the scene
    bool down_ = false;                          // finger 0 is down
    engine::Vector2 finger_;                     // where, reference pixels
    std::size_t next_ = 0;                       // course point headed for
    engine::Vector3 from_;                       // where the hero was when it headed for it
    bool wasAlive_ = false;
    bool won_ = false;          // the stage it played last was won
    bool backPending_ = false;  // this stage follows a won one: back to the kingdom with the bounty
    int returnTo_ = -1;         // the stage it left with the back button, to play from the kingdom
};

} // namespace game
