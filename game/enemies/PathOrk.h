#pragma once
#include "engine/math/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class BezierPath;
class Rigidbody;
} // namespace engine

namespace game {

class Ork;

// The mover on a path runner's root: it runs along `myPath` by distance at `speed`, its
// kinematic body taking the path's point and rotation; on the first frame its distance passes
// the path's length it leaps in an arc (5 m above the chord's middle at its height) to the origin
// of a path linked from this one (PathMisc), or back to its own path's origin when the path has
// no links, and runs that path from its start. A path whose link list is empty ends the runner.
// The jump covers `jumpspeed` metres of chord per second.
//
// Units: metres, seconds, m/s.
class PathOrk : public engine::Behaviour {
public:
    engine::Handle<Ork> myOrk;                     // the runner's body, a child
    engine::Handle<engine::Rigidbody> myBody;      // the root's kinematic body
    engine::Handle<engine::BezierPath> myPath;     // the path being run; set by the lane spawner
    float speed = 0.0f;           // m/s along the path
    float travelDistance = 0.0f;  // m along myPath
    bool Moving = false;          // running or jumping
    bool jumping = false;
    float jumpspeed = 0.0f;       // m of chord per second; above 0
    float jumptime = 0.0f;        // jump progress, 0 to jumptimeSet
    float jumptimeSet = 0.0f;     // jump length: the chord, m
    engine::Vector3 pointJump0;   // take-off
    engine::Vector3 pointJump1;   // landing: the next path's origin
    engine::Vector3 pointJumpX;   // the arc's control point

    // (Re)starts running from the beginning of myPath.
    void PathStart();
    void PathSet(const engine::Handle<engine::BezierPath>& path) { myPath = path; }
    // Picks the next path and leaps to it (or ends the runner).
    void JumpToPath();

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    void Jump(float dt);
    void Run(float dt);
    void SetAerial(bool aerial) const;
    bool toldNoPath_ = false;
    bool toldNoJumpSpeed_ = false;
};

} // namespace game
