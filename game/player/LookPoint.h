#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace game {

// A look-at point that keeps its own x and z and takes its height from the target's, amplified
// around a floor level: y = myFloor + (target y - myFloor) / myRange * myScale. A myRange of 0 is
// refused at load (the height would be infinite); a target that has gone is skipped, told once.
class LookPoint : public engine::Behaviour {
public:
    engine::Handle<engine::Transform> targetPosition;  // the followed object
    float myRange = 5.0f;   // metres of target height change that map to myScale; never 0
    float myFloor = 10.0f;  // metres: a target at this height puts the point at this height
    float myScale = 30.0f;  // metres the point moves for a target change of myRange

    static void Reflect(engine::TypeDecl& d);
    void Update() override;

private:
    bool toldGone_ = false;
};

} // namespace game
